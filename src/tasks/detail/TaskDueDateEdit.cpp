/*
 * Holds the overlay's times in one TaskDueDateState and resolves which time applies to an item.
 * Opening a picker records its starting value in deadlineWhenOpened; applyPickedDate stores picks
 * at once for display, and closing runs commitPickedDeadline, which compares with the start and
 * spreads the result. The picking ids decide whether a pick goes to a next due, a child's deadline
 * or the card. Local picks are hashes keyed by child id and take precedence over the child's own
 * due date. The hub supplies the stage, the children and the frozen state.
 */
#include "TaskDueDateEdit.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "DateTexts.h"
#include "Localizer.h"
#include "RelativeDateText.h"
#include "ShanghaiCalendar.h"
#include "TaskDetailContext.h"
#include "TaskDetailModel.h"
#include "TaskDetailModelHelpers.h"

#include <QLocale>

using namespace TaskDetailHelpers;

// The context is kept by reference and must outlive this object. cardDeadline gets a value even
// for a task without any time, so readers have to test hasDeadline before using it.
TaskDueDateEdit::TaskDueDateEdit(const TaskDetailContext &context, const TodayTask &task)
    : m_context(context)
{
    m_state.deadline = initialDeadline(task, context.clock());
    m_state.cardDeadline = m_state.deadline;
    m_state.hasDeadline = task.dueDate().has_value() || !task.deliveryTime().trimmed().isEmpty();
}

QDateTime TaskDueDateEdit::initialDeadline(const TodayTask &task, const Clock &clock)
{
    if (task.dueDate())
        return *task.dueDate();
    if (const std::optional<QDateTime> parsed = parseRelativeDateText(task.deliveryTime(), clock))
        return *parsed;
    // The fallback is built in Shanghai time, so it does not depend on the machine's zone: on a
    // machine set to UTC it is 06:00 local time. The current moment is used if that date and time
    // cannot be formed.
    const QDateTime today = ShanghaiCalendar::startOfToday(clock);
    const QDateTime afternoon(today.date(), QTime(14, 0), ShanghaiCalendar::timeZone());
    return afternoon.isValid() ? afternoon : clock.now();
}

QString TaskDueDateEdit::deadlineText() const
{
    if (!m_state.hasDeadline)
        return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "未定时")));
    return DateTexts::relativeDateTimeText(m_state.cardDeadline, currentAppLocale(), false,
                                           m_context.clock());
}

// A local pick wins over the child's stored due date. No value means the child has no time of its
// own; the card's deadline is not consulted here.
std::optional<QDateTime> TaskDueDateEdit::childOwnDeadline(const TodayTask &child) const
{
    if (m_state.childDeadlines.contains(child.id()))
        return m_state.childDeadlines.value(child.id());
    return child.dueDate();
}

// Like childOwnDeadline, but a child without its own time inherits the card's deadline.
std::optional<QDateTime> TaskDueDateEdit::childDeadline(const TodayTask &child) const
{
    if (const std::optional<QDateTime> own = childOwnDeadline(child))
        return own;
    if (m_state.hasDeadline)
        return m_state.cardDeadline;
    return std::nullopt;
}

// The order of precedence depends on splitTimes. With the card at 18:00 and a child at 15:00, the
// result is 15:00 when times are split and 18:00 when they are not. When split, a child without an
// own time gives no value rather than the card's.
std::optional<QDateTime> TaskDueDateEdit::childSplitTime(const TodayTask &child) const
{
    if (m_state.splitTimes)
        return childOwnDeadline(child);
    if (m_state.hasDeadline)
        return m_state.cardDeadline;
    return child.dueDate();
}

QString TaskDueDateEdit::childDeadlineText(const TodayTask &child) const
{
    const std::optional<QDateTime> own = childOwnDeadline(child);
    if (!own)
        return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "未定时")));
    return DateTexts::relativeDateTimeText(*own, currentAppLocale(), false, m_context.clock());
}

