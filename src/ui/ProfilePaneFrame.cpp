/*
 * Assembles a pane from a header, a hairline and the parts the pane adds. The constructor installs
 * the pane's vertical layout, and addHint() and addBody() append to it, so the order of calls is
 * the order from top to bottom. The static functions build columns that can serve as a body and
 * touch no frame state.
 */
#include "ProfilePaneFrame.h"

#include "BlockingBusyCover.h"
#include "KelvraFeedback.h"
#include "KitEnvironment.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "ProfilePaneHairline.h"
#include "ProfilePaneHeader.h"
#include "ProfilePaneIcon.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int hintTop = 12;

} // namespace

ProfilePaneFrame::ProfilePaneFrame(QWidget *pane, const QString &name, const char *titleKey,
                                   const char *subtitleKey)
    : m_pane(pane)
    , m_layout(new QVBoxLayout(pane))
    , m_header(new ProfilePaneHeader(QString(), QString(), pane))
{
    pane->setObjectName(name);
    KitEnvironment::setChipSurface(pane, ChipSurface::Light);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The callback captures the header and not this object, so it does not depend on the frame's
    // lifetime. The key pointers are kept as they are and must stay valid while the header follows
    // the language.
    ProfilePaneHeader *header = m_header;
    LanguageFollower::follow(header, [header, titleKey, subtitleKey] {
        header->setTitle(kitText(titleKey));
        // A null key gives an empty subtitle, which the header hides.
        header->setSubtitle(subtitleKey ? kitText(subtitleKey) : QString());
    });
    m_layout->addWidget(m_header);
    m_layout->addWidget(new ProfilePaneHairline(false, pane));
}

ProfilePaneIcon *ProfilePaneFrame::addIcon(const QString &systemName, const char *titleKey,
                                           const QString &name, std::function<void()> pressed)
{
    // Created without a parent; addTrailing() below hands it over to the header.
    auto *icon = new ProfilePaneIcon(systemName, QString());
    icon->setObjectName(name);
    LanguageFollower::follow(icon, [icon, titleKey] {
        const QString title = kitText(titleKey);
        icon->setText(title);
        icon->setToolTip(title);
        icon->setAccessibleName(title);
    });
    // With the pane as context, the connection ends when the pane is destroyed.
    QObject::connect(icon, &QAbstractButton::clicked, m_pane, std::move(pressed));
    m_header->addTrailing(icon);
    return icon;
}

KelvraFeedback *ProfilePaneFrame::addHint(const QString &name)
{
    KelvraFeedback *hint = KelvraFeedback::failureLine(name, m_pane);
    hint->setContentsMargins(KitMetrics::paneInset, hintTop, KitMetrics::paneInset, 0);
    m_layout->addWidget(hint);
    return hint;
}

void ProfilePaneFrame::addBody(QWidget *body)
{
    // The only row added with a stretch factor, so spare height goes to the body.
    m_layout->addWidget(body, 1);
}

BlockingBusyCover *ProfilePaneFrame::addCover(const char *labelKey, const QString &name)
{
    // A child of the pane but not part of its layout, so it takes no row from the other parts.
    auto *cover = new BlockingBusyCover(kitText(labelKey), m_pane);
    cover->setObjectName(name);
    return cover;
}

QWidget *ProfilePaneFrame::twoColumns(QWidget *side, QWidget *main, QWidget *parent)
{
    auto *area = new QWidget(parent);
    auto *columns = new QHBoxLayout(area);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    side->setParent(area);
    main->setParent(area);
    columns->addWidget(side);
    columns->addWidget(new ProfilePaneHairline(true, area));
    // Only the main column stretches; the side column and the hairline get no stretch factor.
    columns->addWidget(main, 1);
    return area;
}

ProfilePaneFrame::FilterColumn ProfilePaneFrame::filterColumn(const QString &name, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the column fill the viewport's width instead of keeping its own preferred size.
    scroll->setWidgetResizable(true);
    scroll->setFixedWidth(KitMetrics::paneFilterWidth);
    scroll->viewport()->setAutoFillBackground(false);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(KitMetrics::paneFilterPadding, KitMetrics::paneFilterPadding,
                               KitMetrics::paneFilterPadding, KitMetrics::paneFilterPadding);
    layout->setSpacing(KitMetrics::controlSpacing);
    // The column already has its layout here, as QScrollArea expects. setWidget() also turns on
    // the widget's background fill, so switching that off must come after this call.
    scroll->setWidget(column);
    // The pane's wash shows through.
    column->setAutoFillBackground(false);
    return {scroll, column, layout};
}
