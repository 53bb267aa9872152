/*
 * Walks through the task centre in one long test: narrows the board by day and stage, restores it,
 * fills the new-task sheet with three script rows, submits it and looks for the new work on the
 * board. SignedInMainWindow supplies the service, store, model and view, and the steps build on
 * the state left by the ones before, so their order matters. The sheet's form is copied just
 * before submission and gives the values expected in the requests. The service holds the first
 * write back, so the sheet can be examined while it is busy; once released, the creation and the
 * follow-up writes are checked in order.
 */
#include "CalendarDayCell.h"
#include "Clock.h"
#include "CreateSubtaskRow.h"
#include "CreateTaskModel.h"
#include "CreateTaskSheet.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraLineField.h"
#include "KelvraMenuRow.h"
#include "MacFilterTab.h"
#include "MacOverlayHost.h"
#include "MacSegmentedControl.h"
#include "MacSidebar.h"
#include "MacSidebarTabButton.h"
#include "MainWindowModel.h"
#include "Motion.h"
#include "SectionHeading.h"
#include "SettledWindow.h"
#include "SheetStack.h"
#include "ShellTestSupport.h"
#include "SignedInMainWindow.h"
#include "SoftTimeCapsule.h"
#include "StoreTimings.h"
#include "TaskPage.h"
#include "TaskPageModel.h"
#include "TaskSheets.h"
#include "TodayView.h"
#include "WeekDateStrip.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Sends no key events, so the text arrives in one piece and key handlers are not exercised.
void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

// Clicks the row of the open popover whose title holds the text.
bool pickInPopover(CreateTaskSheet &sheet, const QString &text)
{
    // The popover may appear some time after the click that asks for it. False covers both no
    // popover within 3 seconds and no matching row, so callers put the call in QVERIFY.
    if (!QTest::qWaitFor([&] { return sheet.popover() && sheet.popover()->isVisible(); }, 3000)) {
        return false;
    }
    for (KelvraMenuRow *row : sheet.popover()->findChildren<KelvraMenuRow *>()) {
        // The first row that contains the text wins, so the text should occur in one title only.
        if (row->title().contains(text)) {
            QTest::mouseClick(row, Qt::LeftButton);
            // Leaves at once, as the click may close the popover and take the remaining rows with
            // it.
            return true;
        }
    }
    return false;
}

