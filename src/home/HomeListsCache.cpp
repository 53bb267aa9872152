/*
 * Keeps the home page's derived data between updates and recomputes only what a change touches.
 * Each task has a row at the same index, holding its counts, due flag, project match and lowered
 * search texts. update first brings the rows in line with the task list, by splices where
 * possible, then refreshes project and search matches, and last picks the listed rows and the
 * cards. Validity flags tell which row fields can be trusted, and m_counts must stay the sum of
 * all rows' counts.
 */
#include "HomeListsCache.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "ShanghaiCalendar.h"

#include <algorithm>

namespace {

// Equal when shared; otherwise compared by value, and the cache then takes the new copy so
// that the next comparison is by sharing again.
template<typename Container> bool adoptIfEqual(Container &kept, const Container &incoming)
{
    if (kept.isSharedWith(incoming))
        return true;
    if (kept != incoming)
        return false;
    kept = incoming;
    return true;
}

void addCounts(HomeLists::TodoCounts &total, const HomeLists::TodoCounts &part, int sign)
{
    total.todo += sign * part.todo;
    total.dueToday += sign * part.dueToday;
    total.overdue += sign * part.overdue;
}

// The needle is lowered as well, and anyHolds compares case-sensitively, so both sides must keep
// the same lowering.
QStringList loweredSearchTexts(const TodayTask &task)
{
    QStringList texts = task.searchTexts();
    for (QString &text : texts)
        text = text.toLower();
    return texts;
}

bool sameText(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool anyHolds(const QStringList &texts, const QString &needle)
{
    return std::any_of(texts.cbegin(), texts.cend(),
                       [&](const QString &text) { return text.contains(needle); });
}

} // namespace

HomeListsCache::HomeListsCache(const Clock &clock)
    : m_clock(clock)
{ }

void HomeListsCache::update(const HomeListInputs &inputs)
{
    const HomeLists lists(inputs, m_clock);
    // Due windows and card figures follow the Shanghai day; texts follow the interface language.
    const QDate day = ShanghaiCalendar::localDate(m_clock.now());
    const QLocale locale = currentAppLocale();
    // This precedes updateTasks because fillRow reads the flags: rows filled after a language
    // change must not be matched against the old state.
    if (locale != m_locale) {
        m_locale = locale;
        m_searchTextsValid = false;
        m_searchMatchesValid = false;
        m_cardsValid = false;
    }
    updateTasks(inputs, day);
    const TaskRows &tasks = inputs.todayTasks;

    const AccountProject *active = lists.activeHomeProject();
    m_activeProjectId = active ? active->id : QString();
    // Without an active project the old matches stay, and rows filled meanwhile are matched to the
    // same project, so choosing it again costs nothing. The name is compared too, as matching uses
    // it.
    if (active
        && (!m_projectMatchesValid || m_projectId != active->id || m_projectName != active->name)) {
        m_projectId = active->id;
        m_projectName = active->name;
        updateProjectMatches(tasks);
    }

    const QString needle = inputs.searchText.trimmed().toLower();
    if (!needle.isEmpty() && (!m_searchMatchesValid || needle != m_needle))
        updateSearchMatches(tasks, needle);

    const bool allPhases = inputs.taskFilter == HomeLists::allFilter;
    m_listed.clear();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows.at(i);
        // The due flag is tested first: fillRow leaves the id and both matches unset in a row that
        // is not due.
        if (!row.due || (active && !row.projectMatch) || (!needle.isEmpty() && !row.searchMatch))
            continue;
        if (!allPhases && !HomeLists::matchesTaskFilter(tasks.at(i), inputs.taskFilter))
            continue;
        m_listed << i;
    }
    // The kept ids stay while every listed row holds the same; most often they are the very
    // texts, and the check reads only the rows.
    bool sameIds = m_listed.size() == m_listedIds.size();
    for (qsizetype k = 0; sameIds && k < m_listed.size(); ++k)
        sameIds = sameText(m_rows.at(m_listed.at(k)).id, m_listedIds.at(k));
    if (!sameIds) {
        QStringList ids;
        ids.reserve(m_listed.size());
        for (const qsizetype row : std::as_const(m_listed))
            ids << m_rows.at(row).id;
        m_listedIds = ids;
    }

    m_titles = lists.projectFilterTitles();
    m_loading = lists.isHomeLoading();
    updateCards(inputs, lists, day);
}

void HomeListsCache::updateTasks(const HomeListInputs &inputs, const QDate &day)
{
    const TaskRows &incoming = inputs.todayTasks;
    std::optional<QList<ListEdits::Splice>> splices;
    // Splices help only within the same day, since untouched rows keep due flags worked out from
    // that day's bounds. On the first update m_day is null and all rows are built.
    if (!m_day.isNull() && day == m_day)
        splices = inputs.todayEdits.since(m_revision);
    m_revision = inputs.todayEdits.revision();
    if (splices && takeSplices(*splices, incoming))
        return;
    // A new day moved every due window, or the list is not known to come from the kept rows:
    // all rows again.
    m_day = day;
    m_counts = {};
    m_rows = QList<Row>(incoming.size());
    fillRows(incoming, 0, incoming.size());
}