// The child's own entry comes first. The shared entry counts only in the four listed stages and
// while next times are not split; otherwise the child has no next due.
std::optional<QDateTime> TaskDueDateEdit::childNextDue(const TodayTask &child) const
{
    if (m_state.childNextDues.contains(child.id()))
        return m_state.childNextDues.value(child.id());
    if (m_context.hub().inStage({Stage::Topic, Stage::Script, Stage::Shoot, Stage::Edit})
        && !m_state.splitNextTimes && m_state.childNextDues.contains(TaskDueDateState::sharedKey))
        return m_state.childNextDues.value(TaskDueDateState::sharedKey);
    return std::nullopt;
}

bool TaskDueDateEdit::isChildDeadlinePickerOpen(const QString &id) const
{
    return m_state.isDeadlinePickerOpen && m_state.pickingDeadlineChildId == id;
}

// There are three outcomes: one time for all, split with differing times, and split while the
// times still agree, as right after the toggle has copied the card's deadline to the children.
QString TaskDueDateEdit::splitTimesToggleText() const
{
    if (!m_state.splitTimes)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "同一时间"));
    QList<std::optional<QDateTime>> times;
    for (const TodayTask &child : m_context.hub().subtasks().state().localChildren)
        times << childSplitTime(child);
    return TaskDetailHelpers::timesDiffer(times)
        ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "不同时间"))
        : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "逐条设置"));
}

// Tries the template child's own time, then the card's deadline, then the live task's due date,
// and may still end without a value.
std::optional<QDateTime>
TaskDueDateEdit::defaultChildDeadline(const std::optional<TodayTask> &templ) const
{
    if (templ) {
        if (const std::optional<QDateTime> own = childOwnDeadline(*templ))
            return own;
    }
    if (m_state.hasDeadline)
        return m_state.cardDeadline;
    return m_context.hub().liveTask().dueDate();
}

void TaskDueDateEdit::openStationDeadline()
{
    TaskDetailModel &hub = m_context.hub();
    if (hub.isEditingFrozen() || m_state.isSavingDeadline)
        return;
    hub.fields().setContentFocused(false);
    m_state.deadlineHint.reset();
    // Clearing both ids makes the card the target of applyPickedDate and commitPickedDeadline; an
    // id left from an earlier pick would redirect the time to that child.
    m_state.pickingNextDueChildId.reset();
    m_state.pickingDeadlineChildId.reset();
    m_state.deadline = m_state.hasDeadline ? m_state.cardDeadline : m_context.clock().now();
    // The starting value is the baseline for the commit. On a task without a deadline the picker
    // starts at the current time, and closing it untouched leaves hasDeadline false.
    m_state.deadlineWhenOpened = m_state.deadline;
    m_state.isCardDeadlineOpen = true;
    m_context.notify();
}

void TaskDueDateEdit::beginPickingChildDeadline(const TodayTask &child)
{
    TaskDetailModel &hub = m_context.hub();
    if (hub.isEditingFrozen())
        return;
    hub.fields().setContentFocused(false);
    m_state.deadlineHint.reset();
    m_state.pickingDeadlineChildId = child.id();
    QDateTime start = m_state.childDeadlines.contains(child.id())
        ? m_state.childDeadlines.value(child.id())
        : child.dueDate().value_or(m_context.clock().now());
    // While shooting, the picker starts at the earlier of the child's deadline and its next due.
    // With a deadline of 18:00 and a next due of 15:00 it opens at 15:00. As the baseline is 15:00
    // too, closing it untouched keeps the stored 18:00.
    if (hub.inStage({Stage::Shoot})) {
        if (const std::optional<QDateTime> next = childNextDue(child); next && *next < start)
            start = *next;
    }
    m_state.deadline = start;
    m_state.deadlineWhenOpened = start;
    m_state.isDeadlinePickerOpen = true;
    m_context.notify();
}

