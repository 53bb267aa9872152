/*
 * Derives everything a task tile shows or announces from the task, the archive overrides, the
 * locale and the clock. make() is the entry point and calls the other functions for the title, the
 * finished state and the person. It keeps no state, so equal inputs at the same clock time give
 * equal content, which lets a caller compare results to decide whether to redraw.
 */
#include "TaskTileContent.h"

#include "Clock.h"
#include "DateTexts.h"
#include "KitLocale.h"
#include "Localizer.h"
#include "ShanghaiCalendar.h"
#include "TodayTask.h"

#include <QLocale>

// Builds the title from an optional date, the stage and a count. The due date is preferred over
// the creation date, and with neither the shorter template is used: stage X with quantity 3 gives
// "X（3条）" in the untranslated form. Quantities below 2, including 0 and negatives, are shown as 1.
QString TaskTileContent::localizedDisplayTitle(const TodayTask &task, const QLocale &locale)
{
    const QString count = QString::number(task.quantity() >= 2 ? task.quantity() : 1);
    const std::optional<QDateTime> date = task.dueDate() ? task.dueDate() : task.createdDate();
    // A task without a stage is titled by the word for one task.
    const QString stage = Localizer::text(task.phase().trimmed(), Localizer::taskTitleUse, locale);
    if (!date) {
        return KitLocale::formatted(
            Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%@（%lld条）")), locale),
            {stage, count});
    }
    return KitLocale::formatted(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%@%@（%lld条）")), locale),
        {ShanghaiCalendar::monthDayCode(*date), stage, count});
}

// An unset completed flag counts as not completed, but a terminated task is finished whatever the
// flag says.
bool TaskTileContent::isFinished(const TodayTask &task)
{
    return task.completedFlag().value_or(false) || task.terminated();
}

// During review the task owner is shown, provided the name is more than blanks; otherwise the
// assignee is. Of several assignee ids only the first is passed on, and with none the id stays
// unset.
ProjectPerson TaskTileContent::shownPerson(const TodayTask &task)
{
    const QString owner = task.taskOwnerName().trimmed();
    if (task.isInReview() && !owner.isEmpty())
        return {owner, task.taskOwnerAvatarUrl(), task.taskOwnerId(), task.taskOwnerAvatarColor()};
    std::optional<QString> id;
    if (!task.assigneeIds().isEmpty())
        id = task.assigneeIds().first();
    return {task.assigneeName(), task.assigneeAvatarUrl(), id, task.assigneeAvatarColor()};
}

TaskTileContent TaskTileContent::make(const TodayTask &task,
                                      const std::optional<TaskTileArchivePresentation> &archive,
                                      bool hasDeleteAction, const QLocale &locale,
                                      const Clock &clock)
{
    TaskTileContent c;
    const bool finished = isFinished(task);
    // Copies the optional as it is: unset means no mark, while false means an unticked mark.
    if (archive)
        c.selectMark = archive->selected;
    c.project = task.project();
    c.status = task.status();
    c.statusColor = task.statusColor();
    const QString displayTitle = localizedDisplayTitle(task, locale);
    c.title = archive && archive->title ? *archive->title : displayTitle;
    c.note = task.note();
    c.person = shownPerson(task);
    c.interactive = !archive || archive->interactive;
    c.offersDelete = hasDeleteAction && finished;

    QString finishedText;
    if (finished && task.completedAt())
        finishedText = DateTexts::chineseRelativeDateTimeText(*task.completedAt(), clock);
    // An archive time wins. A finished task then shows its completion time, or no capsule when
    // that is unknown, even if it has a delivery time. An open task needs a non-empty delivery
    // time, which is replaced by the relative due date when there is one.
    if (archive && archive->time) {
        c.time = TimeCapsule {*archive->time, archive->timeLabel};
    } else if (finished) {
        if (task.completedAt())
            c.time = TimeCapsule {
                finishedText,
                Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "完成时间")), locale)};
    } else if (!task.deliveryTime().isEmpty()) {
        c.time = TimeCapsule {
            task.dueDate() ? DateTexts::relativeDateTimeText(*task.dueDate(), locale, true, clock)
                           : task.deliveryTime(),
            std::nullopt};
    }

    QStringList parts;
    parts.append(
        archive && archive->title
            ? *archive->title
            : Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "打开任务，")), locale)
                + displayTitle);
    if (archive && archive->time)
        parts.append(*archive->time);
    else if (finished)
        parts.append(
            task.completedAt()
                ? Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "完成时间 ")), locale)
                    + finishedText
                : QString());
    else
        parts.append(task.deliveryTime());
    parts.append(Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务负责人")), locale)
                 + c.person.name);
    // A finished task without a completion time, or an open one without a delivery time, added an
    // empty part. Removing it keeps two separators from meeting: title, empty and person join as
    // two parts, not three.
    parts.removeAll(QString());
    c.accessibilityLabel = parts.join(QStringLiteral("，"));
    return c;
}
