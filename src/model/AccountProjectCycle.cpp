/*
 * Turns a project's status word, videos, quota and signing date into the captions, colours, counts
 * and lengths shown for it. cooperationPhase() reads the status word, and most of the other rules
 * branch on its answer. The overloads that take a Clock build a ProjectCycleSchedule with
 * cycleSchedule() and pass it to the overload that takes a schedule, so a caller needing several
 * values can build one schedule and have them all refer to the same instant. The cooperation
 * lengths use stored server values when serverDurationAgrees() and are otherwise worked out from
 * the videos or the signing date.
 */
#include "AccountProject.h"
#include "AccountProjectRules.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "DateTexts.h"
#include "Localizer.h"
#include "ShanghaiCalendar.h"
#include "StatusPalette.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>

// The cycle, publication and cooperation rules of a project, read against a clock.

namespace {

// These are compared with what healthWord() returns, so their spelling must stay identical to it;
// a word that no longer matches falls through to the running caption and green without any error.
const QString overdueWord = QStringLiteral("已超期");
const QString shortOfTimeWord = QStringLiteral("时间不足");
const QString noQuotaWord = QStringLiteral("未设置核销量");

} // namespace

// QT_TRANSLATE_NOOP only marks the literal for extraction, so the result is the Chinese source
// text whatever the app language is.
QString AccountProject::captionForCycleHealth(const std::optional<QString> &word)
{
    if (word == overdueWord)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "逾期中"));
    if (word == shortOfTimeWord)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "时间不足"));
    if (word == QStringLiteral("临期"))
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "临期"));
    if (word == QStringLiteral("已完成"))
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已完成"));
    if (word == noQuotaWord)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "未设置"));
    // An empty optional equals none of the words above, so a missing word ends here just as an
    // unknown one does.
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "进行中"));
}

QColor AccountProject::colorForCycleHealth(const std::optional<QString> &word)
{
    if (word == overdueWord)
        return StatusPalette::statusRed();
    if (word == shortOfTimeWord || word == QStringLiteral("临期"))
        return StatusPalette::systemOrange();
    if (word == QStringLiteral("已完成") || word == noQuotaWord)
        return StatusPalette::systemGray();
    return StatusPalette::statusGreen();
}

ProjectCycleSchedule AccountProject::cycleSchedule(const QDateTime &at) const
{
    ProjectCycleSchedule schedule;
    schedule.quota = quotaCount;
    schedule.durationDays = 30;
    const QList<PublishedVideo> counted = countedVideos();
    for (const PublishedVideo &video : counted)
        schedule.publishedDates << video.publishedOn;
    // An ended project is measured at the date of the last entry in countedVideos() instead of
    // `at`, so its schedule stops moving with the clock. With no counted video there is no
    // reference date at all.
    if (cooperationPhase() == CooperationPhase::Ended)
        schedule.referenceDate = counted.isEmpty() ? std::nullopt : counted.last().publishedOn;
    else
        schedule.referenceDate = at;
    return schedule;
}

CooperationPhase AccountProject::cooperationPhase() const
{
    // 待合作 is matched anywhere in the status, while the other words must match whole. Whatever is
    // left, an empty status included, counts as Running.
    if (cooperationStatus.contains(QStringLiteral("待合作"))
        || cooperationStatus == QStringLiteral("待启动"))
        return CooperationPhase::NotStarted;
    if (cooperationStatus == QStringLiteral("已结束") || cooperationStatus == QStringLiteral("结束")
        || cooperationStatus == QStringLiteral("已终止"))
        return CooperationPhase::Ended;
    return CooperationPhase::Running;
}

bool AccountProject::isWaitingForCooperation() const
{
    return cooperationPhase() == CooperationPhase::NotStarted;
}

QString AccountProject::cycleHealthLabel(const Clock &clock) const
{
    return cycleHealthLabel(cycleSchedule(clock.now()));
}