// Stores a pick while the picker is still open, so that the texts follow it. A card pick reaches
// only the card here; the children receive it when the picker closes.
void TaskDueDateEdit::applyPickedDate(const QDateTime &date)
{
    TaskDueDateState &s = m_state;
    if (s.pickingNextDueChildId) {
        s.childNextDues.insert(*s.pickingNextDueChildId, date);
        if (m_context.hub().inStage({Stage::Topic, Stage::Script, Stage::Shoot, Stage::Edit})
            && !s.splitNextTimes) {
            s.childNextDues.insert(TaskDueDateState::sharedKey, date);
            for (const TodayTask &child : m_context.hub().subtasks().completedChildren())
                s.childNextDues.insert(child.id(), date);
        }
    } else if (s.pickingDeadlineChildId) {
        s.childDeadlines.insert(*s.pickingDeadlineChildId, date);
        detectSplitTimes();
    } else {
        s.hasDeadline = true;
        s.cardDeadline = date;
    }
    s.deadline = date;
    m_context.notify();
}

// Acts only on the change from open to closed, so a repeated closing signal commits nothing.
// setCardDeadlinePresented follows the same rule for the card's picker.
void TaskDueDateEdit::setDeadlinePopoverPresented(bool presented)
{
    if (presented || !m_state.isDeadlinePickerOpen)
        return;
    m_state.isDeadlinePickerOpen = false;
    commitPickedDeadline();
    m_context.notify();
}

void TaskDueDateEdit::setCardDeadlinePresented(bool presented)
{
    if (presented || !m_state.isCardDeadlineOpen)
        return;
    m_state.isCardDeadlineOpen = false;
    commitPickedDeadline();
    m_context.notify();
}

// Commits once even if both flags are set, since the two pickers share one baseline and one value.
// It does not notify, unlike the two handlers above.
void TaskDueDateEdit::closePickers()
{
    if (m_state.isDeadlinePickerOpen || m_state.isCardDeadlineOpen)
        commitPickedDeadline();
    m_state.isDeadlinePickerOpen = false;
    m_state.isCardDeadlineOpen = false;
}

void TaskDueDateEdit::commitPickedDeadline()
{
    TaskDueDateState &s = m_state;
    TaskDetailModel &hub = m_context.hub();
    if (hub.isEditingFrozen() || !s.deadlineWhenOpened)
        return;
    // The baseline is consumed here, so a second commit for the same opening returns early.
    const QDateTime opening = *s.deadlineWhenOpened;
    s.deadlineWhenOpened.reset();
    // An unchanged time ends the pick without spreading anything to the children. The picker's
    // value goes back to the card's deadline, so no child's time is left in it.
    if (sameMinute(s.deadline, opening)) {
        s.pickingNextDueChildId.reset();
        s.pickingDeadlineChildId.reset();
        s.deadline = s.cardDeadline;
        return;
    }
    if (s.pickingNextDueChildId) {
        s.childNextDues.insert(*s.pickingNextDueChildId, s.deadline);
        if (hub.inStage({Stage::Topic, Stage::Script, Stage::Shoot, Stage::Edit})
            && !s.splitNextTimes) {
            s.childNextDues.insert(TaskDueDateState::sharedKey, s.deadline);
            for (const TodayTask &child : hub.subtasks().completedChildren())
                s.childNextDues.insert(child.id(), s.deadline);
        }
        s.pickingNextDueChildId.reset();
    } else if (s.pickingDeadlineChildId) {
        // The child's time is stored before detectSplitTimes runs, because that method reads
        // childDeadlines to find out whether the children now differ.
        s.childDeadlines.insert(*s.pickingDeadlineChildId, s.deadline);
        s.pickingDeadlineChildId.reset();
        s.deadline = s.cardDeadline;
        detectSplitTimes();
    } else {
        s.hasDeadline = true;
        s.cardDeadline = s.deadline;
        // With unsplit times the card's deadline overwrites those of the children: rows at 10:00
        // and a pick of 16:00 leave the card and the rows at 16:00. With split times the rows keep
        // their own.
        if (!s.splitTimes) {
            for (const TodayTask &child : hub.subtasks().state().localChildren)
                s.childDeadlines.insert(child.id(), s.deadline);
        }
    }
    // Reached only after a real change, so hints about the old time are dropped while an untouched
    // picker leaves them standing.
    s.deadlineHint.reset();
    hub.stageActions().setBlockingHint(false);
}

