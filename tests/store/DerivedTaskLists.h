#pragma once

#include "AccountProject.h"
#include "FinanceReceipt.h"
#include "AppLanguage.h"
#include "Clock.h"
#include "SessionStore.h"
#include "ShanghaiCalendar.h"
#include "TaskCaches.h"
#include "TaskIdIndex.h"
#include "TaskReads.h"
#include "TodayTask.h"

#include <QtTest>

namespace StoreTest {

// Receipts take a new id at every conversion: two stores never agree on those.
inline QList<AccountProject> comparable(QList<AccountProject> projects)
{
    for (AccountProject &project : projects) {
        for (FinanceReceipt &receipt : project.receipts)
            receipt.id = QUuid();
    }
    return projects;
}

// Every list a store derives from its tasks, and its lookups by id, read as `expected`'s.
// Without `withProjects` the project lists are left out: a run decorates them over the tasks, a
// change of one task does not. Callers check QTest::currentTestFailed() after it.
inline void compareDerivedLists(const SessionStore &actual, const SessionStore &expected,
                                bool withProjects = true)
{
    const TaskReads &got = actual.taskReads();
    const TaskReads &want = expected.taskReads();
    QCOMPARE(actual.remoteTasks(), expected.remoteTasks());
    if (withProjects)
        QCOMPARE(comparable(actual.remoteProjects()), comparable(expected.remoteProjects()));
    QCOMPARE(got.foldedTasks(), want.foldedTasks());
    QCOMPARE(got.ownTasks().toList(), want.ownTasks().toList());
    QCOMPARE(got.browseableTasks().toList(), want.browseableTasks().toList());
    QCOMPARE(got.todayTasks().toList(), want.todayTasks().toList());
    if (withProjects)
        QCOMPARE(comparable(got.homeProjects()), comparable(want.homeProjects()));
    QCOMPARE(got.homeTodoCounts(), want.homeTodoCounts());
    QCOMPARE(got.completedArchiveTasks(), want.completedArchiveTasks());
    QCOMPARE(got.terminatedArchiveTasks(), want.terminatedArchiveTasks());
    QCOMPARE(got.foldedById().size(), want.foldedById().size());
    QCOMPARE(got.remoteById().size(), want.remoteById().size());
    for (const TodayTask &row : want.foldedTasks())
        QCOMPARE(got.foldedTaskById(row.id()), want.foldedTaskById(row.id()));
    for (const TodayTask &row : want.ownTasks())
        QCOMPARE(got.foldedTaskById(row.id()), want.foldedTaskById(row.id()));
    for (const TodayTask &task : expected.remoteTasks())
        QCOMPARE(got.remoteTaskById(task.id()), want.remoteTaskById(task.id()));
    // The index reads the store's own list, not a copy of it: a copy would hold the tasks as
    // they were when it was made. A later task of the same id is the one found.
    QHash<QString, qsizetype> lastOfId;
    for (qsizetype i = 0; i < actual.remoteTasks().size(); ++i)
        lastOfId.insert(actual.remoteTasks().at(i).id(), i);
    for (auto it = lastOfId.cbegin(); it != lastOfId.cend(); ++it)
        QCOMPARE(got.remoteById().find(it.key()), &actual.remoteTasks().at(it.value()));
}

// The home lists the store holds are those its tasks, own rows, projects, people, account and
// day make now, however they were made (beside the GUI thread or on it). Callers check
// QTest::currentTestFailed() after it.
inline void compareHomeListsWithTheirInputs(const SessionStore &store, const Clock &clock)
{
    const QLocale locale = currentAppLocale();
    const TaskCaches::HomeLists expected = TaskCaches::buildHomeLists(
        TaskCaches::HomeListInputs {store.remoteTasks(), store.taskReads().ownTasks(),
                                    store.remoteProjects(), store.catalogProjects(),
                                    store.directoryProfiles(), store.account(),
                                    ShanghaiCalendar::dayKey(clock.now()), locale.name()},
        clock, locale);
    QCOMPARE(comparable(store.taskReads().homeProjects()), comparable(expected.projects));
    QCOMPARE(store.taskReads().todayTasks().toList(), expected.today.toList());
    QCOMPARE(store.taskReads().homeTodoCounts(), expected.todoCounts);
}

} // namespace StoreTest