// `schedule` must come from this same project, because the phase and the operation mode are still
// read from the project itself.
QString AccountProject::cycleHealthLabel(const ProjectCycleSchedule &schedule) const
{
    switch (cooperationPhase()) {
    case CooperationPhase::NotStarted:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "待开始"));
    case CooperationPhase::Ended:
        // The status word is shown as stored, so 已终止 stays distinguishable from 已结束 although both
        // are the same phase.
        return cooperationStatus;
    case CooperationPhase::Running:
        break;
    }
    // A self-operated project skips the health word, so a missing quota does not label it 未设置.
    if (AccountProjectRules::isSelfOperated(operationMode))
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "进行中"));
    return captionForCycleHealth(schedule.healthWord());
}

QColor AccountProject::cycleHealthColor(const Clock &clock) const
{
    return cycleHealthColor(cycleSchedule(clock.now()));
}

QColor AccountProject::cycleHealthColor(const ProjectCycleSchedule &schedule) const
{
    // The tests follow the order used by cycleHealthLabel(), which keeps caption and colour in
    // step; change both together.
    if (cooperationPhase() != CooperationPhase::Running)
        return StatusPalette::systemGray();
    if (AccountProjectRules::isSelfOperated(operationMode))
        return StatusPalette::statusGreen();
    return colorForCycleHealth(schedule.healthWord());
}

// Unlike cycleHealthColor(), this looks at neither the phase nor the operation mode, and 临期 and
// 已完成 both give green here.
QColor AccountProject::cycleBarColor(const Clock &clock) const
{
    const QString word = cycleSchedule(clock.now()).healthWord();
    if (word == overdueWord)
        return StatusPalette::statusRed();
    if (word == shortOfTimeWord)
        return StatusPalette::systemOrange();
    if (word == noQuotaWord)
        return StatusPalette::systemGray();
    return StatusPalette::statusGreen();
}

std::optional<AccountProject::TargetProgress> AccountProject::publicationTargetProgress() const
{
    // A target below 1 is refused here, which also keeps the division below from dividing by zero.
    if (!AccountProjectRules::isSelfOperated(operationMode) || !publicationTarget
        || *publicationTarget < 1)
        return std::nullopt;
    TargetProgress progress;
    progress.text = QStringLiteral("%1/%2").arg(publishedCount).arg(*publicationTarget);
    // Only the ratio is capped: 12 published against a target of 10 reads "12/10" with a ratio of
    // 1.0.
    progress.ratio = std::min(1.0, double(publishedCount) / double(*publicationTarget));
    return progress;
}

QString AccountProject::cycleProgressText() const
{
    if (quotaCount < 1)
        return QStringLiteral("0/0");
    // Shows what the remainder leaves in the cycle: with a quota of 3, 7 counted videos give "1/3"
    // and 6 give "0/3". The check above keeps the modulo away from zero.
    return QStringLiteral("%1/%2").arg(countedVideoCount() % quotaCount).arg(quotaCount);
}

std::optional<qint64> AccountProject::currentCycleIndex() const
{
    if (quotaCount < 1)
        return std::nullopt;
    const qint64 counted = countedVideoCount();
    // Division rounded up: with a quota of 3, 0 videos give 0, 1 to 3 give 1, and 4 give 2. The
    // index therefore moves on with the first video of a cycle, not with the last of the one
    // before.
    return (counted + quotaCount - 1) / quotaCount;
}

QString AccountProject::countWithUnit(const std::optional<qint64> &count, const QString &unit)
{
    return QString::number(count.value_or(0)) + unit;
}

QString AccountProject::yuanAmountText(qint64 amount)
{
    // The locale is fixed so that grouping does not follow the app language: 1234567 always gives
    // ¥1,234,567.
    QLocale grouping(QLocale::English, QLocale::UnitedStates);
    grouping.setNumberOptions(QLocale::DefaultNumberOptions);
    const QString formatted = grouping.toString(amount);
    return QStringLiteral("¥") + (formatted.isEmpty() ? QString::number(amount) : formatted);
}

QString AccountProject::cycleStartText(const Clock &clock) const
{
    return cycleStartText(cycleSchedule(clock.now()));
}

