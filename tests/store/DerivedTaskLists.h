#pragma once

#include "AccountProject.h"
#include "FinanceReceipt.h"
#include "SessionStore.h"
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
// Callers check QTest::currentTestFailed() after it.
inline void compareDerivedLists(const SessionStore &actual, const SessionStore &expected)
{
    const TaskReads &got = actual.taskReads();
    const TaskReads &want = expected.taskReads();
    QCOMPARE(actual.remoteTasks(), expected.remoteTasks());
    QCOMPARE(comparable(actual.remoteProjects()), comparable(expected.remoteProjects()));
    QCOMPARE(got.foldedTasks(), want.foldedTasks());
    QCOMPARE(got.ownTasks().toList(), want.ownTasks().toList());
    QCOMPARE(got.browseableTasks().toList(), want.browseableTasks().toList());
    QCOMPARE(got.todayTasks().toList(), want.todayTasks().toList());
    QCOMPARE(comparable(got.homeProjects()), comparable(want.homeProjects()));
    QCOMPARE(got.homeTodoCounts(), want.homeTodoCounts());
    QCOMPARE(got.completedArchiveTasks(), want.completedArchiveTasks());
    QCOMPARE(got.terminatedArchiveTasks(), want.terminatedArchiveTasks());
    QCOMPARE(got.foldedById().size(), want.foldedById().size());
    QCOMPARE(got.remoteById().size(), want.remoteById().size());
    for (const TodayTask &row : want.foldedTasks())
        QCOMPARE(got.foldedTaskById(row.id), want.foldedTaskById(row.id));
    for (const TodayTask &row : want.ownTasks())
        QCOMPARE(got.foldedTaskById(row.id), want.foldedTaskById(row.id));
    for (const TodayTask &task : expected.remoteTasks())
        QCOMPARE(got.remoteTaskById(task.id), want.remoteTaskById(task.id));
}

} // namespace StoreTest
