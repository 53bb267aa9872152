/*
 * Gives each task a fold key, sorts the list positions by that key and turns each run of equal
 * keys into one row. The private constructor does the ranking and grouping without a clock; the
 * two public ones run it first, then build the rows or take them from an earlier fold. Later calls
 * such as subset() reuse those ranks and groups instead of computing keys again. Tasks are
 * referred to by position throughout, so the list must keep its order and size while a folder
 * reads it.
 */
#include "TaskFolder.h"
#include "TrimmedKey.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <numeric>

namespace {

// Borrows the list's storage, so the list must outlive the span and stay unchanged. The cast is
// needed because braces reject narrowing a signed size.
std::span<const qsizetype> spanOf(const QList<qsizetype> &positions)
{
    return {positions.constData(), size_t(positions.size())};
}

} // namespace

// Both a word that fromWord() does not resolve and Stage::Review give false, so tasks with either
// can be left out as parents.
bool TaskFolder::namesStage(const QString &stage)
{
    const std::optional<Stage> named = TaskStage::fromWord(stage);
    return named && *named != Stage::Review;
}

TaskFolder::TaskFolder(const QList<TodayTask> &tasks, bool split)
    : m_tasks(tasks)
{
    const qsizetype count = tasks.size();
    QStringList &keys = m_groups.m_keys;
    keys.reserve(count);
    m_stages.reserve(count);
    m_namesStage.reserve(count);
    if (split)
        m_unsplitSizes.reserve(count);
    // When no task names a parent, the folder skips collecting parent ids and looking up stage
    // words, here and in subset().
    m_anyParent = std::any_of(tasks.cbegin(), tasks.cend(), [](const TodayTask &task) {
        return task.parentId() && !quickTrimmed(*task.parentId()).isEmpty();
    });
    for (const TodayTask &task : tasks) {
        QString stage = TodayTask::stageWord(task.phase());
        qsizetype unsplitSize = 0;
        keys << task.foldKey(split, stage, split ? &unsplitSize : nullptr);
        if (split)
            m_unsplitSizes << unsplitSize;
        // Read only to leave parents out, when there are any.
        m_namesStage << (m_anyParent && namesStage(stage));
        m_stages << std::move(stage);
    }

    // The views point into keys, which therefore must not change until rankKeys() returns; the
    // result holds positions only, so the texts can be shared afterwards.
    KeyRanks ranks = rankKeys(count, [&keys](qsizetype i) { return QStringView(keys.at(i)); });
    // The tasks of one key hold one text of it, kept with the groups.
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype first = ranks.firstOfRank.at(ranks.rank.at(i));
        if (first != i)
            keys[i] = keys.at(first);
    }
    m_rank = std::move(ranks.rank);
    m_groups.m_order = std::move(ranks.order);
    const qsizetype distinct = ranks.firstOfRank.size();

    // The whole list's groups: the runs of one rank, less the parents the fold leaves out.
    m_parentIds = m_anyParent ? parentIdsOf({}) : QSet<QString>();
    // A rank stays at -1 unless a kept member turns up for it below. With kept members of ranks 0,
    // 0 and 2, m_groupStart becomes 0, 2, 3 and m_groupOfRank becomes 0, -1, 1.
    m_groupOfRank.fill(-1, distinct);
    m_members.reserve(count);
    m_groupStart.reserve(distinct + 1);
    // Ranks start at 0, so -1 makes the first kept position open a group.
    qsizetype lastRank = -1;
    for (const qsizetype position : std::as_const(m_groups.m_order)) {
        if (!m_parentIds.isEmpty() && isLeftOut(position, m_parentIds))
            continue;
        const qsizetype rank = m_rank.at(position);
        if (rank != lastRank) {
            m_groupOfRank[rank] = m_groupStart.size();
            m_groupStart << m_members.size();
            lastRank = rank;
        }
        m_members << position;
    }
    // The closing entry lets membersOf() read the end of the last group like any other. An empty
    // list leaves just this 0, hence zero groups.
    m_groupStart << m_members.size();
}

