/*
 * Builds one row that stands for a group of tasks. Members are copied and stripped of their own
 * children, then the first one serves as the base and the group's values are written over it:
 * earliest due date, largest elapsed days, a status, a quantity and the joined texts. The members
 * end up as the row's children. The overloads without a locale pass on the app's current one.
 */
#include "TodayTask.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "Localizer.h"
#include "StatusPalette.h"
#include "TrimmedKey.h"

#include <QLocale>

// Folding: the group value of tasks sharing a fold key and its joined texts.

namespace {

// `text` trimmed in place (null when blank), untouched when there is nothing to trim.
void setTrimmed(QString &text)
{
    // Both tests work on a view, so a new string is built only when the ends really lose
    // characters.
    const QStringView trimmed = quickTrimmed(text);
    if (trimmed.isEmpty())
        text = QString();
    else if (trimmed.size() != text.size())
        text = trimmed.toString();
}

// One text field of the tasks joined: a single task's text trimmed, else the trimmed texts
// joined by "+", a blank one reading "无" in the locale; nothing when every text is blank.
QString joinedField(const QList<TodayTask> &tasks, const QString &(TodayTask::*field)() const,
                    const QLocale &locale)
{
    // A lone blank text comes back null here, never as the placeholder.
    if (tasks.size() == 1) {
        QString text = (tasks.constFirst().*field)();
        setTrimmed(text);
        return text;
    }
    // The first pass only measures, so that the result can be reserved in one go and an all-blank
    // group is found before the placeholder is looked up.
    qsizetype length = 0;
    qsizetype blanks = 0;
    for (const TodayTask &task : tasks) {
        const qsizetype size = quickTrimmed((task.*field)()).size();
        length += size;
        blanks += size == 0 ? 1 : 0;
    }
    if (blanks == tasks.size())
        return {};
    const QString blank = blanks > 0
        ? Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无")), locale)
        : QString();
    QString joined;
    // Texts "a", "" and "b" with a one-character placeholder need 2 + 1 + 2 = 5 characters, the
    // last 2 being the separators.
    joined.reserve(length + blanks * blank.size() + tasks.size() - 1);
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (i > 0)
            joined += QLatin1Char('+');
        const QStringView text = quickTrimmed((tasks.at(i).*field)());
        if (text.isEmpty())
            joined += blank;
        else
            joined += text;
    }
    return joined;
}

} // namespace

TodayTask TodayTask::makeFoldedTask(const QString &foldKey, const QList<TodayTask> &members,
                                    const QString &phase, const Clock &clock)
{
    return makeFoldedTask(foldKey, members, phase, clock, currentAppLocale());
}

TodayTask TodayTask::makeFoldedTask(const QString &foldKey, const QList<TodayTask> &members,
                                    const QString &phase, const Clock &clock, const QLocale &locale)
{
    Q_ASSERT(!members.isEmpty());
    // Where asserts are compiled out, an empty group gives a default task instead of reading a
    // first member that is not there.
    if (members.isEmpty())
        return {};
    QList<TodayTask> children;
    children.reserve(members.size());
    for (const TodayTask &member : members) {
        children << member;
        // Applied to the copy, so the caller's members keep their children and the row nests one
        // level deep.
        dropChildren(children.last());
    }
    return foldedFromChildren(foldKey, std::move(children), phase, clock, locale);
}

TodayTask TodayTask::foldedFromChildren(const QString &foldKey, QList<TodayTask> children,
                                        const QString &phase, const Clock &clock,
                                        const QLocale &locale)
{
    Q_ASSERT(!children.isEmpty());
    if (children.isEmpty())
        return {};
    // The row is the first member with the group's values over it.
    TodayTask folded = children.constFirst();
    // Refers into the list, so it may be used only until the list is moved from at the end.
    const TodayTask &first = children.constFirst();
    folded.id() = foldKey;
    setTrimmed(folded.recordId());
    // A blank record id falls back to the first member's id, read from the member because the
    // row's own id is the fold key by now.
    if (folded.recordId().isEmpty())
        folded.recordId() = first.id();
    folded.parentId().reset();
    folded.phase() = phase;

    // Cleared first so that the row starts with no value and members lacking one are skipped:
    // elapsed days of 2, none and 5 give 5, and a group without any stays unset.
    folded.dueDate().reset();
    folded.elapsedDays().reset();
    bool anyOverdue = false;
    bool anyInReview = false;
    for (const TodayTask &child : std::as_const(children)) {
        if (child.dueDate() && (!folded.dueDate() || *child.dueDate() < *folded.dueDate()))
            folded.dueDate() = child.dueDate();
        if (child.elapsedDays()
            && (!folded.elapsedDays() || *child.elapsedDays() > *folded.elapsedDays()))
            folded.elapsedDays() = child.elapsedDays();
        anyOverdue = anyOverdue || child.isOverdue(clock);
        anyInReview = anyInReview || child.isHeldForReview();
    }
    folded.overdueFlag() = anyOverdue;
    // Review wins over overdue, though the flag above stays set for both. With neither, or when
    // the first member is completed or terminated, the row keeps the first member's status and
    // colour.
    if (anyInReview) {
        folded.status() = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "审核中"));
        folded.statusColor() = StatusPalette::statusGray();
    } else if (anyOverdue && !first.isCompleted() && !first.terminated()) {
        folded.status() = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "逾期"));
        folded.statusColor() = StatusPalette::statusRed();
    }

    folded.quantity() = children.size();
    if (children.size() == 1) {
        // A single member's texts are its own, trimmed.
        setTrimmed(folded.note());
        setTrimmed(folded.taskRemark());
    } else {
        folded.note() = joinedTaskNotes(children, locale);
        folded.taskRemark() = joinedTaskRemarks(children, locale);
    }
    // Copied before the move below empties the list; the quantity and joined texts above also need
    // it still filled.
    folded.allChildren() = children;
    folded.children() = std::move(children);
    return folded;
}

QString TodayTask::joinedTaskNotes(const QList<TodayTask> &tasks)
{
    return joinedTaskNotes(tasks, currentAppLocale());
}

QString TodayTask::joinedTaskNotes(const QList<TodayTask> &tasks, const QLocale &locale)
{
    return joinedField(tasks, &TodayTask::note, locale);
}

QString TodayTask::joinedTaskRemarks(const QList<TodayTask> &tasks)
{
    return joinedTaskRemarks(tasks, currentAppLocale());
}

QString TodayTask::joinedTaskRemarks(const QList<TodayTask> &tasks, const QLocale &locale)
{
    return joinedField(tasks, &TodayTask::taskRemark, locale);
}
