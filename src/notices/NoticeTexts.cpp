/*
 * Turns a notice and its task into the title, the detail and the age that the user reads. The
 * title and the detail test for a returned review first and then branch on the notice kind; kinds
 * without wording of their own fall through to a count title and to the work-item lines. Texts go
 * through the localizer passed in, so callers choose the language, and appLocalizer supplies the
 * one of the interface. The current time also comes from the caller, as a clock or a date.
 */
#include "NoticeTexts.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "KitLocale.h"
#include "Localizer.h"
#include "NoticeItem.h"
#include "ShanghaiCalendar.h"

namespace {

// Compared with the task's review status as stored, so this is a data value and not a text to
// translate.
const QString returnedStatus = QStringLiteral("退回修改");

// The number fills %lld and the translated stage fills %@, in that order: 3 and "审核" give "3条待审核"
// in Chinese.
QString countTitle(qint64 quantity, const QString &stage, const NoticeLocalizer &localize)
{
    // A quantity of zero or less still stands for one task.
    const qint64 count = quantity < 2 ? 1 : quantity;
    return KitLocale::formatted(localize(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%lld条待%@"))),
                                {QString::number(count), localize(stage)});
}

// Takes the reason from the newest feedback entry, the last in the list; no feedback gives an
// empty string.
QString returnReason(const TodayTask &task)
{
    const QString entry
        = task.reviewFeedback().isEmpty() ? QString() : task.reviewFeedback().last();
    // Cuts the numbered heading off at the first full-width colon: "第2次退回：标题太长" gives "标题太长". When
    // nothing follows the colon, the empty half is removed and the heading "第2次退回" is returned
    // instead.
    if (entry.startsWith(QStringLiteral("第")) && entry.contains(QStringLiteral("次退回："))) {
        const qsizetype colon = entry.indexOf(QStringLiteral("："));
        QStringList halves {entry.left(colon), entry.mid(colon + 1)};
        halves.removeAll(QString());
        return halves.isEmpty() ? QString() : halves.last();
    }
    return entry;
}

} // namespace

NoticeLocalizer NoticeTexts::appLocalizer()
{
    return {[](const QString &key) { return Localizer::text(key); },
            [](const QString &key, const char *disambiguation, qint64 count) {
                // A negative count comes from forUse and picks the entry by its disambiguation;
                // counted passes a real number and gets the plural form for it.
                return count < 0 ? Localizer::text(key, disambiguation, currentAppLocale())
                                 : Localizer::pluralForm(key, count, currentAppLocale());
            }};
}

QString NoticeTexts::stageName(const QString &stage)
{
    // The stage's own word replaces the whole text, so words around it are dropped from the title.
    if (const std::optional<Stage> named = TaskStage(stage).first())
        return TaskStage::word(*named);
    return stage;
}

QString NoticeTexts::notificationTitle(const NoticeItem &item, const NoticeLocalizer &localize)
{
    const TodayTask &task = item.task;
    // Tested before the kind, so a returned task that is also overdue reads as returned.
    if (task.reviewStatus() == returnedStatus)
        return localize(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务被驳回")));
    switch (item.kind) {
    case NoticeKind::Overdue:
        return localize(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务已逾期！")));
    case NoticeKind::DueSoon:
        return localize(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务即将逾期！")));
    case NoticeKind::ReviewDone:
        return localize(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "审核完成")));
    case NoticeKind::Review:
        return countTitle(task.quantity(), QStringLiteral("审核"), localize);
    case NoticeKind::Publish:
        return countTitle(task.quantity(), QStringLiteral("发布"), localize);
    // These kinds leave the switch for the stage title below. They are listed without a default,
    // so a compiler that checks enum switches can report a kind added later.
    case NoticeKind::Fresh:
    case NoticeKind::Dispatch:
    case NoticeKind::Assignee:
    case NoticeKind::Deadline:
        break;
    }
    // The stage the task goes to next wins over the phase it is in.
    const QString stage = task.dispatchNext().isEmpty() ? task.phase() : task.dispatchNext();
    return countTitle(task.quantity(), stageName(stage), localize);
}

QString NoticeTexts::detailText(const NoticeItem &item, const NoticeLocalizer &localize,
                                const Clock &clock)
{
    const TodayTask &task = item.task;
    if (task.reviewStatus() == returnedStatus) {
        const QString reason = returnReason(task);
        // With no reason to show, the text points to the task's details.
        if (reason.isEmpty())
            return localize(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请查看任务详情")));
        return reason;
    }
    const QString title = titleText(task, localize);
    switch (item.kind) {
    case NoticeKind::Overdue: {
        const qint64 days = overdueDays(task, clock);
        // Under one whole day the text carries no number, so "0 days overdue" does not appear.
        if (days >= 1)
            return KitLocale::formatted(
                localize.counted(QStringLiteral(QT_TRANSLATE_N_NOOP("Kelvra", "%@已逾期%lld天")),
                                 days),
                {title, QString::number(days)});
        return KitLocale::formatted(
            localize(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%@已逾期"))), {title});
    }
    case NoticeKind::DueSoon:
        return KitLocale::formatted(
            localize(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%@即将截止"))), {title});
    case NoticeKind::ReviewDone:
        return KitLocale::formatted(
            localize(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%@审核已完成"))), {title});
    default:
        return workItemLines(task, localize);
    }
}

QString NoticeTexts::workItemLines(const TodayTask &task, const NoticeLocalizer &localize)
{
    const QList<TodayTask> items
        = task.children().isEmpty() ? QList<TodayTask> {task} : task.children();
    QStringList lines;
    for (const TodayTask &item : items) {
        // The first date present wins: due date, fold day, creation, then dispatch. An item with
        // none of them shows its title alone.
        std::optional<QDateTime> date = item.dueDate();
        if (!date)
            date = item.foldDay();
        if (!date)
            date = item.createdDate();
        if (!date)
            date = item.dispatchedAt();
        const QString title = titleText(item, localize);
        lines << (date ? ShanghaiCalendar::monthDayCode(*date) + QLatin1Char(' ') + title : title);
    }
    return lines.join(QLatin1Char('\n'));
}

// A positive elapsed-day count on the task wins; otherwise the days run from the due date to the
// clock's now in the Shanghai calendar. No due date, or one that is today or later, gives 0.
qint64 NoticeTexts::overdueDays(const TodayTask &task, const Clock &clock)
{
    if (task.elapsedDays() && *task.elapsedDays() > 0)
        return *task.elapsedDays();
    if (!task.dueDate())
        return 0;
    const qint64 days = ShanghaiCalendar::dayDifference(*task.dueDate(), clock.now());
    return days < 1 ? 0 : days;
}

QString NoticeTexts::titleText(const TodayTask &task, const NoticeLocalizer &localize)
{
    const QString note = task.note().trimmed();
    // The word for one task, which in some languages is not the task centre's name.
    static constexpr MarkedKey untitled = QT_TRANSLATE_NOOP3("Kelvra", "任务", "title of a task");
    return note.isEmpty() ? localize.forUse(QString::fromUtf8(untitled.source), untitled.comment)
                          : note;
}

QString NoticeTexts::relativeTimeText(const std::optional<QDateTime> &date, const QDateTime &now,
                                      const NoticeLocalizer &localize)
{
    if (!date)
        return localize(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无")));
    // Integer division drops the rest, so 90 seconds count as 1 minute. A date in the future gives
    // zero or less and reads as "刚刚".
    const qint64 minutes = date->msecsTo(now) / 60000;
    if (minutes < 1)
        return localize(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "刚刚")));
    const auto count = [&](const QString &format, qint64 value) {
        return KitLocale::formatted(localize(format), {QString::number(value)});
    };
    // Each limit is one minute short of the next unit: 59 minutes stay minutes, while 60 become 1
    // hour.
    if (minutes <= 59)
        return count(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%lld分钟前")), minutes);
    if (minutes <= 1439)
        return count(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%lld小时前")), minutes / 60);
    if (minutes <= 43199)
        return count(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%lld天前")), minutes / 1440);
    // A month is 30 days (43200 minutes) and a year is 12 of these, so 360 days: 100000 minutes
    // give 2 months, and 518400 already give 1 year.
    if (minutes <= 518399)
        return count(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%lld个月前")), minutes / 43200);
    return count(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%lld年前")), minutes / 518400);
}
