/*
 * Drives the archive page inside a signed-in main window against a local service, and checks each
 * step on both sides: what the page and its model show, and which requests or stored tasks the
 * service ends up with. The helpers find widgets, wait for the confirmation dialog and filter the
 * recorded requests. Each test builds its own window and service, but the steps within a test
 * build on one another, so the expected row counts depend on their order. Screenshots are taken
 * along the way only when KELVRA_SCREENSHOT_DIR is set.
 */
#include "AppLanguage.h"
#include "ArchiveItemRow.h"
#include "ArchiveSelection.h"
#include "AwaitOutcome.h"
#include "MacSidebar.h"
#include "MacSidebarTabButton.h"
#include "Motion.h"
#include "PendingItemConfirmation.h"
#include "ProfilePage.h"
#include "ProfilePaneHoverRow.h"
#include "ProfilePaneIcon.h"
#include "ProfilePaneList.h"
#include "ProfilePaneMenuButton.h"
#include "ProfilePaneSourceRow.h"
#include "ProfileSelectAction.h"
#include "ProfileSourceRow.h"
#include "SampleArchive.h"
#include "ServiceState.h"
#include "SessionStore.h"
#include "SettledWindow.h"
#include "ShellTestSupport.h"
#include "SignedInMainWindow.h"
#include "TaskOperations.h"
#include "TaskReads.h"
#include "TodayView.h"
#include "TrashPage.h"
#include "TrashPageModel.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSettings>
#include <QtTest>

namespace {

// The wait for a settled widget is skipped together with the picture, so an ordinary run spends no
// time on it.
void saveSettledScreenshot(QWidget *widget, const QString &name)
{
    if (qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR"))
        return;
    waitUntilSettled(widget);
    saveScreenshot(widget, name);
}

// Compares method and path exactly and keeps the order of arrival. Callers check the size of the
// result to prove that an action was sent once and not repeated.
QList<RecordedRequest> requestsTo(const LocalService &service, const QByteArray &method,
                                  const QString &path)
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : service.requests()) {
        if (request.method == method && request.path == path)
            found << request;
    }
    return found;
}

// Looks the header up under its lower-case name and checks only the scheme, not which token was
// sent.
bool authorised(const RecordedRequest &request)
{
    return request.headers.value("authorization").startsWith("Bearer ");
}

// Null when the sidebar has no button for `tab`.
MacSidebarTabButton *sidebarButton(TodayView &view, AppTab tab)
{
    for (MacSidebarTabButton *button : view.findChild<MacSidebar *>()->buttons()) {
        if (button->item() == tab)
            return button;
    }
    return nullptr;
}

// Keeps the event loop running for up to 3 seconds, since the dialog may open some time after the
// click that asks for it. Null on time-out, which callers must check before reading the dialog's
// texts.
QMessageBox *waitForDialog(TrashPage *page)
{
    QMessageBox *dialog = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            dialog = qobject_cast<QMessageBox *>(page->confirmationDialog());
            return dialog != nullptr;
        },
        3000);
    return shown ? dialog : nullptr;
}

// Finds the confirming button by object name, so the same helper serves deleting, restoring and
// purging whatever the button says. False when the dialog has no such button.
bool accept(QMessageBox *dialog)
{
    for (QAbstractButton *button : dialog->buttons()) {
        if (button->objectName() == QLatin1String("confirmationAction")) {
            button->click();
            return true;
        }
    }
    return false;
}

// Runs a row's menu entry without opening a menu on screen. `owner` must outlive the trigger, so
// the action is run inside the loop and not returned to the caller. False when the row offers no
// entry with this title.
bool trigger(TrashPage *page, const QString &key, const QString &title)
{
    QObject owner;
    for (QAction *action : page->rowMenuActions(key, &owner)) {
        if (action->text() == title) {
            action->trigger();
            return true;
        }
    }
    return false;
}

// The rows carry their kind in the object name, for example archiveKind-已删除 for the deleted
// records.
ProfilePaneSourceRow *kindRow(TrashPage *page, const QString &kind)
{
    for (ProfilePaneSourceRow *row : page->kindRows()) {
        if (row->objectName() == QStringLiteral("archiveKind-") + kind)
            return row;
    }
    return nullptr;
}

} // namespace

class ArchiveEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    // Set once for all tests here, before any window exists.
    void initTestCase() { Motion::overrideReduceMotion(true); }

    // Follows one archive through four changes. The model's rows() goes from 7 to 8 when an
    // archived task is deleted, to 7 when a record is restored, to 6 when one is purged and to 4
    // when two are deleted together. Changing the seed or the order of steps shifts every later
    // count.
    void deleteRestorePurgeAndBatchThroughTheProfilePage()
    {
        // Has to come before the first QSettings below, so that the language is stored in the
        // test's own settings.
        useOwnSettings("tst_ArchiveEndToEnd");
        {
            // The inner scope destroys this object, which writes the value out before the window
            // is built.
            QSettings settings;
            storeAppLanguage(settings, AppLanguage::System);
        }
        SignedInMainWindow window;
        // Seeded before the window starts, so that the sample is there from its first load on,
        // with times taken from the service's own clock.
        SampleArchive::seed(window.service.state(), window.service.state().clock().now());
        QVERIFY(window.start(SampleOrganisation::superAdminId));
        LocalService &service = window.service;
        TodayView &view = *window.view;
        // Drops the requests of the sign-in and first load, so the later counts cover only what
        // the test itself does.
        service.clearRequests();

        // "我的" → "归档".
        QTest::mouseClick(sidebarButton(view, AppTab::Profile), Qt::LeftButton);
        auto *profile = qobject_cast<ProfilePage *>(view.currentPage());
        QVERIFY(profile);
        ProfileSourceRow *entry = nullptr;
        for (ProfileSourceRow *row : profile->entryRows()) {
            if (row->titleText() == QStringLiteral("归档"))
                entry = row;
        }
        QVERIFY(entry);
        QTest::mouseClick(entry, Qt::LeftButton);
        TrashPage *page = nullptr;
        // Opening the pane and loading its rows both take time, so one wait covers the two. `page`
        // is set from inside the condition and may still be null on a time-out; QVERIFY then
        // leaves the test before it is used.
        QVERIFY(waitUntil([&] {
            page = qobject_cast<TrashPage *>(profile->pane());
            return page && page->model()->rows().size() == 7;
        }));
        TrashPageModel &archive = *page->model();
        QVERIFY(authorised(requestsTo(service, "GET", "/app/trash").constLast()));
        QVERIFY(page->showsList());
        // The model can have its rows before the list has built the widgets, so the widget is
        // waited for separately.
        QTRY_VERIFY(page->list()->rowForKey("a-01"));
        saveSettledScreenshot(&view, QStringLiteral("e2e-archive"));

        // An archived task, deleted through its menu and the confirmation.
        QVERIFY(trigger(page, "a-03", QStringLiteral("删除")));
        QMessageBox *dialog = waitForDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->text(), QStringLiteral("删除这条任务？"));
        QCOMPARE(dialog->informativeText(), QStringLiteral("任务将移入「归档 → 已删除」。"));
        saveSettledScreenshot(&view, QStringLiteral("e2e-archive-confirm"));
        // Repeats the check of the variable because the two calls below bypass the helper that
        // makes it. A dialog that is a window of its own gets its own picture.
        if (!qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR") && dialog->isWindow()) {
            waitUntilSettled(dialog);
            saveScreenshot(dialog, QStringLiteral("e2e-archive-confirm-dialog"));
        }
        QVERIFY(accept(dialog));
        // The new record makes 8 rows. Waiting for the busy state to end as well keeps the next
        // step from starting while this one is still running.
        QTRY_VERIFY_WITH_TIMEOUT(archive.rows().size() == 8 && !archive.isBusy(), 20000);
        const QList<RecordedRequest> deleted
            = requestsTo(service, "POST", "/app/tasks/delete-completed");
        QCOMPARE(deleted.size(), 1);
        QVERIFY(authorised(deleted.first()));
        // Compares the whole body, so an extra field fails the test as much as a wrong id.
        QCOMPARE(QJsonDocument::fromJson(deleted.first().body).object(),
                 QJsonObject({{"taskIds", QJsonArray({"a-03"})}}));

        // A deleted task record restored with its row's button.
        QTest::mouseClick(kindRow(page, "已删除"), Qt::LeftButton);
        QCOMPARE(archive.kindFilter(), QStringLiteral("已删除"));
        QTRY_VERIFY(page->list()->rowForKey("a-07"));
        saveSettledScreenshot(&view, QStringLiteral("e2e-archive-deleted"));
        // The static casts are unchecked: they rely on the list wrapping each archive entry in a
        // hover row whose content is an ArchiveItemRow. A change to that nesting has to be
        // followed here.
        auto *row = static_cast<ProfilePaneHoverRow *>(page->list()->rowForKey("a-07"));
        auto *content = static_cast<ArchiveItemRow *>(row->content());
        QVERIFY(content->restoreButton()->isVisible());
        QTest::mouseClick(content->restoreButton(), Qt::LeftButton);
        dialog = waitForDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->text(), QStringLiteral("恢复这条记录？"));
        QVERIFY(accept(dialog));
        // Restoring takes the record out again, 8 back to 7.
        QTRY_VERIFY_WITH_TIMEOUT(!archive.isBusy() && archive.rows().size() == 7, 20000);
        const QList<RecordedRequest> restored
            = requestsTo(service, "POST", "/app/trash/a-07/restore");
        QCOMPARE(restored.size(), 1);
        QVERIFY(authorised(restored.first()));

        // One record purged through its menu.
        QVERIFY(trigger(page, "p-trash-1", QStringLiteral("彻底删除")));
        dialog = waitForDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->text(), QStringLiteral("彻底删除这条记录？"));
        QVERIFY(accept(dialog));
        QTRY_VERIFY_WITH_TIMEOUT(!archive.isBusy() && archive.rows().size() == 6, 20000);
        const QList<RecordedRequest> purged = requestsTo(service, "DELETE", "/app/trash/p-trash-1");
        QCOMPARE(purged.size(), 1);
        QVERIFY(authorised(purged.first()));

        // Two records deleted together from the select mode.
        QTest::mouseClick(page->selectIcon(), Qt::LeftButton);
        QVERIFY(archive.selection().isSelecting());
        for (const QString &key : {QStringLiteral("c-trash-1"), QStringLiteral("v-trash-1")}) {
            QTRY_VERIFY(page->list()->rowForKey(key));
            QTest::mouseClick(page->list()->rowForKey(key), Qt::LeftButton);
        }
        // Checked before the delete button is used, so a click that missed its row shows up here
        // and not as a wrong count later.
        QCOMPARE(archive.selection().selectedSelectableIds().size(), 2);
        // A click on a hidden or disabled widget does nothing, so the button has to be ready
        // first.
        QTRY_VERIFY(page->deleteAction()->isVisible() && page->deleteAction()->isEnabled());
        saveSettledScreenshot(&view, QStringLiteral("e2e-archive-select"));
        QTest::mouseClick(page->deleteAction(), Qt::LeftButton);
        dialog = waitForDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->text(), QStringLiteral("删除这 2 条记录？"));
        saveSettledScreenshot(&view, QStringLiteral("e2e-archive-batch-confirm"));
        QVERIFY(accept(dialog));
        // Both records must be gone, 6 to 4; a batch that stopped after one would stay at 5 and
        // time out.
        QTRY_VERIFY_WITH_TIMEOUT(!archive.isBusy() && archive.rows().size() == 4, 20000);
        for (const QString &key : {QStringLiteral("c-trash-1"), QStringLiteral("v-trash-1")}) {
            // The batch is expected as one DELETE for each record, not as a single joint request.
            const QList<RecordedRequest> sent = requestsTo(service, "DELETE", "/app/trash/" + key);
            QCOMPARE(sent.size(), 1);
            QVERIFY(authorised(sent.first()));
        }
        // Finishing the batch does not leave the select mode.
        QVERIFY(archive.selection().isSelecting());
        saveSettledScreenshot(&view, QStringLiteral("e2e-archive-after"));
    }

    // A task terminated in a run leaves the live list for the archive's terminated list, and
    // comes back from there into work.
    void aTerminatedTaskIsRestoredFromTheArchive()
    {
        useOwnSettings("tst_ArchiveEndToEnd");
        SignedInMainWindow window;
        QVERIFY(window.start(SampleOrganisation::superAdminId));
        SessionStore &store = *window.store;
        TodayView &view = *window.view;
        const QString id = QStringLiteral("t-06");
        // Reads the store afresh at each call, so the same lambda serves before the termination,
        // after it and after the restore. It hands back a copy, absent when the task is not in the
        // live list.
        const auto live = [&store, &id]() -> std::optional<TodayTask> {
            for (const TodayTask &task : store.remoteTasks()) {
                if (task.id() == id)
                    return task;
            }
            return std::nullopt;
        };
        const auto listed = [](const QList<TodayTask> &tasks, const QString &taskId) {
            return std::any_of(tasks.cbegin(), tasks.cend(),
                               [&](const TodayTask &task) { return task.id() == taskId; });
        };
        // Makes sure the sample starts with a running task; otherwise the later checks would prove
        // nothing.
        QVERIFY(live() && !live()->terminated());

        QTest::mouseClick(sidebarButton(view, AppTab::Profile), Qt::LeftButton);
        auto *profile = qobject_cast<ProfilePage *>(view.currentPage());
        QVERIFY(profile);
        for (ProfileSourceRow *row : profile->entryRows()) {
            if (row->titleText() == QStringLiteral("归档"))
                QTest::mouseClick(row, Qt::LeftButton);
        }
        TrashPage *page = nullptr;
        QVERIFY(waitUntil([&] { return (page = qobject_cast<TrashPage *>(profile->pane())); }));
        TrashPageModel &archive = *page->model();
        // The terminated list is opened before the task is terminated, so the pane has to pick up
        // the change while it is already showing.
        QTest::mouseClick(kindRow(page, "已终止"), Qt::LeftButton);
        QCOMPARE(archive.kindFilter(), QStringLiteral("已终止"));
        QVERIFY(!listed(archive.visibleTasks(), id));

        // Terminated through the store's operations and not through the page, as only the way back
        // is tested on the page.
        const auto terminated
            = awaitOutcome(store.tasks().terminateTask(id, QStringLiteral("客户暂停了拍摄")));
        QVERIFY(terminated.succeeded);
        QVERIFY(awaitOutcome(store.requestRefresh(true, true)).succeeded);
        // The service keeps it in its archive alone; the archive pane lists it.
        QVERIFY(window.service.state().task(id).isEmpty());
        QVERIFY(window.service.state().archivedTask(id).value("terminated").toBool());
        QVERIFY(!live());
        QVERIFY(!listed(store.taskReads().boardTasks(), id));
        QTRY_VERIFY(listed(archive.visibleTasks(), id));
        QTRY_VERIFY(page->list()->rowForKey(id));
        // The row's detail is the number of terminated tasks followed by 条, so one task reads 1条.
        QCOMPARE(kindRow(page, "已终止")->detail(),
                 QString::number(store.taskReads().terminatedArchiveTasks().size()) + "条");
        saveSettledScreenshot(&view, QStringLiteral("e2e-archive-terminated"));

        // Restored through the select mode's "恢复".
        QTest::mouseClick(page->selectIcon(), Qt::LeftButton);
        QVERIFY(archive.selection().isSelecting());
        QTest::mouseClick(page->list()->rowForKey(id), Qt::LeftButton);
        // Exactly this task is selected, so the dialog below has to speak of 1 task.
        QCOMPARE(archive.selection().selectedSelectableIds(), QStringList({id}));
        QTRY_VERIFY(page->restoreAction()->isVisible() && page->restoreAction()->isEnabled());
        QTest::mouseClick(page->restoreAction(), Qt::LeftButton);
        QMessageBox *dialog = waitForDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->text(), QStringLiteral("恢复这 1 条任务？"));
        QVERIFY(accept(dialog));
        QTRY_VERIFY_WITH_TIMEOUT(!archive.isBusy() && !listed(archive.visibleTasks(), id), 20000);
        // A terminated task is restored under /app/tasks, whereas the deleted record in the test
        // above goes through /app/trash.
        const QList<RecordedRequest> restored
            = requestsTo(window.service, "POST", "/app/tasks/" + id + "/restore");
        QCOMPARE(restored.size(), 1);
        QVERIFY(authorised(restored.first()));

        // Back in the live list and on the board, also after the next refresh.
        QVERIFY(awaitOutcome(store.requestRefresh(true, true)).succeeded);
        QVERIFY(live() && !live()->terminated());
        // One copy of the board: the begin and end of two copies would walk between two lists.
        const QList<TodayTask> board = store.taskReads().boardTasks();
        // The board may show the task as a row of its own or among the children of another row;
        // either counts.
        QVERIFY(listed(board, id) || std::any_of(board.cbegin(), board.cend(), [&](const TodayTask &row) {
                    return listed(row.children(), id);
                }));
        // The task must also have left the archive, in the store and in the service, or it would
        // exist twice.
        QVERIFY(!listed(store.taskReads().terminatedArchiveTasks(), id));
        QVERIFY(window.service.state().archivedTask(id).isEmpty());
        QVERIFY(!window.service.state().task(id).value("terminated").toBool());
        saveSettledScreenshot(&view, QStringLiteral("e2e-archive-terminated-restored"));
    }
};

// The moc file below is needed because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(ArchiveEndToEnd)
#include "tst_ArchiveEndToEnd.moc"
