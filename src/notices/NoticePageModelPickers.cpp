/*
 * Holds the assignees and deadlines chosen in the dispatch panel, either one for all tasks or one
 * per task. Both maps are keyed by server id, with sharedKey for the common choice. The split
 * flags decide which entry a read uses, and toggling a split sets the common value aside so that
 * merging can bring it back. At most one picker is open, named by its key, and a new choice clears
 * the hint left by an earlier check.
 */
#include "NoticePageModel.h"

#include "Clock.h"
#include "HandleLookups.h"

QString NoticePageModel::dispatchPersonId(const QString &key) const
{
    // While the choice is shared, the key passed in is ignored.
    const QString at = m_state.splitDispatchPeople ? key : sharedKey;
    return m_state.dispatchPersonIds.value(at);
}

std::optional<QDateTime> NoticePageModel::dispatchDue(const QString &key) const
{
    const QString at = m_state.splitDispatchTimes ? key : sharedKey;
    const auto found = m_state.dispatchDues.constFind(at);
    if (found == m_state.dispatchDues.constEnd())
        return std::nullopt;
    return *found;
}

// Reads the task's own entry whatever the split flag says, and tells no entry from an empty one.
std::optional<QString> NoticePageModel::storedDispatchPersonId(const TodayTask &task) const
{
    const auto found = m_state.dispatchPersonIds.constFind(task.serverId());
    if (found == m_state.dispatchPersonIds.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QDateTime> NoticePageModel::storedDispatchDue(const TodayTask &task) const
{
    const auto found = m_state.dispatchDues.constFind(task.serverId());
    if (found == m_state.dispatchDues.constEnd())
        return std::nullopt;
    return *found;
}

bool NoticePageModel::isCaptionMissing(const TodayTask &task) const
{
    return captionText(task).trimmed().isEmpty();
}

QString NoticePageModel::dispatchDueText(const QDateTime &date) const
{
    return HandleLookups::dispatchDueText(date, m_clock, QLocale());
}

void NoticePageModel::setDispatchPerson(const QString &personId, const QString &key)
{
    // A shared choice is copied to each target as well: with tasks a and b, picking u7 sets the
    // entries of sharedKey, a and b to u7. While split, another key changes its own entry alone.
    if (key == sharedKey || !m_state.splitDispatchPeople) {
        m_state.dispatchPersonIds.insert(sharedKey, personId);
        for (const TodayTask &task : dispatchTargets())
            m_state.dispatchPersonIds.insert(task.serverId(), personId);
    } else {
        m_state.dispatchPersonIds.insert(key, personId);
    }
    m_state.dispatchHint.reset();
    emitChanged();
}

void NoticePageModel::setDispatchDue(const QDateTime &date, const QString &key)
{
    if (key == sharedKey || !m_state.splitDispatchTimes) {
        m_state.dispatchDues.insert(sharedKey, date);
        for (const TodayTask &task : dispatchTargets())
            m_state.dispatchDues.insert(task.serverId(), date);
    } else {
        m_state.dispatchDues.insert(key, date);
    }
    m_state.dispatchHint.reset();
    emitChanged();
}

void NoticePageModel::toggleSplitDispatchPeople()
{
    if (!m_state.splitDispatchPeople) {
        const auto shared = m_state.dispatchPersonIds.constFind(sharedKey);
        // Remembered before the flag flips, because splitting removes the shared entry.
        m_state.sharedPersonBeforeSplit = shared == m_state.dispatchPersonIds.constEnd()
            ? std::nullopt
            : std::optional(*shared);
    }
    m_state.splitDispatchPeople = !m_state.splitDispatchPeople;
    m_state.pickingPersonKey.reset();
    if (m_state.splitDispatchPeople) {
        m_state.dispatchPersonIds.remove(sharedKey);
        // Splitting blanks each task's person, so each must be picked again before a non-publish
        // dispatch is accepted.
        for (const TodayTask &task : dispatchTargets())
            m_state.dispatchPersonIds.insert(task.serverId(), QString());
    } else {
        // Merging restores the person from before the split and overwrites the separate picks: u7
        // shared, then a set to u8, gives u7 for all. With no shared person before, the first
        // non-empty pick in target order wins, so a empty and b set to u8 gives u8 for all.
        std::optional<QString> person = m_state.sharedPersonBeforeSplit;
        if (!person) {
            for (const TodayTask &task : dispatchTargets()) {
                const std::optional<QString> stored = storedDispatchPersonId(task);
                if (stored && !stored->isEmpty()) {
                    person = stored;
                    break;
                }
            }
        }
        setDispatchPerson(person.value_or(QString()), sharedKey);
        m_state.sharedPersonBeforeSplit.reset();
    }
    m_state.dispatchHint.reset();
    emitChanged();
}

void NoticePageModel::toggleSplitDispatchTimes()
{
    if (!m_state.splitDispatchTimes) {
        const auto shared = m_state.dispatchDues.constFind(sharedKey);
        m_state.sharedTimeBeforeSplit
            = shared == m_state.dispatchDues.constEnd() ? std::nullopt : std::optional(*shared);
        // Tells a shared time captured as unset from one that was never captured. In the first
        // case merging clears the separate times and doesn't search them.
        m_state.sharedTimeCaptured = true;
    }
    m_state.splitDispatchTimes = !m_state.splitDispatchTimes;
    m_state.pickingTimeKey.reset();
    if (m_state.splitDispatchTimes) {
        // Removes the shared and the separate times alike, so sendDispatch asks for a deadline
        // until each task has one.
        m_state.dispatchDues.clear();
    } else {
        std::optional<QDateTime> due;
        if (m_state.sharedTimeCaptured) {
            due = m_state.sharedTimeBeforeSplit;
        } else {
            // Reached only if the split was turned on without the capture above; the first stored
            // time is then taken.
            for (const TodayTask &task : dispatchTargets()) {
                if ((due = storedDispatchDue(task)))
                    break;
            }
        }
        if (due)
            setDispatchDue(*due, sharedKey);
        else
            m_state.dispatchDues.clear();
        m_state.sharedTimeBeforeSplit.reset();
        m_state.sharedTimeCaptured = false;
    }
    m_state.dispatchHint.reset();
    emitChanged();
}

void NoticePageModel::openPersonPicker(const QString &key)
{
    m_state.pickingTimeKey.reset();
    m_state.pickingPersonKey = key;
    emitChanged();
}

void NoticePageModel::pickDispatchPerson(const ProjectPerson &person, const QString &key)
{
    // A person without an id is stored as empty, which reads the same as nobody chosen.
    setDispatchPerson(person.id.value_or(QString()).trimmed(), key);
    m_state.pickingPersonKey.reset();
    emitChanged();
}

void NoticePageModel::openTimePicker(const QString &key)
{
    m_state.pickingPersonKey.reset();
    // Without a time yet, now is stored as the actual choice, so it stays even if the picker is
    // closed untouched.
    if (!dispatchDue(key))
        setDispatchDue(m_clock.now(), key);
    m_state.pickingTimeKey = key;
    emitChanged();
}

void NoticePageModel::personPickerClosed(const QString &key)
{
    // A late close from a picker already replaced must not shut the new one: if b was opened after
    // a, the close of a is ignored.
    if (m_state.pickingPersonKey != key)
        return;
    m_state.pickingPersonKey.reset();
    emitChanged();
}

void NoticePageModel::timePickerClosed(const QString &key)
{
    if (m_state.pickingTimeKey != key)
        return;
    m_state.pickingTimeKey.reset();
    emitChanged();
}

void NoticePageModel::clearDispatchHint()
{
    // Views are notified only if there was a hint to remove.
    if (!m_state.dispatchHint)
        return;
    m_state.dispatchHint.reset();
    emitChanged();
}