// For the keys b, a, b the numbers are 0, 1, 0 and the ranks 1, 0, 1; firstOfRank is 1, 0 and
// order is 1, 0, 2. Only distinct keys are compared in the sort, which keeps it short when many
// tasks share a key.
template<typename KeyAt>
TaskFolder::KeyRanks TaskFolder::rankKeys(qsizetype count, KeyAt keyAt)
{
    // The distinct keys are numbered in list order, then ranked in key order; a counting sort
    // by rank orders the positions, ascending within a key.
    QHash<QStringView, qsizetype> numbers;
    numbers.reserve(count);
    QList<qsizetype> numberOf(count);
    QList<qsizetype> firstWith;
    for (qsizetype i = 0; i < count; ++i) {
        // A new entry starts at 0, so numbers are stored one higher to tell a first sight from the
        // key numbered 0.
        qsizetype &number = numbers[keyAt(i)];
        if (number == 0) {
            firstWith << i;
            number = firstWith.size();
        }
        numberOf[i] = number - 1;
    }
    const qsizetype distinct = firstWith.size();
    QList<qsizetype> byKey(distinct);
    std::iota(byKey.begin(), byKey.end(), qsizetype(0));
    std::sort(byKey.begin(), byKey.end(), [&](qsizetype a, qsizetype b) {
        return keyAt(firstWith.at(a)) < keyAt(firstWith.at(b));
    });
    KeyRanks ranks;
    QList<qsizetype> rankOfNumber(distinct);
    ranks.firstOfRank.resize(distinct);
    for (qsizetype rank = 0; rank < distinct; ++rank) {
        rankOfNumber[byKey.at(rank)] = rank;
        ranks.firstOfRank[rank] = firstWith.at(byKey.at(rank));
    }
    ranks.rank.resize(count);
    // Counts go one place up, so that after the running sum next[r] is the first free place of
    // rank r. In the example the counts 0, 1, 2 become 0, 1, 3.
    QList<qsizetype> next(distinct + 1, 0);
    for (qsizetype i = 0; i < count; ++i) {
        ranks.rank[i] = rankOfNumber.at(numberOf.at(i));
        ++next[ranks.rank.at(i) + 1];
    }
    std::partial_sum(next.begin(), next.end(), next.begin());
    ranks.order.resize(count);
    for (qsizetype i = 0; i < count; ++i)
        ranks.order[next[ranks.rank.at(i)]++] = i;
    return ranks;
}

QList<qsizetype> TaskFolder::unsplitMemberOrder() const
{
    // Without a split the members already stand in the wanted order.
    if (m_unsplitSizes.isEmpty())
        return m_members;
    // A split key is its unsplit key and the assignee: the unsplit groups are those of the
    // keys' beginnings, with the same parents left out.
    const QStringList &keys = m_groups.m_keys;
    // Ranking again is needed because tasks of different assignees, apart in the split order, must
    // mix by list position once their keys agree.
    const KeyRanks ranks = rankKeys(m_tasks.size(), [&](qsizetype i) {
        return QStringView(keys.at(i)).first(m_unsplitSizes.at(i));
    });
    QList<qsizetype> members;
    members.reserve(m_members.size());
    for (const qsizetype position : ranks.order) {
        if (m_parentIds.isEmpty() || !isLeftOut(position, m_parentIds))
            members << position;
    }
    return members;
}

TaskFolder::TaskFolder(const QList<TodayTask> &tasks, bool split, const Clock &clock,
                       const QLocale &locale)
    : TaskFolder(tasks, split)
{
    // Kept as a pointer because subset() folds with it later: the clock must outlive the folder.
    m_clock = &clock;
    m_locale = locale;
    const qsizetype groups = m_groupStart.size() - 1;
    m_all.reserve(groups);
    for (qsizetype group = 0; group < groups; ++group)
        m_all << foldedGroup(membersOf(group));
}

