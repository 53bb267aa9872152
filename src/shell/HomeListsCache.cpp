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
    if (locale != m_locale) {
        m_locale = locale;
        m_searchTexts.clear();
        m_searchMatchesValid = false;
        m_cardsValid = false;
    }
    if (!m_tasks.isSharedWith(inputs.todayTasks) || day != m_day || m_day.isNull())
        updateDueRows(inputs, day);

    const AccountProject *active = lists.activeHomeProject();
    m_activeProjectId = active ? active->id : QString();
    if (active
        && (!m_projectMatchesValid || m_projectId != active->id || m_projectName != active->name)) {
        m_projectId = active->id;
        m_projectName = active->name;
        updateProjectMatches();
    }

    const QString needle = inputs.searchText.trimmed().toLower();
    if (!needle.isEmpty() && (!m_searchMatchesValid || needle != m_needle))
        updateSearchMatches(needle);

    m_listed.clear();
    for (qsizetype i = 0; i < m_dueRows.size(); ++i) {
        const qsizetype row = m_dueRows.at(i);
        if (!HomeLists::matchesTaskFilter(m_tasks.at(row), inputs.taskFilter))
            continue;
        if (active && !m_projectMatches.at(i))
            continue;
        if (!needle.isEmpty() && !m_searchMatches.at(i))
            continue;
        m_listed << row;
    }

    m_titles = lists.projectFilterTitles();
    m_loading = lists.isHomeLoading();
    updateCards(inputs, lists, day);
}

void HomeListsCache::updateDueRows(const HomeListInputs &inputs, const QDate &day)
{
    m_tasks = inputs.todayTasks;
    m_day = day;
    m_counts = {};
    m_dueRows.clear();
    const HomeLists::Today today(m_clock);
    for (qsizetype row = 0; row < m_tasks.size(); ++row) {
        const TodayTask &task = m_tasks.at(row);
        HomeLists::countTodoItems(task, today, m_counts);
        if (HomeLists::hasWorkDueByToday(task, today))
            m_dueRows << row;
    }
    m_projectMatchesValid = false;
    m_searchTexts.clear();
    m_searchMatchesValid = false;
}

void HomeListsCache::updateProjectMatches()
{
    m_projectMatches.resize(m_dueRows.size());
    for (qsizetype i = 0; i < m_dueRows.size(); ++i)
        m_projectMatches[i]
            = m_tasks.at(m_dueRows.at(i)).anyWorkItemMatchesProject(m_projectId, m_projectName);
    m_projectMatchesValid = true;
}

void HomeListsCache::updateSearchMatches(const QString &needle)
{
    if (m_searchTexts.size() != m_dueRows.size()) {
        m_searchTexts.clear();
        m_searchTexts.reserve(m_dueRows.size());
        for (const qsizetype row : std::as_const(m_dueRows)) {
            QStringList texts = m_tasks.at(row).searchTexts();
            for (QString &text : texts)
                text = text.toLower();
            m_searchTexts << texts;
        }
    }
    // A needle that holds the last one can only match where the last one did.
    const bool narrowing = m_searchMatchesValid && needle.contains(m_needle);
    m_searchMatches.resize(m_dueRows.size());
    for (qsizetype i = 0; i < m_dueRows.size(); ++i) {
        if (narrowing && !m_searchMatches.at(i))
            continue;
        const QStringList &texts = m_searchTexts.at(i);
        m_searchMatches[i] = std::any_of(texts.cbegin(), texts.cend(), [&](const QString &text) {
            return text.contains(needle);
        });
    }
    m_needle = needle;
    m_searchMatchesValid = true;
}

void HomeListsCache::updateCards(const HomeListInputs &inputs, const HomeLists &lists,
                                 const QDate &day)
{
    const QString chip = HomeLists::settledProjectFilter(inputs.projectFilter, m_titles);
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
