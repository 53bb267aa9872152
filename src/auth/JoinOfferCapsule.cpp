/*
 * Builds a capsule with a name and an action button, and reports what the person wants through
 * signals without acting on it. Two paths lead to joinRequested: the button, and a left click on
 * the rest of the capsule. cancelRequested comes from the button alone, so a stray click on a
 * chosen capsule does not undo the choice. Text, weights and colours are fixed from the selected
 * flag in the constructor.
 */
#include "JoinOfferCapsule.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "MacActiveGlass.h"
#include "Palette.h"
#include "PlainLabel.h"
#include "PlainTextButton.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

JoinOfferCapsule::JoinOfferCapsule(const JoinOffer &offer, bool selected, QWidget *parent)
    : QWidget(parent)
    , m_offer(offer)
    , m_selected(selected)
{
    setObjectName(QStringLiteral("joinOffer-") + offer.id());
    setMinimumHeight(52);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QString name = offer.name();
    if (name.isEmpty())
        name = kitText(QT_TRANSLATE_NOOP("Kelvra", "无"));
    m_name = new PlainLabel(name, 15, selected ? QFont::DemiBold : QFont::Normal,
                            Palette::inkColor(), this);
    // Lets clicks on the name fall through to the capsule, whose release handler turns them into a
    // join.
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignoring the label's own width keeps a long name from widening the capsule; the stretch of 1
    // below gives it the space that is left.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const char *actionKey
        = selected ? QT_TRANSLATE_NOOP("Kelvra", "取消") : QT_TRANSLATE_NOOP("Kelvra", "加入");
    m_action = new PlainTextButton(kitText(actionKey), this);
    m_action->setObjectName(QStringLiteral("joinOfferAction"));
    m_action->setTextFont(KelvraFonts::system(13, selected ? QFont::DemiBold : QFont::Medium));
    m_action->setTextColor(selected ? Palette::dangerRed()
                                    : Palette::withOpacity(Palette::inkColor(), 0.46));
    m_action->setContentsMargins(0, 8, 0, 8);
    // "取消 " or "加入 " followed by the raw name.
    const char *spokenKey = selected ? QT_TRANSLATE_NOOP("Kelvra", "取消 %1")
                                     : QT_TRANSLATE_NOOP("Kelvra", "加入 %1");
    // Uses the offer's own name, not the placeholder shown for an empty one, so a nameless offer
    // is spoken as the action alone.
    m_action->setAccessibleName(kitText(spokenKey).arg(offer.name()));
    m_action->setCursor(Qt::PointingHandCursor);
    connect(m_action, &QAbstractButton::clicked, this, [this] {
        if (m_selected)
            emit cancelRequested();
        else
            emit joinRequested();
    });
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 6, 18, 6);
    layout->setSpacing(12);
    layout->addWidget(m_name, 1);
    layout->addWidget(m_action);
    setCursor(Qt::PointingHandCursor);
}

QSize JoinOfferCapsule::sizeHint() const
{
    return {300, 52};
}

// Tests the release position, so dragging off the capsule before letting go cancels the click.
// Clicks on the action button are handled by the button and do not arrive here as well.
void JoinOfferCapsule::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && !m_selected)
        emit joinRequested();
}

void JoinOfferCapsule::enterEvent(QEnterEvent *)
{
    m_hovering = true;
    update();
}

void JoinOfferCapsule::leaveEvent(QEvent *)
{
    m_hovering = false;
    update();
}

void JoinOfferCapsule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The extra unit at the bottom leaves room for the shadow: at 300x52 the box runs from y = 1
    // to 50 with radius 24.5, and the shadow, moved down by 1.5, ends at 51.5.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule.translated(0, 1.5), QColor::fromRgbF(0, 0, 0, 0.035f));
    // Order matters: the glass covers the shadow except at its lower edge, and the translucent
    // white tints the glass.
    MacActiveGlass::paintMaterial(painter, capsule, MacActiveGlass::Kind::Light);
    painter.fillPath(capsule, Palette::withOpacity(Palette::surfaceWhite(), 0.7));
    // Selection wins over hovering, so a chosen capsule keeps its 0.1 tint when the pointer enters
    // or leaves.
    double highlight = 0;
    if (m_selected)
        highlight = 0.1;
    else if (m_hovering)
        highlight = 0.08;
    if (highlight > 0)
        painter.fillPath(capsule, Palette::withOpacity(Palette::inkColor(), highlight));
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    painter.drawPath(capsule);
}