TaskFolder::TaskFolder(const QList<TodayTask> &tasks, bool split, const Clock &clock,
                       const QLocale &locale, const QList<TodayTask> &earlier)
    : TaskFolder(tasks, split)
{
    m_clock = &clock;
    m_locale = locale;
    // Both are in key order: one walk pairs each group with the earlier row of its key.
    const qsizetype groups = m_groupStart.size() - 1;
    QList<qsizetype> reused;
    reused.reserve(groups);
    qsizetype next = 0;
    // Equal sizes are part of the test: with 3 groups and 4 earlier rows, every group could find
    // its row and the list would still carry one too many.
    bool allReused = earlier.size() == groups;
    for (qsizetype group = 0; group < groups; ++group) {
        const std::span<const qsizetype> members = membersOf(group);
        const QString &key = m_groups.keyOf(members.front());
        // Passes over rows whose key has no group any more. This relies on row ids being fold
        // keys, sorted the way rankKeys() sorts.
        while (next < earlier.size() && earlier.at(next).id() < key)
            ++next;
        const bool same = next < earlier.size() && earlier.at(next).id() == key
            && isRowOf(earlier.at(next), members);
        reused << (same ? next : -1);
        allReused = allReused && same;
    }
    // Taking the whole list shares its storage, with no row built or copied.
    if (allReused) {
        m_all = earlier;
        return;
    }
    m_all.reserve(groups);
    for (qsizetype group = 0; group < groups; ++group) {
        const qsizetype row = reused.at(group);
        m_all << (row >= 0 ? earlier.at(row) : foldedGroup(membersOf(group)));
    }
}

// Members must match one by one and in order, so a changed, added, removed or moved member makes
// the group fold anew.
bool TaskFolder::isRowOf(const TodayTask &row, std::span<const qsizetype> members) const
{
    if (row.children().size() != qsizetype(members.size()) || row.allChildren() != row.children())
        return false;
    for (size_t i = 0; i < members.size(); ++i) {
        const TodayTask &task = m_tasks.at(members[i]);
        // A member is folded without children of its own.
        if (!task.children().isEmpty() || !task.allChildren().isEmpty()
            || !(row.children().at(qsizetype(i)) == task))
            return false;
    }
    return true;
}

QList<qsizetype> TaskFolder::memberOrder(const QList<TodayTask> &tasks, bool split)
{
    // This constructor sets no clock, so nothing here may call foldedGroup(), which dereferences
    // it.
    TaskFolder folder(tasks, split);
    return std::move(folder.m_members);
}

QSet<QString> TaskFolder::parentIdsOf(const QList<bool> &in) const
{
    QSet<QString> parentIds;
    for (qsizetype i = 0; i < m_tasks.size(); ++i) {
        if (!in.isEmpty() && !in.at(i))
            continue;
        const QString parent = m_tasks.at(i).parentId().value_or(QString()).trimmed();
        // An empty id in the set would match tasks whose own id or serverId is empty and drop them
        // from the fold.
        if (!parent.isEmpty())
            parentIds.insert(parent);
    }
    return parentIds;
}

// A parent may be named by either of its ids, so both are looked up. m_namesStage is meaningful
// only when some task names a parent; callers ask only with a non-empty set.
bool TaskFolder::isLeftOut(qsizetype position, const QSet<QString> &parentIds) const
{
    const TodayTask &task = m_tasks.at(position);
    return !m_namesStage.at(position)
        && (parentIds.contains(task.id()) || parentIds.contains(task.serverId()));
}

std::span<const qsizetype> TaskFolder::membersOf(qsizetype group) const
{
    const qsizetype start = m_groupStart.at(group);
    return {m_members.constData() + start, size_t(m_groupStart.at(group + 1) - start)};
}

// Needs at least one member: the first supplies both the key and the stage word for the whole row.
TodayTask TaskFolder::foldedGroup(std::span<const qsizetype> members) const
{
    const qsizetype first = members.front();
    return foldGroup(m_tasks, m_groups.keyOf(first), members, m_stages.at(first), *m_clock,
                     m_locale);
}

TodayTask TaskFolder::foldGroup(const QList<TodayTask> &tasks, const QString &key,
                                const QList<qsizetype> &members, const QString &stage,
                                const Clock &clock, const QLocale &locale)
{
    return foldGroup(tasks, key, spanOf(members), stage, clock, locale);
}