// Replays the edits on the kept rows, then fills only the rows they brought. A false result may
// leave rows and counts half changed, so the caller must rebuild both, as updateTasks does.
bool HomeListsCache::takeSplices(const QList<ListEdits::Splice> &splices, const TaskRows &tasks)
{
    // The rows brought by the splices so far, moved along by the later ones.
    QList<qsizetype> brought;
    for (const ListEdits::Splice &splice : splices) {
        const qsizetype from = splice.position;
        const qsizetype end = from + splice.removed;
        // Positions refer to the rows as the earlier splices left them, so the range is checked
        // against the current size each time.
        if (from < 0 || splice.removed < 0 || splice.inserted < 0 || end > m_rows.size())
            return false;
        // A row brought earlier and removed again must leave the list, or its old index would be
        // filled and counted for another task.
        brought.removeIf([&](qsizetype row) { return row >= from && row < end; });
        // Rows behind the splice shift by the difference: with position 1, 1 removed and 2
        // inserted, `end` is 2 and a brought row at 3 moves to 4.
        for (qsizetype &row : brought) {
            if (row >= end)
                row += splice.inserted - splice.removed;
        }
        // Rows not yet worked out count nothing, so taking their counts off is harmless.
        for (qsizetype i = from; i < end; ++i)
            addCounts(m_counts, m_rows.at(i).counts, -1);
        if (splice.removed == splice.inserted) {
            for (qsizetype i = from; i < end; ++i)
                m_rows[i] = Row();
        } else {
            m_rows.remove(from, splice.removed);
            m_rows.insert(from, splice.inserted, Row());
        }
        for (qsizetype i = from; i < from + splice.inserted; ++i)
            brought << i;
    }
    // Rows and tasks are paired by index alone, so unequal sizes would read past the end or join a
    // row to the wrong task.
    if (m_rows.size() != tasks.size())
        return false;
    const HomeLists::Today today(m_clock);
    // Filling waits until all splices are applied, because only the final positions match `tasks`.
    for (const qsizetype i : std::as_const(brought)) {
        Row &row = m_rows[i];
        fillRow(row, tasks.at(i), today);
        addCounts(m_counts, row.counts, 1);
    }
    return true;
}

void HomeListsCache::fillRows(const TaskRows &tasks, qsizetype from, qsizetype to)
{
    if (from >= to)
        return;
    const HomeLists::Today today(m_clock);
    for (qsizetype i = from; i < to; ++i) {
        Row &row = m_rows[i];
        fillRow(row, tasks.at(i), today);
        addCounts(m_counts, row.counts, 1);
    }
}

void HomeListsCache::fillRow(Row &row, const TodayTask &task, const HomeLists::Today &today) const
{
    row = Row();
    HomeLists::countTodoItems(task, today, row.counts);
    row.due = HomeLists::hasWorkDueByToday(task, today);
    // A row that is not due has zero counts as well, since any to-do item makes its task due.
    // Nothing else in it is read, so the costlier matching is skipped.
    if (!row.due)
        return;
    row.id = task.id();
    // Matches for the project and the needle now in effect, so that the other rows stay valid.
    if (m_projectMatchesValid)
        row.projectMatch = task.anyWorkItemMatchesProject(m_projectId, m_projectName);
    if (m_searchTextsValid) {
        row.searchTexts = loweredSearchTexts(task);
        if (m_searchMatchesValid)
            row.searchMatch = anyHolds(row.searchTexts, m_needle);
    }
}

void HomeListsCache::updateProjectMatches(const TaskRows &tasks)
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        row.projectMatch
            = row.due && tasks.at(i).anyWorkItemMatchesProject(m_projectId, m_projectName);
    }
    m_projectMatchesValid = true;
}

void HomeListsCache::updateSearchMatches(const TaskRows &tasks, const QString &needle)
{
    // Lowered texts are made at the first search and then kept; until then fillRow skips them too,
    // so a page never searched does not pay for them.
    if (!m_searchTextsValid) {
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            Row &row = m_rows[i];
            row.searchTexts = row.due ? loweredSearchTexts(tasks.at(i)) : QStringList();
        }
        m_searchTextsValid = true;
        m_searchMatchesValid = false;
    }
    // A needle that holds the last one can only match where the last one did.
    const bool narrowing = m_searchMatchesValid && needle.contains(m_needle);
    // Going from "ab" to "abc" retests only rows that matched "ab"; going from "ab" to "b" retests
    // every due row, as new ones may match.
    for (Row &row : m_rows) {
        if (!row.due || (narrowing && !row.searchMatch))
            continue;
        row.searchMatch = anyHolds(row.searchTexts, needle);
    }
    m_needle = needle;
    m_searchMatchesValid = true;
}

void HomeListsCache::updateCards(const HomeListInputs &inputs, const HomeLists &lists,
                                 const QDate &day)
{
    const QString chip = HomeLists::settledProjectFilter(inputs.projectFilter, m_titles);
    // The day is part of the key because card figures depend on the clock. The settled filter is
    // compared, not the raw one, so a chosen title that disappears also rebuilds the cards.
    if (m_cardsValid && day == m_cardDay && chip == m_cardChip
        && adoptIfEqual(m_cardProjects, inputs.homeProjects)
        && adoptIfEqual(m_cardCounts, inputs.homeTodoCounts))
        return;
    m_cardProjects = inputs.homeProjects;
    m_cardCounts = inputs.homeTodoCounts;
    m_cardChip = chip;
    m_cardDay = day;
    m_cards = lists.homeProjectCards();
    m_cardsValid = true;
}