// Splitting starts the children from the card's deadline, replacing their earlier picks. Merging
// looks for one common time and writes it to the card and the children. With the card at 18:00 and
// rows at 10:00 and 12:00, merging puts both rows at 18:00.
void TaskDueDateEdit::toggleSplitTimes()
{
    TaskDueDateState &s = m_state;
    const QList<TodayTask> &children = m_context.hub().subtasks().state().localChildren;
    s.splitTimes = !s.splitTimes;
    if (s.splitTimes) {
        if (s.hasDeadline) {
            for (const TodayTask &child : children)
                s.childDeadlines.insert(child.id(), s.cardDeadline);
        }
    } else {
        std::optional<QDateTime> common;
        if (s.hasDeadline) {
            common = s.cardDeadline;
        } else {
            // The first child in row order that has an own deadline, for a defined choice.
            for (const TodayTask &child : children) {
                if (s.childDeadlines.contains(child.id())) {
                    common = s.childDeadlines.value(child.id());
                    break;
                }
            }
            // No listed child has a local pick at this point, so what remains belongs to other
            // ids. The hash has no defined order, so with several entries the choice among them is
            // arbitrary.
            if (!common && !s.childDeadlines.isEmpty())
                common = s.childDeadlines.cbegin().value();
            if (!common) {
                for (const TodayTask &child : children) {
                    if (child.dueDate()) {
                        common = child.dueDate();
                        break;
                    }
                }
            }
        }
        // If no time was found anywhere, the children stay without one and only the flag has
        // changed.
        if (common) {
            s.cardDeadline = *common;
            s.hasDeadline = true;
            for (const TodayTask &child : children)
                s.childDeadlines.insert(child.id(), *common);
        }
    }
    m_context.notify();
}

// Splitting changes no dues, so the children start from what they already had. Merging prefers the
// shared due, else takes the first one found among the advancing children, and writes it to the
// shared key and to those children.
void TaskDueDateEdit::toggleSplitNextTimes()
{
    TaskDueDateState &s = m_state;
    TaskDetailModel &hub = m_context.hub();
    s.splitNextTimes = !s.splitNextTimes;
    if (!s.splitNextTimes) {
        const QList<TodayTask> advancing = hub.subtasks().childrenToAdvance();
        std::optional<QDateTime> date;
        if (s.childNextDues.contains(TaskDueDateState::sharedKey)) {
            date = s.childNextDues.value(TaskDueDateState::sharedKey);
        } else {
            for (const TodayTask &child : advancing) {
                if ((date = childNextDue(child)))
                    break;
            }
        }
        if (date) {
            s.childNextDues.insert(TaskDueDateState::sharedKey, *date);
            for (const TodayTask &child : advancing)
                s.childNextDues.insert(child.id(), *date);
        }
    }
    hub.stageActions().clearAdvanceHint();
    m_context.notify();
}

// Rebuilds the local times from the given list: earlier picks are lost, and children without a due
// date get no entry. They still go into dues as empty values, so the comparison covers the whole
// list.
void TaskDueDateEdit::takeChildren(const QList<TodayTask> &children)
{
    m_state.childDeadlines.clear();
    QList<std::optional<QDateTime>> dues;
    for (const TodayTask &child : children) {
        if (child.dueDate())
            m_state.childDeadlines.insert(child.id(), *child.dueDate());
        dues << child.dueDate();
    }
    m_state.splitTimes = TaskDetailHelpers::timesDiffer(dues);
}

