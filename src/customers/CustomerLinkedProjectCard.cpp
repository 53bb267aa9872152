/*
 * Lays out one linked project as a card whose contents are read in the constructor, so a changed
 * project needs a new card. The text functions work from the item plus the clock or the reading
 * right, and they feed both the visible capsules and the accessible label, which keeps the two in
 * agreement. An item without a store project still gets its card, with the name, zero cycles and
 * "无" for what is unknown. Level, billing type, producer and cycle bar appear only when the
 * project has the data for them.
 */
#include "CustomerLinkedProjectCard.h"

#include "BillingTypeCapsule.h"
#include "HoverCardSurface.h"
#include "InkNameCapsule.h"
#include "KelvraFonts.h"
#include "KitEnvironment.h"
#include "KitLocale.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "ProjectCardFigures.h"
#include "ProjectCycleBar.h"
#include "SoftTimeCapsule.h"
#include "TaskStatusCapsule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char *const cardNoneMark = QT_TRANSLATE_NOOP("Kelvra", "无");
// Vertical gaps above the name, the cycle bar, the progress row and the signing row.
constexpr int nameGap = 16;
constexpr int barGap = 14;
constexpr int progressGap = 14;
constexpr int signedOnGap = 10;

} // namespace

QString CustomerLinkedProjectCard::healthText(const CustomerLinkedProject &item, const Clock &clock)
{
    if (!item.project)
        return QString::fromUtf8(cardNoneMark);
    const QString label = item.project->cycleHealthLabel(clock).trimmed();
    return label.isEmpty() ? QString::fromUtf8(cardNoneMark) : label;
}

QString CustomerLinkedProjectCard::cyclesText(const CustomerLinkedProject &item)
{
    // Whole cycles only: 25 counted videos with a quota of 10 give 2. Without a store project, or
    // with a quota below 1, the result is 0 and the division is not reached.
    const qint64 cycles = item.project && item.project->quotaCount >= 1
        ? qint64(item.project->countedVideoCount()) / item.project->quotaCount
        : 0;
    return kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "已完成 %lld 个周期"), cycles);
}

QString CustomerLinkedProjectCard::signedOnText(const CustomerLinkedProject &item,
                                                bool canReadSignedOn)
{
    // A date the member may not read and a date left blank both give "无", so the card does not
    // tell them apart.
    if (!canReadSignedOn || !item.project)
        return QString::fromUtf8(cardNoneMark);
    const QString day = item.project->signedOn.trimmed();
    return day.isEmpty() ? QString::fromUtf8(cardNoneMark) : day;
}

QString CustomerLinkedProjectCard::accessibleLabel(const CustomerLinkedProject &item,
                                                   bool canReadSignedOn, const Clock &clock)
{
    // The values fill the four marks in order. `cyclesText` is already in the display language,
    // while the other two results are still keys or plain text and go through `kitText`. An item
    // named X without a store project reads, before translation, "X，完成状态无，已完成 0 个周期，签约时间无".
    return KitLocale::formatted(
        kitText(QT_TRANSLATE_NOOP("Kelvra", "%@，完成状态%@，%@，签约时间%@")),
        {item.name, kitText(healthText(item, clock)), cyclesText(item),
         kitText(signedOnText(item, canReadSignedOn))});
}

CustomerLinkedProjectCard::CustomerLinkedProjectCard(const CustomerLinkedProject &item,
                                                     bool canReadSignedOn, const Clock &clock,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_item(item)
    , m_surface(new HoverCardSurface(KitMetrics::tileRadius, false, this))
{
    // The id tells the cards apart: project p1 gives "customerLinkedProject-p1".
    setObjectName(QStringLiteral("customerLinkedProject-") + item.id);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_surface);
    m_surface->setHighlightsOnHover(true);
    m_surface->setMinimumHeight(KitMetrics::tileHeight);
    auto *column = new QVBoxLayout(m_surface);
    column->setContentsMargins(KitMetrics::tilePadding, KitMetrics::tilePadding,
                               KitMetrics::tilePadding, KitMetrics::tilePadding);
    column->setSpacing(0);

    const std::optional<AccountProject> &project = item.project;
    auto *tags = new QHBoxLayout;
    tags->setContentsMargins(0, 0, 0, 0);
    tags->setSpacing(KitMetrics::controlSpacing);
    if (project && !project->level.isEmpty()) {
        m_level = new InkNameCapsule(project->level, std::nullopt, m_surface);
        tags->addWidget(m_level);
    }
    if (project && !project->billingType.isEmpty()) {
        m_billing = new BillingTypeCapsule(project->billingType, m_surface);
        tags->addWidget(m_billing);
    }
    // The stretch pushes the producer to the right edge, and the fixed 6 pixels remain as the
    // least gap when the row is full.
    tags->addStretch(1);
    tags->addSpacing(6);
    if (project && !project->producer.isEmpty()) {
        m_producer = new PersonNameChip(
            project->producer, project->producerAvatarUrl, project->producerAvatarColor,
            project->producerId.value_or(QString()), std::nullopt, m_surface);
        tags->addWidget(m_producer);
    }
    column->addLayout(tags);

    column->addSpacing(nameGap);
    m_name = new QLabel(item.name, m_surface);
    m_name->setTextFormat(Qt::PlainText);
    QFont nameFont = KelvraFonts::system(21, QFont::Bold);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    m_name->setFont(nameFont);
    QPalette namePalette = m_name->palette();
    // The surface is read from `parent` once, here, so it has to be set before the cards are made.
    namePalette.setColor(QPalette::WindowText,
                         KitEnvironment::chipSurface(parent) == ChipSurface::Dark
                             ? QColor(Qt::white)
                             : Palette::inkColor());
    m_name->setPalette(namePalette);
    m_name->setMinimumWidth(0);
    // An ignored width keeps a long name from widening the card: the label takes the width the
    // column has, and text beyond it is cut off.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_name);

    // The same limit as in `cyclesText`: a project without a quota gets no bar, though its capsule
    // still counts 0 cycles.
    if (project && project->quotaCount >= 1) {
        column->addSpacing(barGap);
        m_cycleBar = new ProjectCycleBar(m_surface);
        m_cycleBar->setProgress(ProjectCycleProgress::of(*project, clock));
        column->addWidget(m_cycleBar);
    }

    column->addSpacing(progressGap);
    auto *progress = new QHBoxLayout;
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(KitMetrics::controlSpacing);
    m_cycles = new SoftTimeCapsule(cyclesText(item), std::nullopt, false, m_surface);
    progress->addWidget(m_cycles);
    // Without a store project the capsule shows "无" in the neutral gray, since there is no health
    // to take a colour from.
    m_status = new TaskStatusCapsule(
        healthText(item, clock), project ? project->cycleHealthColor(clock) : Palette::statusGray(),
        true, std::nullopt, m_surface);
    progress->addWidget(m_status);
    progress->addStretch(1);
    column->addLayout(progress);

    column->addSpacing(signedOnGap);
    auto *signedRow = new QHBoxLayout;
    signedRow->setContentsMargins(0, 0, 0, 0);
    m_signedOn = new SoftTimeCapsule(signedOnText(item, canReadSignedOn),
                                     QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "签约")), false,
                                     m_surface);
    signedRow->addWidget(m_signedOn);
    signedRow->addStretch(1);
    column->addLayout(signedRow);
    // Takes the spare height when the surface's minimum height exceeds the content, so the rows
    // keep their gaps.
    column->addStretch(1);

    setAccessibleName(accessibleLabel(item, canReadSignedOn, clock));
}
