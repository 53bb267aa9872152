#pragma once

#include "HomeLists.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QStringList>

class Clock;

// The home lists of one page, kept between renders: a render works out again only what depends
// on an input that changed. The store's lists count as unchanged while the cache still shares
// their data; it keeps a copy, so a change in the store cannot reuse that data in between.
class HomeListsCache
{
public:
    explicit HomeListsCache(const Clock &clock);

    void update(const HomeListInputs &inputs);

    const HomeLists::TodoCounts &todoCounts() const { return m_counts; }
    // The store's tasks as of the last update, and the indexes of those the grid lists, in order.
    const QList<TodayTask> &tasks() const { return m_tasks; }
    const QList<qsizetype> &listedRows() const { return m_listed; }
    const QList<ProjectCard> &projectCards() const { return m_cards; }
    const QStringList &projectFilterTitles() const { return m_titles; }
    const QString &activeHomeProjectId() const { return m_activeProjectId; }
    bool isHomeLoading() const { return m_loading; }

private:
    void updateDueRows(const HomeListInputs &inputs, const QDate &day);
    void updateProjectMatches();
    void updateSearchMatches(const QString &needle);
    void updateCards(const HomeListInputs &inputs, const HomeLists &lists, const QDate &day);

    const Clock &m_clock;
    QLocale m_locale;

    // Tasks with work due by today: worked out once per task list and day.
    QList<TodayTask> m_tasks;
    QDate m_day;
    HomeLists::TodoCounts m_counts;
    QList<qsizetype> m_dueRows;

    // Per due row: whether it belongs to the selected home project.
    bool m_projectMatchesValid = false;
    QString m_projectId;
    QString m_projectName;
    QList<bool> m_projectMatches;

    // Per due row: the lowered texts the search looks in, and whether they hold the needle.
    QList<QStringList> m_searchTexts;
    bool m_searchMatchesValid = false;
    QString m_needle;
    QList<bool> m_searchMatches;

    QString m_taskFilter;
    QList<qsizetype> m_listed;

    QList<AccountProject> m_cardProjects;
    QHash<QString, qint64> m_cardCounts;
    QString m_cardChip;
    QDate m_cardDay;
    bool m_cardsValid = false;
    QList<ProjectCard> m_cards;

    QStringList m_titles;
    QString m_activeProjectId;
    bool m_loading = false;
};
