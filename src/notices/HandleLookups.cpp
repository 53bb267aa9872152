/*
 * Derives what the handle centre shows of a task from its phase, dispatchNext, note, people and
 * dates, without keeping state. Most station rules build on stationWord and stageWord: when the
 * two differ, the task moves from the stage to the station; when they agree, the station before it
 * counts as finished. The station list's order therefore matters, because "the one before" is
 * found by index.
 */
#include "HandleLookups.h"

#include "Clock.h"
#include "DateTexts.h"
#include "Localizer.h"
#include "ShanghaiCalendar.h"
#include "TodayTask.h"

#include <QLocale>
#include <QTextBoundaryFinder>

const QStringList &HandleLookups::stations()
{
    return TaskStage::productionWords();
}

QString HandleLookups::stageWord(const QString &phase)
{
    if (const std::optional<Stage> stage = TaskStage(phase).firstProduction())
        return TaskStage::word(*stage);
    if (phase.trimmed().isEmpty())
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务"));
    return phase;
}

QString HandleLookups::stationWord(const TodayTask &task)
{
    const QString next = task.dispatchNext().trimmed();
    if (stations().contains(next))
        return next;
    return stageWord(task.phase());
}

QString HandleLookups::finishedStation(const TodayTask &task)
{
    const QString station = stationWord(task);
    const QString stage = stageWord(task.phase());
    // With phase "脚本" and dispatchNext "拍摄" the words differ, so "脚本" is finished. With phase "拍摄"
    // and no dispatchNext both are "拍摄" at index 2, and index 1 gives "脚本". The first station, or
    // a word that is no station, has none before it and stands for itself.
    if (station != stage)
        return stage;
    const qsizetype index = stations().indexOf(station);
    if (index <= 0)
        return stage;
    return stations().at(index - 1);
}

int HandleLookups::stageIndexOfPhase(const QString &phase)
{
    // Stations are tried in list order, not by their place in the text: "拍摄脚本" gives 1 for "脚本". A
    // result of 0 can mean the first station or no match.
    for (qsizetype index = 0; index < stations().size(); ++index) {
        if (phase.contains(stations().at(index)))
            return int(index);
    }
    return 0;
}

int HandleLookups::dispatchStageIndex(const TodayTask &task)
{
    const QString station = stationWord(task);
    const qsizetype index = stations().indexOf(station);
    // Mirrors finishedStation as an index: phase "拍摄" alone gives 2 - 1 = 1, and phase "脚本" with
    // dispatchNext "拍摄" gives 1 through the phase.
    if (index > 0 && station == stageWord(task.phase()))
        return int(index - 1);
    return stageIndexOfPhase(task.phase());
}

QString HandleLookups::dispatchTitle(const TodayTask &task, const QLocale &locale)
{
    const QString station = stationWord(task);
    const QString finished = finishedStation(task);
    // Without a known target, or at the first station with nothing before it, there is no route to
    // name.
    if (!stations().contains(station) || station == finished)
        return task.displayTitle(locale);
    // The fold day wins over the due date, and that over the creation date; with none of them the
    // title has no date code.
    const std::optional<QDateTime> date
        = task.foldDay() ? task.foldDay() : (task.dueDate() ? task.dueDate() : task.createdDate());
    const QString route = Localizer::text(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%1派单%2")), locale)
            .arg(Localizer::text(finished, locale), Localizer::text(station, locale))
            .trimmed(),
        locale);
    // Quantities below 2, zero and negative ones included, are shown as 1.
    const qint64 count = task.quantity() >= 2 ? task.quantity() : 1;
    if (date)
        return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%1%2（%3条）")), locale)
            .arg(ShanghaiCalendar::monthDayCode(*date), route)
            .arg(count);
    return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%1（%2条）")), locale)
        .arg(route)
        .arg(count);
}

QString HandleLookups::defaultHandleTitle(const TodayTask &task)
{
    const QString note = task.note().trimmed();
    return note.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无")) : note;
}

HandleLookups::Person HandleLookups::responsiblePerson(const TodayTask &task)
{
    // Name, avatar and id are taken from the same person, so an owner's name is never paired with
    // an assignee's picture.
    const QString owner = task.taskOwnerName().trimmed();
    if (!owner.isEmpty())
        return {owner, task.taskOwnerAvatarUrl(), task.taskOwnerAvatarColor(), task.taskOwnerId()};
    return {task.assigneeName().trimmed(), task.assigneeAvatarUrl(), task.assigneeAvatarColor(),
            task.assigneeIds().isEmpty() ? QString() : task.assigneeIds().first()};
}

QString HandleLookups::dispatchDueText(const QDateTime &date, const Clock &clock,
                                       const QLocale &locale)
{
    return DateTexts::relativeDateTimeText(date, locale, false, clock);
}

QStringList HandleLookups::distinctServerIds(const QList<TodayTask> &tasks)
{
    QStringList ids;
    for (const TodayTask &task : tasks) {
        const QString id = task.serverId();
        if (!ids.contains(id))
            ids << id;
    }
    return ids;
}

QList<TodayTask> HandleLookups::workItems(const TodayTask &task)
{
    // The result is never empty, so callers can loop over it without a special case for a task
    // with no children.
    return task.children().isEmpty() ? QList<TodayTask> {task} : task.children();
}

qsizetype HandleLookups::visibleLength(const QString &text)
{
    const QString trimmed = text.trimmed();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    qsizetype count = 0;
    // Each step moves to the end of one grapheme, so an emoji built from several code points
    // counts once. Blank text has no boundary ahead and gives 0.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}