TodayTask TaskFolder::foldGroup(const QList<TodayTask> &tasks, const QString &key,
                                std::span<const qsizetype> members, const QString &stage,
                                const Clock &clock, const QLocale &locale)
{
    QList<TodayTask> children;
    children.reserve(qsizetype(members.size()));
    for (const qsizetype position : members) {
        // Strips the copy just placed in the list; the caller's task keeps its children.
        TodayTask::dropChildren(children.emplaceBack(tasks.at(position)));
    }
    return TodayTask::foldedFromChildren(key, std::move(children), stage, clock, locale);
}

TaskRows TaskFolder::subset(const QList<qsizetype> &positions) const
{
    // Flags make repeated positions count once, and let the walk below follow key order without
    // sorting the subset.
    QList<bool> in(m_tasks.size(), false);
    for (const qsizetype position : positions)
        in[position] = true;
    // Parents are judged within the subset: a task left out of the full fold comes back here when
    // none of its children are among the positions.
    const QSet<QString> parentIds = m_anyParent ? parentIdsOf(in) : QSet<QString>();
    TaskRows folded;
    folded.setBase(m_all);
    // Room at once for as many rows as there can be (one per position, fewer where groups fold):
    // a fold of tens of thousands of rows grown row by row copies its slots again and again.
    folded.reserve(positions.size());
    // The subset's groups are runs of the whole list's order; one that is a whole group takes
    // its row.
    QList<qsizetype> members;
    const auto fold = [&] {
        if (members.isEmpty())
            return;
        const qsizetype group = m_groupOfRank.at(m_rank.at(members.constFirst()));
        // Group numbers are also row indexes in m_all, which was filled in group order. A group of
        // -1 has no row there, as with a parent shown without its children.
        if (group >= 0 && std::ranges::equal(membersOf(group), members))
            folded.appendBaseRow(group);
        else
            folded.appendRow(foldedGroup(spanOf(members)));
        members.clear();
    };
    qsizetype lastRank = -1;
    for (const qsizetype position : std::as_const(m_groups.m_order)) {
        if (!in.at(position) || (!parentIds.isEmpty() && isLeftOut(position, parentIds)))
            continue;
        if (m_rank.at(position) != lastRank) {
            // Closes the previous run before its successor starts; on the first pass there is
            // nothing to close.
            fold();
            lastRank = m_rank.at(position);
        }
        members << position;
    }
    // No change of rank follows the last run, so it is closed here.
    fold();
    return folded;
}

// Must compare keys as rankKeys() does, or the binary search would run over an order it does not
// agree with.
qsizetype TaskFolder::Groups::lowerBound(const QString &key, qsizetype position) const
{
    const auto at = std::lower_bound(m_order.cbegin(), m_order.cend(), position,
                                     [&](qsizetype entry, qsizetype wanted) {
                                         const int order = QString::compare(m_keys.at(entry), key);
                                         return order < 0 || (order == 0 && entry < wanted);
                                     });
    return at - m_order.cbegin();
}

QList<qsizetype> TaskFolder::Groups::positionsOf(const QString &key) const
{
    QList<qsizetype> positions;
    // Position -1 sorts before every real one, so the search lands on the first entry of the key,
    // or where it would be.
    for (qsizetype i = lowerBound(key, -1); i < m_order.size() && m_keys.at(m_order.at(i)) == key;
         ++i)
        positions << m_order.at(i);
    return positions;
}

void TaskFolder::Groups::append(const QString &key)
{
    const qsizetype position = m_keys.size();
    m_keys << key;
    // The new position is the highest, so it lands at the end of its key's run.
    m_order.insert(lowerBound(key, position), position);
}

void TaskFolder::Groups::rekey(qsizetype position, const QString &key)
{
    const qsizetype from = lowerBound(m_keys.at(position), position);
    Q_ASSERT(from < m_order.size() && m_order.at(from) == position);
    // The entry leaves the order while its old key is still in place: the search reads keys
    // through the order, and a changed key would leave it unsorted.
    m_order.removeAt(from);
    m_keys[position] = key;
    m_order.insert(lowerBound(key, position), position);
}