QString AccountProject::cycleStartText(const ProjectCycleSchedule &schedule) const
{
    const auto start = schedule.currentCycleStart();
    return start ? DateTexts::formatShanghaiDate(*start, QStringLiteral("MM.dd")) : QString();
}

QString AccountProject::cycleEndText(const Clock &clock) const
{
    return cycleEndText(cycleSchedule(clock.now()));
}

QString AccountProject::cycleEndText(const ProjectCycleSchedule &schedule) const
{
    const auto end = schedule.currentCycleEnd();
    return end ? DateTexts::formatShanghaiDate(*end, QStringLiteral("MM.dd")) : QString();
}

QString AccountProject::cycleRangeText(const Clock &clock) const
{
    return cycleRangeText(clock, currentAppLocale());
}

QString AccountProject::cycleRangeText(const Clock &clock, const QLocale &locale) const
{
    return cycleRangeText(cycleSchedule(clock.now()), locale);
}

QString AccountProject::cycleRangeText(const ProjectCycleSchedule &schedule,
                                       const QLocale &locale) const
{
    const QString start = cycleStartText(schedule);
    // An empty start text means the schedule has no current cycle, and the elapsed days are shown
    // instead. They come from the schedule for an ended project and from the stored
    // cycleElapsedDays otherwise; without either the text is empty.
    if (!start.isEmpty())
        return start + QStringLiteral(" — ") + cycleEndText(schedule);
    std::optional<qint64> days;
    if (cooperationPhase() == CooperationPhase::Ended)
        days = schedule.elapsedDays();
    else
        days = cycleElapsedDays;
    if (!days)
        return {};
    // The count is passed twice: once to choose the plural form, once to fill in %1.
    return Localizer::pluralForm(QStringLiteral(QT_TRANSLATE_N_NOOP("Kelvra", "已过 %1 天")), *days,
                                 locale)
        .arg(*days);
}

std::optional<QString> AccountProject::nextTaskCaption() const
{
    return nextTaskCaption(currentAppLocale());
}

std::optional<QString> AccountProject::nextTaskCaption(const QLocale &locale) const
{
    if (!nextTaskAt)
        return std::nullopt;
    // The locale changes only the wording around the date; the date keeps its fixed pattern and
    // Shanghai time.
    return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "下一条 %1")), locale)
        .arg(DateTexts::formatShanghaiDate(*nextTaskAt, QStringLiteral("MM-dd HH:mm")));
}

QString AccountProject::todoAndMonthlySummary() const
{
    return todoAndMonthlySummary(currentAppLocale());
}

// Missing counts read as 0. Each arg() fills the lowest placeholder left, so the to-do count has
// to come before the published count.
QString AccountProject::todoAndMonthlySummary(const QLocale &locale) const
{
    // The entry's form follows the to-dos' count; the published count is said without a noun.
    return Localizer::pluralForm(
               QStringLiteral(QT_TRANSLATE_N_NOOP("Kelvra", "%1 个待办 · 本月已发 %2 条")),
               openTaskCount.value_or(0), locale)
        .arg(openTaskCount.value_or(0))
        .arg(monthlyPublishedCount.value_or(0));
}

// Scans `videos` itself, not the countedVideos() list the cycle uses, and needs no order in it.
// One dated video gives a span whose two ends are equal; none gives no span.
std::optional<AccountProject::PublicationSpan> AccountProject::publicationSpan() const
{
    if (cooperationPhase() != CooperationPhase::Ended)
        return std::nullopt;
    std::optional<PublicationSpan> span;
    for (const PublishedVideo &video : videos) {
        if (!video.publishedOn || !video.publishedOn->isValid())
            continue;
        const QDateTime &date = *video.publishedOn;
        if (!span)
            span = PublicationSpan {date, date};
        else {
            span->earliest = std::min(span->earliest, date);
            span->latest = std::max(span->latest, date);
        }
    }
    return span;
}

