#pragma once

#include "HomeLists.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QStringList>

class Clock;

// The home lists of one page, kept between renders: a render works out again only what depends
// on an input that changed. A new task list from the store is set against the kept one: only
// the rows between the first and the last that differ are worked out again, so a change to one
// task costs one row. The cache keeps a copy of the list, so the store cannot change its data
// in between.
class HomeListsCache
{
public:
    explicit HomeListsCache(const Clock &clock);

    void update(const HomeListInputs &inputs);

    const HomeLists::TodoCounts &todoCounts() const { return m_counts; }
    // The store's tasks as of the last update, and the indexes of those the grid lists, in order.
    const QList<TodayTask> &tasks() const { return m_tasks; }
    const QList<qsizetype> &listedRows() const { return m_listed; }
    // The ids of the listed tasks, in order; the same shared list while they stay the same.
    const QStringList &listedIds() const { return m_listedIds; }
    const QList<ProjectCard> &projectCards() const { return m_cards; }
    const QStringList &projectFilterTitles() const { return m_titles; }
    const QString &activeHomeProjectId() const { return m_activeProjectId; }
    bool isHomeLoading() const { return m_loading; }

private:
    // What one task contributes to the lists, worked out once per task value.
    struct Row
    {
        HomeLists::TodoCounts counts;
        bool due = false;
        bool projectMatch = false;
        bool searchMatch = false;
        // Lowered texts the search looks in; filled while a search is on.
        QStringList searchTexts;
    };

    void updateTasks(const HomeListInputs &inputs, const QDate &day);
    // Works out rows [from, to) of m_rows from m_tasks.
    void fillRows(qsizetype from, qsizetype to);
    void fillRow(Row &row, const TodayTask &task, const HomeLists::Today &today) const;
    void updateProjectMatches();
    void updateSearchMatches(const QString &needle);
    void updateCards(const HomeListInputs &inputs, const HomeLists &lists, const QDate &day);

    const Clock &m_clock;
    QLocale m_locale;

    QList<TodayTask> m_tasks;
    QList<Row> m_rows;
    QDate m_day;
    HomeLists::TodoCounts m_counts;

    // Whether the rows' project matches hold for this project.
    bool m_projectMatchesValid = false;
    QString m_projectId;
    QString m_projectName;

    // Whether the rows' search texts are filled, and their matches hold for m_needle.
    bool m_searchTextsValid = false;
    bool m_searchMatchesValid = false;
    QString m_needle;

    QList<qsizetype> m_listed;
    QStringList m_listedIds;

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