// A picture for a person to look at, once nested layouts have taken the last changes.
void saveSettledScreenshot(QWidget *widget, const QString &name)
{
    if (qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR"))
        return;
    waitUntilSettled(widget);
    saveScreenshot(widget, name);
}

QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

class TaskCentreEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Motion::overrideReduceMotion(true); }

    void narrowTheBoardThenCreateAScriptTask()
    {
        useOwnSettings("tst_TaskCentreEndToEnd");
        const QString member = SampleOrganisation::superAdminId;
        SignedInMainWindow window;
        QVERIFY(window.start(member));
        // Bound after start(), since model and view are dereferenced here. They are aliases into
        // window, which stays alive to the end of the test.
        LocalService &service = window.service;
        const std::unique_ptr<SessionStore> &store = window.store;
        MainWindowModel &model = *window.model;
        TodayView &view = *window.view;

        // The store loads the people directory in its first collaboration poll, one poll
        // interval after sign-in; the person pickers list nobody before that.
        QVERIFY(waitUntil([&] { return !store->directoryPeople().isEmpty(); },
                          StoreTimings::pollIntervalMilliseconds + 10000));

        // 任务 in the sidebar.
        QVERIFY(window.openTab(AppTab::Tasks));
        auto *page = qobject_cast<TaskPage *>(view.currentPage());
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return !page->boardIds().isEmpty(); }));
        // Kept as the reference: after both filters are taken off, the board must equal this list,
        // order included.
        const QStringList everything = page->boardIds();

        // A day with work on it, then a stage: the board narrows.
        CalendarDayCell *busy = nullptr;
        for (CalendarDayCell *cell : page->strip()->findChildren<CalendarDayCell *>()) {
            // Hidden cells are passed over, as the click has to land on a cell that is showing.
            if (cell->count() > 0 && cell->isVisible()) {
                busy = cell;
                break;
            }
        }
        QVERIFY(busy);
        QTest::mouseClick(busy, Qt::LeftButton);
        const QStringList dayBoard = page->boardIds();
        // Not strictly smaller, since all the work may lie on that one day; the stage may even
        // leave the board empty.
        QVERIFY(!dayBoard.isEmpty() && dayBoard.size() <= everything.size());
        MacFilterTab *stage = nullptr;
        for (MacFilterTab *tab : page->stageChips()->tabs()) {
            if (tab->text() == QStringLiteral("剪辑"))
                stage = tab;
        }
        QTest::mouseClick(stage, Qt::LeftButton);
        QVERIFY(page->boardIds().size() <= dayBoard.size());
        saveSettledScreenshot(&view, QStringLiteral("e2e-task-page-narrowed"));
        // A second click on the same day takes that filter off, and the first stage chip lifts the
        // other one.
        QTest::mouseClick(busy, Qt::LeftButton);
        QTest::mouseClick(page->stageChips()->tabs().first(), Qt::LeftButton);
        QCOMPARE(page->boardIds(), everything);

        // The new-task sheet, clicked through.
        QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("taskPageNewTask")),
                          Qt::LeftButton);
        MacOverlayHost *host = nullptr;
        QVERIFY(waitUntil([&] {
            host = view.sheetHost(TaskSheets::createTaskKind);
            return host && host->isVisible();
        }));
        auto *sheet = qobject_cast<CreateTaskSheet *>(host->content());
        QVERIFY(sheet);
        QTest::mouseClick(sheet->findChild<QWidget *>(QStringLiteral("createTaskKind-script")),
                          Qt::LeftButton);
        QTest::mouseClick(sheet->findChild<QWidget *>(QStringLiteral("createTaskProject")),
                          Qt::LeftButton);
        const QList<AccountProject> choices = store->taskProjectChoices();
        // The name comes from the store's own choices, so no project is fixed here; at least one
        // must be selectable, as first() needs a list that is not empty.
        const QString projectName = CreateTaskForm::selectableAccounts(choices).first().name;
        QVERIFY(pickInPopover(*sheet, projectName));
        QTest::mouseClick(sheet->findChild<QWidget *>(QStringLiteral("createTaskDeadline")),
                          Qt::LeftButton);
        QVERIFY(waitUntil([&] { return sheet->popover() != nullptr; }));
        // No time is picked by hand: the popover is opened and closed, and the resulting deadline
        // is read from the form further down.
        sheet->popover()->close();
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(sheet->findChild<QWidget *>(QStringLiteral("createTaskAddSubtask")),
                              Qt::LeftButton);
        // The sheet starts with one row, and two clicks make it three.
        QCOMPARE(sheet->rows().size(), 3);
        // The blanks around the first title are deliberate test data: the request must carry it
        // without them.
        const QStringList titles {" 开场 ", "中段", "结尾"};
        for (int i = 0; i < 3; ++i)
            typeInto(sheet->rows().at(i)->titleField(), titles.at(i));
        for (const char *name : {"createTaskSplitWriters", "createTaskSplitTimes"}) {
            auto *split = sheet->findChild<MacSegmentedControl *>(QLatin1String(name));
            // Segments count from 0, so this clicks the second one, which gives each row its own
            // person and its own time.
            QTest::mouseClick(split, Qt::LeftButton, {}, split->segmentRect(1).center());
        }
        // The first and third rows share a person and the second has another. The creation carries
        // the first row's person, so one row needs a person write afterwards.
        const QStringList people {QStringLiteral("陈思雨"), QStringLiteral("刘佳"),
                                  QStringLiteral("陈思雨")};
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(sheet->rows().at(i)->personButton(), Qt::LeftButton);
            QVERIFY(pickInPopover(*sheet, people.at(i)));
        }
        // Times split: each row keeps the shared deadline; the second row gets its own.
        QTest::mouseClick(sheet->rows().at(1)->deadlineButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return sheet->popover() != nullptr; }));
        sheet->popover()->close();
        typeInto(sheet->findChild<QWidget *>(QStringLiteral("createTaskScriptLink")),
                 QStringLiteral("docs.example.com/s/9"));
        for (CreateSubtaskRow *row : sheet->rows()) {
            auto *capsule = row->deadlineButton()->findChild<SoftTimeCapsule *>();
            // Waits for the layout to give each time capsule the width it asks for, so the picture
            // does not show it squeezed.
            QTRY_VERIFY(capsule->width() >= capsule->sizeHint().width());
        }
        saveSettledScreenshot(&view, QStringLiteral("e2e-create-task-filled"));
        // A copy taken before submission, so the expected values do not depend on what happens to
        // the sheet afterwards.
        const CreateTaskForm form = sheet->model()->form();
        QVERIFY2(!sheet->model()->validationMessage(),
                 qPrintable(sheet->model()->validationMessage().value_or("")));

        // From here on the log holds the creation and what follows it.
        service.clearRequests();
        // While the write is under way the button is disabled; the focus the click gave it goes
        // nowhere rather than into a row, whose text would then be selected for the next
        // keystroke to replace.
        service.addFault({.path = "/app/tasks", .method = "POST", .kind = LocalFault::Kind::Hold});
        view.window()->activateWindow();
        // QApplication::focusWidget() is null while the application has no active window, so the
        // focus checks below would prove nothing without this.
        QVERIFY(QTest::qWaitForWindowActive(view.window()));
        auto *link = sheet->findChild<QWidget *>(QStringLiteral("createTaskScriptLink"));
        link->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), link);
        auto *submit = sheet->findChild<QWidget *>(QStringLiteral("createTaskSubmit"));
        QTest::mouseClick(submit, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !submit->isEnabled(); }));
        // No focus at all passes too, because qobject_cast gives null for null; what must not
        // happen is a line edit taking it over.
        QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        for (const QLineEdit *field : sheet->findChildren<QLineEdit *>())
            QVERIFY2(!field->hasSelectedText(), qPrintable(field->text()));
        // The button can be disabled before the request reaches the service, so the release is
        // tried until there is something to release.
        QVERIFY(waitUntil([&] { return service.releaseHeld(); }));
        // The follow-up writes are read from the log right after this, so the model must stay in
        // its creating state until they are done.
        QVERIFY(waitUntil([&] { return !model.isCreatingTask(); }, 20000));

        QList<RecordedRequest> writes;
        for (const RecordedRequest &request : service.requests()) {
            if (request.method == "POST" || request.method == "PATCH")
                writes << request;
        }
        QVERIFY(!writes.isEmpty());
        QCOMPARE(writes.first().method, QByteArray("POST"));
        QCOMPARE(writes.first().path, QStringLiteral("/app/tasks"));
        const QJsonObject created = bodyOf(writes.first());
        QCOMPARE(created.value("titles").toVariant().toStringList(),
                 (QStringList {"开场", "中段", "结尾"}));
        QCOMPARE(created.value("kind").toString(), QStringLiteral("脚本"));
        // Milliseconds since the epoch, from the first row: the creation takes its time and person
        // from there.
        QCOMPARE(created.value("dueAt").toInteger(),
                 form.subtasks.first().due->toMSecsSinceEpoch());
        QCOMPARE(created.value("scriptUrl").toString(),
                 QStringLiteral("https://docs.example.com/s/9"));
        QCOMPARE(created.value("assigneeId").toString(), *form.subtasks.first().assignee->id);
        // Then the rows' own writes, in row order, each against the version it knows.
        QStringList order;
        // Starts at 1, as entry 0 is the creation checked above.
        for (qsizetype i = 1; i < writes.size(); ++i) {
            QCOMPARE(writes.at(i).method, QByteArray("PATCH"));
            const QJsonObject body = bodyOf(writes.at(i));
            QVERIFY(body.contains("expectedVersion"));
            // A write with an assigneeId counts as a person write and any other as a due write.
            order << (body.contains("assigneeId") ? QStringLiteral("person")
                                                  : QStringLiteral("due"));
        }
        // First row: due. Second row: person, then due. Third row: due, as it already has the
        // person that the creation set.
        QCOMPARE(order, (QStringList {"due", "person", "due", "due"}));

        // The pull after the write brings the new cards onto the board.
        const auto boardHoldsNewWork = [&] {
            bool found = false;
            for (const TodayTask &task : page->model()->rules().boardList()) {
                task.forEachWorkItem([&](const TodayTask &item) {
                    // Once true, found stays true while the remaining items are visited. New tasks
                    // may be folded into a card, so the items inside are searched, for the last
                    // row's title.
                    found = found || item.note() == QStringLiteral("结尾");
                });
            }
            return found;
        };
        QVERIFY(waitUntil(boardHoldsNewWork, 20000));
        saveSettledScreenshot(&view, QStringLiteral("e2e-task-page-after-creation"));
    }
};

// The moc output is included below because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TaskCentreEndToEnd)
#include "tst_TaskCentreEndToEnd.moc"