// Stored lengths are used only if they were counted by the known rule and for the same ended state
// as the local one. If cloudDurationEnded is false while the status already says 已结束, the callers
// work the length out themselves.
bool AccountProject::serverDurationAgrees() const
{
    return durationRule == AccountProjectRules::publicationSpanRule() && cloudDurationEnded
        && *cloudDurationEnded == (cooperationPhase() == CooperationPhase::Ended);
}

std::optional<QDateTime> AccountProject::publicationSpanEnd(const Clock &clock) const
{
    if (serverDurationAgrees())
        return cooperationEndAt;
    // A project that has not ended has an open span, so its end moves with the clock.
    if (cooperationPhase() != CooperationPhase::Ended)
        return clock.now();
    const auto span = publicationSpan();
    return span ? std::optional<QDateTime>(span->latest) : std::nullopt;
}

std::optional<QDateTime> AccountProject::lastPublishedOn() const
{
    std::optional<QDateTime> latest;
    for (const PublishedVideo &video : videos) {
        if (video.publishedOn && video.publishedOn->isValid()
            && (!latest || *video.publishedOn > *latest))
            latest = video.publishedOn;
    }
    return latest;
}

// Counts from the last publication, not the first. For an ended project without agreeing server
// values both ends are the latest video's date, so the result is 0.
qint64 AccountProject::publicationSpanDays(const Clock &clock) const
{
    const auto last = lastPublishedOn();
    const auto end = publicationSpanEnd(clock);
    if (!last || !end)
        return 0;
    const qint64 days = ShanghaiCalendar::dayDifference(*last, *end);
    return days < 1 ? 0 : days;
}

namespace {

// The signing date read in the machine's zone; the cooperation length of a running project is
// measured in the machine's own calendar.
std::optional<QDateTime> signingDate(const QString &signedOn, const Clock &clock)
{
    return DateTexts::parseDateText(signedOn, QTimeZone::systemTimeZone(), clock);
}

} // namespace

qint64 AccountProject::cooperationDays(const Clock &clock) const
{
    if (serverDurationAgrees() && elapsedDaysFromTable)
        return *elapsedDaysFromTable;
    // An ended project gets here without agreeing server values, so it must return before
    // elapsedDaysFromTable is consulted below.
    if (cooperationPhase() == CooperationPhase::Ended) {
        const auto span = publicationSpan();
        if (!span)
            return 0;
        return std::max<qint64>(0, ShanghaiCalendar::dayDifference(span->earliest, span->latest));
    }
    if (elapsedDaysFromTable)
        return *elapsedDaysFromTable;
    const auto signedDate = signingDate(signedOn, clock);
    if (!signedDate)
        return 0;
    const QDateTime from = signedDate->toLocalTime();
    const QDateTime to = clock.now().toLocalTime();
    qint64 days = from.date().daysTo(to.date());
    // daysTo() counts calendar dates, so a last day not yet complete is taken off: signed on the
    // 1st at 15:00 and read on the 3rd at 10:00 gives 2, then 1.
    if (days > 0 && to.time() < from.time())
        --days;
    // A signing date still in the future gives a negative difference, held to 0.
    return std::max<qint64>(0, days);
}

// Follows the order of cooperationDays(), except that a project that has not ended uses the stored
// months only when serverDurationAgrees().
qint64 AccountProject::cooperationMonths(const Clock &clock) const
{
    if (serverDurationAgrees() && cloudElapsedMonths)
        return *cloudElapsedMonths;
    if (cooperationPhase() == CooperationPhase::Ended) {
        const auto span = publicationSpan();
        if (!span)
            return 0;
        return std::max(0, ShanghaiCalendar::monthDifference(span->earliest, span->latest));
    }
    const auto signedDate = signingDate(signedOn, clock);
    if (!signedDate)
        return 0;
    // Only the dates are compared here; the time of day plays no part, unlike in
    // cooperationDays().
    return std::max(0,
                    ShanghaiCalendar::wholeMonthsBetween(signedDate->toLocalTime().date(),
                                                         clock.now().toLocalTime().date()));
}
