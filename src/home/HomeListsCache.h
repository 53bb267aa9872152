#pragma once

#include "HomeLists.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QStringList>

class Clock;

// The home lists of one page, kept between renders: a render works out again only what depends
// on an input that changed. The cache keeps no copy of the task list (a kept copy would make the
// store copy the whole list when it changes one row): it follows the list by the splices the
// store logs, and works out again only the rows they bring, so a change to one task costs one
// row. A list without them (another revision, one made by hand) is worked out whole.
class HomeListsCache
{
public:
    explicit HomeListsCache(const Clock &clock);

    void update(const HomeListInputs &inputs);

    const HomeLists::TodoCounts &todoCounts() const { return m_counts; }
    // The positions in the last update's task list of the tasks the grid lists, in order.
    const QList<qsizetype> &listedRows() const { return m_listed; }
    // The revision of the last update's task list; 0 for one made by hand.
    quint64 revision() const { return m_revision; }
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
        // The task's id, kept for due rows: the listed ids are checked against it without
        // reading the tasks again.
        QString id;
        // Lowered texts the search looks in; filled while a search is on.
        QStringList searchTexts;
    };

    void updateTasks(const HomeListInputs &inputs, const QDate &day);
    // Replays the splices on the rows and works out the rows they bring from `tasks`, the list
    // they lead to; false when they do not fit the rows.
    bool takeSplices(const QList<ListEdits::Splice> &splices, const TaskRows &tasks);
    // Works out rows [from, to) of m_rows from `tasks`.
    void fillRows(const TaskRows &tasks, qsizetype from, qsizetype to);
    void fillRow(Row &row, const TodayTask &task, const HomeLists::Today &today) const;
    void updateProjectMatches(const TaskRows &tasks);
    void updateSearchMatches(const TaskRows &tasks, const QString &needle);
    void updateCards(const HomeListInputs &inputs, const HomeLists &lists, const QDate &day);

    const Clock &m_clock;
    QLocale m_locale;

    // One row per task of the last update's list, in its order.
    QList<Row> m_rows;
    quint64 m_revision = 0;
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