// Also resets the card to the first due date in row order: with no date, 15:00 and 17:00, the card
// shows 15:00. Without any due date only hasDeadline is cleared; the old cardDeadline remains but
// no longer counts.
void TaskDueDateEdit::resyncFromChildren(const QList<TodayTask> &children)
{
    takeChildren(children);
    std::optional<QDateTime> firstDue;
    for (const TodayTask &child : children) {
        if (child.dueDate()) {
            firstDue = child.dueDate();
            break;
        }
    }
    m_state.hasDeadline = firstDue.has_value();
    if (firstDue)
        m_state.cardDeadline = *firstDue;
}

// Works in one direction: differing times switch splitting on, but equal times do not switch it
// off. That is left to the toggle and to takeChildren, so a user's choice to split survives rows
// that happen to agree.
void TaskDueDateEdit::detectSplitTimes()
{
    QList<std::optional<QDateTime>> dates;
    for (const TodayTask &child : m_context.hub().subtasks().state().localChildren) {
        const auto it = m_state.childDeadlines.constFind(child.id());
        dates << (it != m_state.childDeadlines.cend() ? std::optional<QDateTime>(*it)
                                                      : std::optional<QDateTime>(child.dueDate()));
    }
    if (TaskDetailHelpers::timesDiffer(dates))
        m_state.splitTimes = true;
}

// The new child's due also becomes the card's deadline, replacing an earlier one. A next due
// likewise replaces the shared one in the four stages while next times are unsplit. An absent
// value leaves the existing times alone.
void TaskDueDateEdit::addChild(const QString &id, const std::optional<QDateTime> &due,
                               const std::optional<QDateTime> &nextDue)
{
    if (due) {
        m_state.childDeadlines.insert(id, *due);
        m_state.hasDeadline = true;
        m_state.cardDeadline = *due;
    }
    if (nextDue) {
        m_state.childNextDues.insert(id, *nextDue);
        if (m_context.hub().inStage({Stage::Topic, Stage::Script, Stage::Shoot, Stage::Edit})
            && !m_state.splitNextTimes)
            m_state.childNextDues.insert(TaskDueDateState::sharedKey, *nextDue);
    }
}

// The card's deadline and the shared next due stay, even if they came from this child.
void TaskDueDateEdit::removeChild(const QString &id)
{
    m_state.childDeadlines.remove(id);
    m_state.childNextDues.remove(id);
}

// Carries an item's times over to a new id. take removes the old key, so no entry is left behind;
// an entry already under the new id is replaced.
void TaskDueDateEdit::moveChild(const QString &oldId, const QString &newId)
{
    for (QHash<QString, QDateTime> *map : {&m_state.childDeadlines, &m_state.childNextDues}) {
        if (map->contains(oldId))
            map->insert(newId, map->take(oldId));
    }
}

// Overwrites a next due the child already had. Without a shared due, or with split next times, the
// child is left as it was.
void TaskDueDateEdit::copySharedNextDue(const QString &childId)
{
    if (m_context.hub().inStage({Stage::Topic, Stage::Script, Stage::Shoot, Stage::Edit})
        && !m_state.splitNextTimes && m_state.childNextDues.contains(TaskDueDateState::sharedKey))
        m_state.childNextDues.insert(childId,
                                     m_state.childNextDues.value(TaskDueDateState::sharedKey));
}

// The date is looked for among the advancing children but written to all local children, which is
// wider than in toggleSplitNextTimes. splitNextTimes is neither checked nor changed, and without
// any date nothing is written.
void TaskDueDateEdit::unifyNextDues(const QList<TodayTask> &advancing)
{
    std::optional<QDateTime> date;
    if (m_state.childNextDues.contains(TaskDueDateState::sharedKey)) {
        date = m_state.childNextDues.value(TaskDueDateState::sharedKey);
    } else {
        for (const TodayTask &child : advancing) {
            if (m_state.childNextDues.contains(child.id())) {
                date = m_state.childNextDues.value(child.id());
                break;
            }
        }
    }
    if (date) {
        m_state.childNextDues.insert(TaskDueDateState::sharedKey, *date);
        for (const TodayTask &child : m_context.hub().subtasks().state().localChildren)
            m_state.childNextDues.insert(child.id(), *date);
    }
}
