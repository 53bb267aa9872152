/*
 * Drives the task detail inside a shown TodayView with simulated clicks and keys, against a
 * service on the loopback that records the requests it gets. Tests sign a member in through
 * open(), which ends by emptying the request log, then bring a task up through openTask() or its
 * card and look widgets up by object name. Checks hold three sides of one action against each
 * other: what the widgets show, what the sheet's model holds and what reached the service. Each
 * test gets a new service, which has to outlive the window the test holds as a local. Reduced
 * motion is on for the whole run, except where the spring itself is checked.
 */
#include "AppTab.h"
#include "AwaitOutcome.h"
#include "BlockingBusyCover.h"
#include "Clock.h"
#include "FilledScrollContents.h"
#include "InterfaceLanguage.h"
#include "KelvraDeadlinePopover.h"
#include "KelvraPersonPopover.h"
#include "LazyTileGrid.h"
#include "MacSegmentedControl.h"
#include "MacTaskDetailHost.h"
#include "MainWindowModel.h"
#include "Motion.h"
#include "OpacityFade.h"
#include "OverlayPanelSurface.h"
#include "PlainSymbolButton.h"
#include "SessionWatches.h"
#include "SettledWindow.h"
#include "ShadowCaster.h"
#include "ShellTestSupport.h"
#include "Symbols.h"
#include "TaskDetailModel.h"
#include "TaskDetailSheet.h"
#include "TaskHistoryEntryButton.h"
#include "TaskPage.h"
#include "TaskPageModel.h"
#include "TaskReads.h"
#include "TaskSubtaskLine.h"
#include "TaskTile.h"
#include "TodayView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QtTest>

namespace {

// What a widget paints itself, without its children, over white.
QImage ownPaint(QWidget *widget)
{
    // The image has the widget's logical size and a pixel ratio of 1, so a point in widget
    // coordinates is the same point in the image, whatever the screen's scale.
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // The empty flags drop both defaults of render(), DrawWindowBackground and DrawChildren. What
    // remains is the widget's own paint event, and pixels it does not touch keep the white fill.
    widget->render(&image, QPoint(), QRegion(), {});
    return image;
}

// HSL lightness from 0 to 255. Over the white ground 255 means nothing was painted there, and a
// smaller value means darker: black at a tenth of full opacity reads about 230. The point must lie
// inside the image.
int lightness(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y).lightness();
}

} // namespace

// The task detail in the main window, over the local service: opened through the window's
// openTask, driven by clicks, checked in the service's request log.
class TaskDetailWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // This setting is global and made once for the run, so a test that turns motion on has to turn
    // it off again on every way out, including the early return of a failed check.
    void initTestCase() { Motion::overrideReduceMotion(true); }
    void init()
    {
        // Qt Test calls init() before each test function and again before each data row, so faults
        // and recorded requests never carry over from one case to the next.
        useOwnSettings("tst_TaskDetailWindow");
        m_service = std::make_unique<LocalService>();
        QVERIFY(m_service->listenOnLoopback());
    }
    // Runs after the test function has returned. Its local Window is destroyed by then, so nothing
    // of the window is left when the service goes.
    void cleanup() { m_service.reset(); }

    void discardingAnAddedSubtaskWritesNothing();
    void superAdminReadsTheHistory();
    void publishPhaseReadsTheTaskAgain();
    void failedRestoreShowsItsHint();
    void restoreCoversTheSheetThenCloses();
    void returnEndsTheRemark();
    void remarkFieldShowsItsBox();
    void reviewViewShowsTheChosenItem();
    void textFocusFollowsTheModel();
    void subtaskControlsUseFilledCircles();
    void splitChoicesShowWhatTheModelHolds();
    void theSheetHoldsItsRowsInItsWidth_data();
    void theSheetHoldsItsRowsInItsWidth();
    void subtaskTitlesShowTheirStartOnOneLine();
    void nothingSmallSitsUnplacedAtThePanelsCorner();
    void subtaskChangesRunAlongTheSpring();
    void subtaskChangesUnderReducedMotionShowAtOnce();
    void terminationPromptShieldsTheSheet();
    void eachStage_data();
    void eachStage();

private:
    // One signed-in window and what it stands on. Each member is built with a raw pointer to the
    // one above it, so the order of declaration matters: destruction runs in reverse, view first,
    // then model, then store.
    struct Window
    {
        std::unique_ptr<SessionStore> store;
        std::unique_ptr<MainWindowModel> model;
        std::unique_ptr<TodayView> view;
    };
    Window open(const QString &memberId);
    MacTaskDetailHost *openTask(Window &window, const QString &taskId, bool allowsRestore = false);
    QStringList writes() const;

    // Replaced for each test, while the vault below stays the same object for the whole run.
    std::unique_ptr<LocalService> m_service;
    MemoryVault m_vault;
};

// Signs the member in and returns a shown window with an empty request log. The waits only warn,
// because QVERIFY returns without a value and cannot be used in a function that has one to return;
// a failed sign-in therefore comes to light in the caller's own checks.
TaskDetailWindowTest::Window TaskDetailWindowTest::open(const QString &memberId)
{
    saveSessionOf(*m_service, memberId);
    Window window;
    window.store = makeStore(*m_service, m_vault, SampleOrganisation::tokenFor(memberId));
    // Being signed in is not enough. openTask() looks tasks up in what the store has already read,
    // so the wait goes on until a first refresh has been recorded too.
    if (!waitUntil([&] { return window.store->isSignedIn() && window.store->lastRefreshedAt(); }))
        qWarning("the sample member did not sign in");
    window.model = std::make_unique<MainWindowModel>(window.store.get(), Clock::system());
    // The people the pickers offer, loaded by the collaboration poll's first check (the model
    // has started the watches).
    awaitOutcome(window.store->watches().checkCollaborationStamp());
    window.view = std::make_unique<TodayView>(window.model.get());
    window.view->resize(1280, 840);
    window.view->show();
    if (!QTest::qWaitForWindowExposed(window.view.get()))
        qWarning("the window was not shown");
    // Has to come last: the requests made by signing in, refreshing and loading the people would
    // otherwise be counted by tests that compare writes() or requestsTo() with exact values.
    m_service->clearRequests();
    return window;
}

// Opens the task by its id as the window's model would, and returns its host. The result is null
// when neither the current tasks nor the archive hold the id, or when the view's host is of
// another class, so callers check it before use.
MacTaskDetailHost *TaskDetailWindowTest::openTask(Window &window, const QString &taskId,
                                                  bool allowsRestore)
{
    // A finished task is opened from the archive, which alone lists it.
    std::optional<TodayTask> task = window.store->taskReads().remoteTaskById(taskId);
    for (const TodayTask &archived : window.store->taskReads().archiveTaskList()) {
        // The test for an empty task gives a current task precedence over an archived one with the
        // same id, and keeps the first match within the archive.
        if (!task && archived.id() == taskId)
            task = archived;
    }
    if (!task)
        return nullptr;
    window.model->openTask(*task, allowsRestore);
    // Delivers the events that opening the task has posted, such as layout requests, so that
    // callers can ask at once whether a widget is visible.
    auto *host = qobject_cast<MacTaskDetailHost *>(window.view->taskDetailHost());
    if (host)
        QCoreApplication::processEvents();
    return host;
}

namespace {

// Method and path are compared whole. A read of "/app/tasks/t-05/history" is therefore not counted
// as one of "/app/tasks/t-05", and polls on other paths do not disturb the count.
qsizetype requestsTo(const LocalService &service, const QByteArray &method, const QString &path)
{
    qsizetype count = 0;
    for (const RecordedRequest &request : service.requests()) {
        if (request.method == method && request.path == path)
            ++count;
    }
    return count;
}

} // namespace

// The requests other than GET, in the order recorded, each as method and path, such as "POST
// /app/tasks/t-15/restore". Background reads may come at any moment without changing the result,
// and an empty list means that nothing was written.
QStringList TaskDetailWindowTest::writes() const
{
    QStringList lines;
    for (const RecordedRequest &request : m_service->requests()) {
        if (request.method != "GET")
            lines << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    }
    return lines;
}

void TaskDetailWindowTest::discardingAnAddedSubtaskWritesNothing()
{
    Window window = open(SampleOrganisation::superAdminId);
    // Opened from its card on the task centre.
    window.model->setTab(AppTab::Tasks);
    TaskPage *page = nullptr;
    // The assignment stands inside the condition so that the search is repeated at each try, as
    // the page need not exist yet right after the tab is set.
    QTRY_VERIFY((page = window.view->findChild<TaskPage *>()) && page->isVisible());
    TaskTile *card = nullptr;
    // The whole lambda runs again at each try until a card is found. The test for a null card
    // keeps the first match, and the static_cast relies on the board holding nothing but TaskTile
    // widgets.
    QTRY_VERIFY([&] {
        for (QWidget *tile : page->board()->tiles()) {
            auto *taskTile = static_cast<TaskTile *>(tile);
            // A card of the shoot stage, where subtasks may be added.
            if (!card && taskTile->task().phase().contains(QStringLiteral("拍摄"))
                && taskTile->isVisible())
                card = taskTile;
        }
        return card != nullptr;
    }());
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, 40));
    auto *host = qobject_cast<MacTaskDetailHost *>(window.view->taskDetailHost());
    QVERIFY(host);
    QCoreApplication::processEvents();
    QCOMPARE(host->objectName(), QStringLiteral("macTaskDetailHost"));
    QCOMPARE(host->panel()->width(), 480);
    TaskDetailModel *model = host->sheet()->model();
    QVERIFY(model->state().draftReady);

    const qsizetype before = model->subtasks().state().localChildren.size();
    QTest::mouseClick(host->findChild<QAbstractButton *>("taskAddSubtask"), Qt::LeftButton);
    QCOMPARE(model->subtasks().state().localChildren.size(), before + 1);
    const QString added = model->subtasks().state().localChildren.last().id();
    // An item that the service does not know yet has an id beginning with "local-". The widgets of
    // a row carry the id in their object names, so this id is the key to the chips looked up
    // below.
    QVERIFY(added.startsWith("local-"));

    // Its person, through the row's chip and the person popover.
    if (!model->people().state().splitWriters) {
        // Segment 1 is the split choice. It is clicked only while the writers are still shared,
        // because the step below works on the chip of this one row.
        auto *writers = host->findChild<MacSegmentedControl *>("taskSplitWriters");
        QTest::mouseClick(writers, Qt::LeftButton, {}, writers->segmentRect(1).center());
    }
    // The chip is looked up once and only its visibility is waited for, so it must already exist
    // at this point, though it may still be hidden.
    QWidget *chip = host->findChild<QWidget *>("taskSubtaskPerson-" + added);
    QTRY_VERIFY(chip && chip->isVisible());
    QTest::mouseClick(chip, Qt::LeftButton);
    QVERIFY(model->people().state().isAssigneePickerOpen);
    KelvraPersonPopover *people = nullptr;
    QTRY_VERIFY((people = host->sheet()->findChild<KelvraPersonPopover *>("taskPersonPopover")));
    // Prefers the sample editor and falls back to the second person offered when the editor is not
    // in the list.
    const ProjectPerson picked = [&] {
        for (const ProjectPerson &person : people->people()) {
            if (person.id && *person.id == SampleOrganisation::editorId)
                return person;
        }
        return people->people().value(1);
    }();
    // Emitting the popover's signal stands in for a choice made inside it. What is checked is the
    // path from the popover to the model: the picker closes and the added item, still the last
    // one, gets exactly this person.
    emit people->personSelected(picked);
    QVERIFY(!model->people().state().isAssigneePickerOpen);
    QCOMPARE(model->subtasks().state().localChildren.last().assigneeIds(),
             QStringList {*picked.id});

    // Its deadline, through the row's chip and the deadline popover.
    if (!model->dueDate().state().splitTimes) {
        auto *times = host->findChild<MacSegmentedControl *>("taskSplitTimes");
        QTest::mouseClick(times, Qt::LeftButton, {}, times->segmentRect(1).center());
    }
    QWidget *time = host->findChild<QWidget *>("taskSubtaskDeadline-" + added);
    QTRY_VERIFY(time && time->isVisible());
    QTest::mouseClick(time, Qt::LeftButton);
    QVERIFY(model->dueDate().isChildDeadlinePickerOpen(added));
    KelvraDeadlinePopover *picker = nullptr;
    QTRY_VERIFY(
        (picker = host->sheet()->findChild<KelvraDeadlinePopover *>("taskDeadlinePopover")));
    // Two days after the shared deadline, so the item's own date cannot be mistaken for the one it
    // would have without a choice.
    const QDateTime due = model->dueDate().state().deadline.addDays(2);
    emit picker->changed(due);
    QTest::mouseClick(host->findChild<QAbstractButton *>("taskDetailClose"), Qt::LeftButton);
    // Read after the click on close, which shows that asking to close leaves the item's chosen
    // date in the model. The edits are still there while the dialog is up.
    QCOMPARE(model->dueDate().state().childDeadlines.value(added), due);

    // Closing asks first.
    auto *dialog = host->findChild<QWidget *>("taskDiscardDialog");
    QTRY_VERIFY(dialog && dialog->isVisible());
    auto *title = dialog->findChild<QLabel *>("taskDetailPanelTitle");
    QCOMPARE(title->text(), QStringLiteral("内容尚未保存"));
    saveScreenshot(window.view.get(), QStringLiteral("task-detail-discard"));
    // Turns null when the host is destroyed. The plain pointers to the host and the dialog must
    // not be used once the choice below has been made.
    QPointer<MacTaskDetailHost> guarded(host);
    // Throwing the edits away is marked as the destructive choice; keeping them is not.
    QVERIFY(dialog->findChild<QAbstractButton *>("taskDiscardConfirm")
                ->property("destructive")
                .toBool());
    QVERIFY(!dialog->findChild<QAbstractButton *>("taskDiscardKeepEditing")
                 ->property("destructive")
                 .toBool());
    QTest::mouseClick(dialog->findChild<QAbstractButton *>("taskDiscardConfirm"), Qt::LeftButton);
    // The selection is cleared within the click itself, while the host may be destroyed a little
    // later; hence a direct check here and a polled one for the pointer.
    QVERIFY(!window.model->selectedTask());
    QTRY_VERIFY(!guarded);
    // An empty log would prove little while a request could still be under way, so a round trip to
    // the service comes before the comparison.
    QVERIFY(m_service->roundTrip());
    QCOMPARE(writes(), QStringList());
}

void TaskDetailWindowTest::superAdminReadsTheHistory()
{
    Window window = open(SampleOrganisation::superAdminId);
    // Recorded before the task is opened, so that the read started by the entry button finds this
    // one record; the size of 1 checked further down depends on it. The qint64 cast settles which
    // QJsonValue constructor is taken, as the literal's own type differs between platforms.
    m_service->state().taskHistory().record(
        QStringLiteral("t-05"),
        QJsonObject {{"actorName", "陈思雨"}, {"action", "update"}, {"at", qint64(1709517600000)}});
    MacTaskDetailHost *host = openTask(window, QStringLiteral("t-05"));
    QVERIFY(host);
    auto *entry = host->findChild<TaskHistoryEntryButton *>("taskHistoryEntry");
    QVERIFY(entry && entry->isVisible());
    // A faint capsule padded round the person symbol and the text.
    QCOMPARE(entry->accessibleName(), QStringLiteral("查看操作历史"));
    // Twelve more than the line height leaves room for 6 above and 6 below the text: with a line
    // height of 16 the button has to be at least 28 high.
    QVERIFY(entry->height() >= entry->fontMetrics().height() + 12);
    const QImage capsule = ownPaint(entry);
    const int middle = entry->height() / 2;
    // The corner stays white because the capsule's ends are round. The two points at half height
    // mirror each other: in a width of 100 they are x = 3 and x = 96, each with three pixels
    // between it and its edge, so equal lightness means both ends are painted alike.
    QCOMPARE(lightness(capsule, 0, 0), 255);
    QVERIFY(lightness(capsule, 3, middle) < 255);
    QCOMPARE(lightness(capsule, 3, middle), lightness(capsule, entry->width() - 4, middle));
    QTest::mouseClick(entry, Qt::LeftButton);
    QTRY_VERIFY(m_service->requests().size() > 0);
    QTRY_COMPARE(requestsTo(*m_service, "GET", "/app/tasks/t-05/history"), 1);
    auto *sheet = host->findChild<QWidget *>("taskHistorySheet");
    QVERIFY(sheet && sheet->isVisible());
    VERIFY_SCROLL_AREAS_CLEAR(sheet);
    // The service having recorded the request does not mean that the window has handled the reply.
    // The entries are read only after the model stops loading.
    QTRY_VERIFY(!host->sheet()->model()->history().state().historyLoading);
    QCOMPARE(host->sheet()->model()->history().state().taskHistory.size(), 1);
    QVERIFY(!sheet->findChild<QLabel *>("taskHistoryLines")->text().isEmpty());
    saveScreenshot(window.view.get(), QStringLiteral("task-detail-history"));
    QTest::mouseClick(sheet->findChild<QAbstractButton *>("taskHistoryClose"), Qt::LeftButton);
    QVERIFY(!host->sheet()->model()->history().state().isHistoryPresented);

    // A member who is not a super admin has no entry.
    Window member = open(SampleOrganisation::directorId);
    MacTaskDetailHost *other = openTask(member, QStringLiteral("t-05"));
    QVERIFY(other);
    // The button exists for this member too and is merely hidden, so the check is on its
    // visibility and not on whether it is found.
    QVERIFY(!other->findChild<QAbstractButton *>("taskHistoryEntry")->isVisible());
}

void TaskDetailWindowTest::publishPhaseReadsTheTaskAgain()
{
    Window window = open(SampleOrganisation::superAdminId);
    QVERIFY(openTask(window, QStringLiteral("t-09")));
    // The log was emptied by open() before the task was opened, so the read counted here comes
    // after that. It shows that a task in this phase is fetched by itself and not just taken from
    // the list the store already has.
    QTRY_COMPARE(requestsTo(*m_service, "GET", "/app/tasks/t-09"), 1);
}

void TaskDetailWindowTest::failedRestoreShowsItsHint()
{
    Window window = open(SampleOrganisation::superAdminId);
    // The fault has to be in place before the restore is confirmed. The service then answers that
    // path with status 500 and this message, and the hint must show the same text word for word.
    m_service->addFault({.path = "/app/tasks/t-15/restore",
                         .kind = LocalFault::Kind::Status,
                         .status = 500,
                         .message = QStringLiteral("暂时无法恢复")});
    MacTaskDetailHost *host = openTask(window, QStringLiteral("t-15"), true);
    QVERIFY(host);
    auto *restore = host->findChild<QAbstractButton *>("taskRestoreButton");
    QVERIFY(restore && restore->isVisible());
    // The action bar is not built at all for a task opened for restoring, unlike the restore
    // button of other tasks, which exists and is hidden.
    QVERIFY(!host->findChild<QWidget *>("taskActionBar"));
    saveScreenshot(window.view.get(), QStringLiteral("task-detail-archived"));
    QTest::mouseClick(restore, Qt::LeftButton);
    auto *confirm = host->findChild<QWidget *>("taskRestoreConfirm");
    QTRY_VERIFY(confirm && confirm->isVisible());
    QTest::mouseClick(confirm->findChild<QAbstractButton *>("taskRestoreConfirmButton"),
                      Qt::LeftButton);
    auto *hint = host->findChild<QLabel *>("taskRestoreHint");
    QTRY_VERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("暂时无法恢复"));
    // After the failure the task stays selected, so the sheet is still open to show the hint. The
    // single line in the log also shows that the request had not been repeated.
    QVERIFY(window.model->selectedTask());
    QCOMPARE(writes(), QStringList {"POST /app/tasks/t-15/restore"});
    saveScreenshot(window.view.get(), QStringLiteral("task-detail-restore-failed"));
}

void TaskDetailWindowTest::restoreCoversTheSheetThenCloses()
{
    Window window = open(SampleOrganisation::superAdminId);
    // Without the delay the reply could come before the cover is ever seen. The 400 ms keep the
    // request open while the checks on the cover and the two disabled buttons run.
    m_service->addFault(
        {.path = "/app/tasks/t-15/restore", .kind = LocalFault::Kind::Delay, .delayMs = 400});
    MacTaskDetailHost *host = openTask(window, QStringLiteral("t-15"), true);
    QVERIFY(host);
    QTest::mouseClick(host->findChild<QAbstractButton *>("taskRestoreButton"), Qt::LeftButton);
    auto *confirm = host->findChild<QWidget *>("taskRestoreConfirm");
    QTRY_VERIFY(confirm && confirm->isVisible());
    QTest::mouseClick(confirm->findChild<QAbstractButton *>("taskRestoreConfirmButton"),
                      Qt::LeftButton);
    // While the request runs the cover hides the sheet and nothing closes it.
    auto *cover = host->findChild<BlockingBusyCover *>("taskRestoreBusy");
    QTRY_VERIFY(cover->isCoverVisible());
    QVERIFY(!host->findChild<QAbstractButton *>("taskDetailClose")->isEnabled());
    QVERIFY(!host->findChild<QAbstractButton *>("taskRestoreButton")->isEnabled());
    // Success closes the detail by clearing the selection. The host may go with it, so neither it
    // nor its children are used from here on.
    QTRY_VERIFY(!window.model->selectedTask());
    QCOMPARE(writes(), QStringList {"POST /app/tasks/t-15/restore"});
}

void TaskDetailWindowTest::returnEndsTheRemark()
{
    Window window = open(SampleOrganisation::superAdminId);
    MacTaskDetailHost *host = openTask(window, QStringLiteral("t-01"));
    QVERIFY(host);
    auto *remark = host->findChild<QPlainTextEdit *>("taskRemarkField");
    QVERIFY(remark);
    remark->setFocus();
    QTRY_VERIFY(remark->hasFocus());
    QTest::keyClicks(remark, QStringLiteral("note"));
    QTest::keyClick(remark, Qt::Key_Return);
    TaskDetailModel *model = host->sheet()->model();
    // The typed text is compared at the end only, which leaves room for a remark the task already
    // has. The next check needs that remark to have no line break of its own, since it looks
    // through the whole draft for one.
    QVERIFY(model->fields().state().draftContent.endsWith(QStringLiteral("note")));
    QVERIFY(!model->fields().state().draftContent.contains(QLatin1Char('\n')));
    // Return takes the focus away instead of adding a line. The text has reached the draft by then
    // but not the service, as the empty list of writes shows.
    QVERIFY(!remark->hasFocus());
    QCOMPARE(writes(), QStringList());
}

// Under "任务备注" the field draws its own soft box, apart from the card around it.
void TaskDetailWindowTest::remarkFieldShowsItsBox()
{
    Window window = open(SampleOrganisation::superAdminId);
    MacTaskDetailHost *host = openTask(window, QStringLiteral("t-01"));
    QVERIFY(host);
    auto *remark = host->findChild<QPlainTextEdit *>("taskRemarkField");
    QVERIFY(remark && remark->isVisible());
    // Emptied so that no letter of the remark can lie under the pixel read at the field's centre.
    remark->setPlainText(QString());
    QVERIFY(waitUntilSettled(window.view.get()));
    QWidget *card = remark->parentWidget();
    // grab() gives an image in device pixels, while the field's geometry is in logical ones, so
    // points are multiplied by the pixel ratio. At a ratio of 2 the logical point (100, 20) is
    // read at (200, 40).
    const QImage image = card->grab().toImage();
    const QRect field = remark->geometry();
    // Inside the field, and as far outside its left edge as the card's padding allows.
    const QColor inside = image.pixelColor(field.center() * image.devicePixelRatio());
    // The lower bound keeps the point inside the image. A field starting at x = 12 is compared
    // with x = 8, and one starting at x = 2 with x = 1 instead of -2.
    const QColor outside = image.pixelColor(
        QPoint(std::max(1, field.left() - 4), field.center().y()) * image.devicePixelRatio());
    QVERIFY2(inside != outside,
             qPrintable(inside.name(QColor::HexArgb) + " " + outside.name(QColor::HexArgb)));
    saveScreenshot(window.view.get(), QStringLiteral("task-detail-remark-box"));
}

void TaskDetailWindowTest::reviewViewShowsTheChosenItem()
{
    Window window = open(SampleOrganisation::superAdminId);
    MacTaskDetailHost *host = openTask(window, QStringLiteral("t-11"));
    QVERIFY(host);
    auto *view = host->findChild<QWidget *>("taskReviewView");
    QVERIFY(view && view->isVisible());
    auto *status = view->findChild<QLabel *>("taskReviewStatus");
    QCOMPARE(status->text(), QStringLiteral("审核状态  已退回"));
    // With a single item there is nothing to choose between, so the row of numbers exists but is
    // hidden.
    QVERIFY(!view->findChild<QWidget *>("taskReviewTabs")->isVisible());
    QVERIFY(waitUntilSettled(window.view.get()));
    saveScreenshot(window.view.get(), QStringLiteral("task-detail-review-view"));

    // A second item brings the numbers; the new one has no review state yet.
    QTest::mouseClick(host->findChild<QAbstractButton *>("taskAddSubtask"), Qt::LeftButton);
    QVERIFY(view->findChild<QWidget *>("taskReviewTabs")->isVisible());
    auto *second = view->findChild<QAbstractButton *>("taskReviewTab-1");
    QVERIFY(second);
    QTest::mouseClick(second, Qt::LeftButton);
    // Tabs and the model's chosen item both count from 0, so "taskReviewTab-1" is the second item.
    QCOMPARE(host->sheet()->model()->stageActions().state().selectedReviewClip,
             std::optional<int>(1));
    QCOMPARE(status->text(), QStringLiteral("审核状态  待审核"));

    // Twelve items do not widen the sheet: their numbers scroll sideways, and the chosen one
    // is brought into view.
    for (int added = 2; added < 12; ++added)
        QTest::mouseClick(host->findChild<QAbstractButton *>("taskAddSubtask"), Qt::LeftButton);
    // Two items are there before the loop, and its ten clicks, for added = 2 to 11, make twelve.
    // The last tab is therefore number 11.
    auto *last = view->findChild<QAbstractButton *>("taskReviewTab-11");
    QVERIFY(last);
    auto *scroll = host->findChild<QScrollArea *>("taskDetailScroll");
    QVERIFY(scroll);
    QVERIFY(waitUntilSettled(window.view.get()));
    auto *strip = view->findChild<QScrollArea *>("taskReviewStrip");
    QVERIFY(strip);
    // The premise of the checks that follow: only when the numbers are wider than the strip's
    // viewport does bringing one into view require any scrolling.
    QTRY_VERIFY(strip->widget()->width() > strip->viewport()->width());
    QVERIFY(waitUntilSettled(window.view.get()));
    const QRect shown = scroll->viewport()->rect();
    // The review area is mapped into the viewport of the sheet's own scroll area, and only its
    // right edge counts. It may well reach below the visible part, as the sheet scrolls downwards.
    const QRect reviewArea(view->mapTo(scroll->viewport(), QPoint(0, 0)), view->size());
    QVERIFY2(reviewArea.right() <= shown.right(),
             qPrintable(QStringLiteral("%1 > %2").arg(reviewArea.right()).arg(shown.right())));
    QTest::mouseClick(view->findChild<QAbstractButton *>("taskReviewTab-0"), Qt::LeftButton);
    // Choosing item 0 first makes the choice of item 11 a real change. click() needs no position
    // on the screen, which the last tab may lack while the strip stands at its start.
    view->findChild<QAbstractButton *>("taskReviewTab-11")->click();
    QCOMPARE(host->sheet()->model()->stageActions().state().selectedReviewClip,
             std::optional<int>(11));
    QVERIFY(waitUntilSettled(window.view.get()));
    // The whole tab has to lie inside the strip's viewport; one that is cut off at the edge does
    // not pass.
    const QRect lastShown(last->mapTo(strip->viewport(), QPoint(0, 0)), last->size());
    QVERIFY(strip->viewport()->rect().contains(lastShown));
    saveScreenshot(window.view.get(), QStringLiteral("task-detail-many-review-items"));

    // A topic task has no review view.
    MacTaskDetailHost *topic = openTask(window, QStringLiteral("t-01"));
    QVERIFY(topic);
    QVERIFY(!topic->findChild<QWidget *>("taskReviewView")->isVisible());
}

void TaskDetailWindowTest::textFocusFollowsTheModel()
{
    Window window = open(SampleOrganisation::superAdminId);
    MacTaskDetailHost *host = openTask(window, QStringLiteral("t-05"));
    QVERIFY(host);
    TaskDetailModel *model = host->sheet()->model();
    auto *script = host->findChild<QLineEdit *>("taskScriptLinkField");
    QVERIFY(script && script->isVisible());
    // QWidget::hasFocus() can be true only in the active window, so every focus check below
    // depends on this activation.
    window.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.view.get()));

    // The field's focus reaches the model...
    script->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(model->fields().state().isScriptFocused);
    QCOMPARE(model->fields().state().focusedScriptLink, std::optional<int>(0));
    const QString childId = model->subtasks().state().localChildren.first().id();
    auto *title = host->findChild<QLineEdit *>("taskSubtaskTitle-" + childId);
    title->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(model->fields().state().focusedChildTitle, std::optional<QString>(childId));
    // The model holds one focused field at a time here: the title taking the focus has also ended
    // that of the script link.
    QVERIFY(!model->fields().state().isScriptFocused);

    // ...and the model's moves the field's: Return, then ending the edit on close.
    QTest::keyClick(title, Qt::Key_Return);
    QVERIFY(!title->hasFocus());
    // The title had taken the focus from the script link before, so the model held no script link
    // any more. Setting index 0 is thus a change, which the field has to follow.
    model->fields().setFocusedScriptLink(0);
    QTRY_VERIFY(script->hasFocus());
    // A subtask taken over by its service copy keeps the focus of its title field.
    QTest::mouseClick(host->findChild<QAbstractButton *>("taskAddSubtask"), Qt::LeftButton);
    TodayTask added = model->subtasks().state().localChildren.last();
    auto *addedTitle = host->findChild<QLineEdit *>("taskSubtaskTitle-" + added.id());
    QTRY_VERIFY(addedTitle->isVisible());
    addedTitle->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(model->fields().state().focusedChildTitle, std::optional<QString>(added.id()));
    const QString oldId = added.id();
    // The task is a copy, so giving it the new id leaves the model's own item alone until
    // adoptSavedChild() swaps it. The old id is saved first, because the model needs it to find
    // the item to replace.
    added.id() = added.recordId() = QStringLiteral("t-created");
    model->subtasks().adoptSavedChild(oldId, added);
    // The field is looked up anew at each try, under the new id. The test for null comes first
    // because the renamed row need not exist yet.
    QTRY_VERIFY(host->findChild<QLineEdit *>("taskSubtaskTitle-t-created")
                && host->findChild<QLineEdit *>("taskSubtaskTitle-t-created")->hasFocus());
    QCOMPARE(model->fields().state().focusedChildTitle, std::optional<QString>("t-created"));

    QTest::mouseClick(host->findChild<QAbstractButton *>("taskDetailClose"), Qt::LeftButton);
    QVERIFY(!model->fields().state().isScriptFocused);
    QVERIFY(!model->fields().state().focusedChildTitle);
    QVERIFY(!script->hasFocus());
}

void TaskDetailWindowTest::splitChoicesShowWhatTheModelHolds()
{
    Window window = open(SampleOrganisation::superAdminId);
    MacTaskDetailHost *host = openTask(window, QStringLiteral("t-06"));
    QVERIFY(host);
    TaskDetailModel *model = host->sheet()->model();
    // A second item makes the split choices appear, so one is added before they are looked at.
    QTest::mouseClick(host->findChild<QAbstractButton *>("taskAddSubtask"), Qt::LeftButton);
    auto *writers = host->findChild<MacSegmentedControl *>("taskSplitWriters");
    auto *times = host->findChild<MacSegmentedControl *>("taskSplitTimes");
    QVERIFY(writers && times);
    QTRY_VERIFY(writers->isVisible() && times->isVisible());
    // One person and one time to begin with: the first segments are the chosen ones.
    QCOMPARE(writers->texts(), (QStringList {QStringLiteral("同一人"), QStringLiteral("不同人")}));
    QCOMPARE(writers->currentIndex(), 0);
    QCOMPARE(times->texts(),
             (QStringList {QStringLiteral("同一时间"), QStringLiteral("逐条设置")}));
    QCOMPARE(times->currentIndex(), 0);
    QCOMPARE(writers->accessibleName(), QStringLiteral("同一人或不同人"));

    // The chosen segment again changes nothing; the other one splits.
    QTest::mouseClick(writers, Qt::LeftButton, {}, writers->segmentRect(0).center());
    QVERIFY(!model->people().state().splitWriters);
    QTest::mouseClick(writers, Qt::LeftButton, {}, writers->segmentRect(1).center());
    QVERIFY(model->people().state().splitWriters);
    QCOMPARE(writers->currentIndex(), 1);
    // A change the model makes itself moves the segment, and toggles nothing more.
    model->people().toggleSplitWriters();
    QTRY_COMPARE(writers->currentIndex(), 0);
    // If moving the segment to follow the model also reported a choice by the user, the model
    // would be toggled straight back. Checking it after the index has moved shows that this does
    // not happen.
    QVERIFY(!model->people().state().splitWriters);

    // Split times read 逐条设置 while the items share a time, 不同时间 once one differs.
    QTest::mouseClick(times, Qt::LeftButton, {}, times->segmentRect(1).center());
    QVERIFY(model->dueDate().state().splitTimes);
    QCOMPARE(times->currentIndex(), 1);
    QCOMPARE(times->texts().at(1), QStringLiteral("逐条设置"));
    // The first call names the item that applyPickedDate() then sets, so the order counts. With a
    // shared deadline on the 4th the item gets the 7th; the times now differ, and the second
    // segment's text changes with them.
    model->dueDate().beginPickingChildDeadline(model->subtasks().state().localChildren.last());
    model->dueDate().applyPickedDate(model->dueDate().state().deadline.addDays(3));
    model->dueDate().closePickers();
    QTRY_COMPARE(times->texts().at(1), QStringLiteral("不同时间"));
    QCOMPARE(times->currentIndex(), 1);
    // Back to one time from the keyboard.
    QTest::keyClick(times, Qt::Key_Left);
    // Left moves from segment 1 to segment 0, and the model follows as it does for a click. The
    // items share one time again, so the second segment goes back to its first text.
    QVERIFY(!model->dueDate().state().splitTimes);
    QTRY_COMPARE(times->currentIndex(), 0);
    QCOMPARE(times->texts().at(1), QStringLiteral("逐条设置"));
}

// Whatever the language, the sheet's content is as wide as its view, and the split choices show
// their texts whole: where their English texts are longer than the row beside the stage's name,
// they go below it.
void TaskDetailWindowTest::theSheetHoldsItsRowsInItsWidth_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Simplified Chinese") << "zh-Hans";
    QTest::newRow("English") << "en";
}

void TaskDetailWindowTest::theSheetHoldsItsRowsInItsWidth()
{
    QFETCH(QString, language);
    // Set before the window is built, so that its texts are made in this language. The object
    // returned is held until the end of the test and, being declared before the window, is
    // destroyed after it. The language code is dereferenced unchecked, so the data rows may hold
    // only codes that are known.
    const auto restore = useInterfaceLanguage(*appLanguageFromRawValue(language));
    Window window = open(SampleOrganisation::superAdminId);
    MacTaskDetailHost *host = openTask(window, QStringLiteral("t-06"));
    QVERIFY(host);
    QTest::mouseClick(host->findChild<QAbstractButton *>("taskAddSubtask"), Qt::LeftButton);
    auto *writers = host->findChild<MacSegmentedControl *>("taskSplitWriters");
    auto *times = host->findChild<MacSegmentedControl *>("taskSplitTimes");
    QVERIFY(writers && times);
    QTRY_VERIFY(writers->isVisible() && times->isVisible());
    waitUntilSettled(window.view.get());
    auto *scroll = host->sheet()->findChild<QScrollArea *>();
    QVERIFY(scroll && scroll->widget());
    // Content wider than its view, say 500 in a view of 480, would have to be scrolled sideways to
    // be read.
    QVERIFY2(scroll->widget()->width() <= scroll->viewport()->width(),
             qPrintable(QStringLiteral("content %1, view %2")
                            .arg(scroll->widget()->width())
                            .arg(scroll->viewport()->width())));
    for (const MacSegmentedControl *control : {writers, times}) {
        // Each control must lie wholly in the visible part without any scrolling, in height as
        // well as in width. Having exactly the width of its size hint means that the layout has
        // not squeezed it, so its texts have the room they ask for.
        const QRect inView(control->mapTo(scroll->viewport(), QPoint()), control->size());
        QVERIFY(scroll->viewport()->rect().contains(inView));
        QCOMPARE(control->width(), control->sizeHint().width());
    }
}

void TaskDetailWindowTest::subtaskControlsUseFilledCircles()
{
    for (const QString &name :
         {QStringLiteral("minus.circle.fill"), QStringLiteral("plus.circle.fill")}) {
        // The circle is filled with the tint, the mark left white.
        const QImage image = Symbols::pixmap(name, 44, Qt::black, 1.0).toImage();
        // At a ratio of 1 the pixmap is 44 pixels wide and its middle is (22, 22), where the
        // stroke of the minus and both strokes of the plus pass. The point (22, 8) lies above the
        // mark but still in the disc, so it shows the opaque black tint.
        QCOMPARE(image.pixelColor(22, 8).alpha(), 255);
        QCOMPARE(image.pixelColor(22, 8).red(), 0);
        QCOMPARE(image.pixelColor(22, 22), QColor(Qt::white));
    }
    Window window = open(SampleOrganisation::superAdminId);
    MacTaskDetailHost *host = openTask(window, QStringLiteral("t-06"));
    QVERIFY(host);
    QTest::mouseClick(host->findChild<QAbstractButton *>("taskAddSubtask"), Qt::LeftButton);
    const QString added = host->sheet()->model()->subtasks().state().localChildren.last().id();
    auto *remove = host->findChild<PlainSymbolButton *>("taskSubtaskDelete-" + added);
    QVERIFY(remove);
    QTRY_VERIFY(remove->isVisible());
    QCOMPARE(remove->symbolName(), QStringLiteral("minus.circle.fill"));

    // The title line: a faint fill with rounded corners and a hairline along its edge.
    auto *line = host->findChild<TaskSubtaskLine *>("taskSubtaskLine-" + added);
    QVERIFY(line);
    const QImage chrome = ownPaint(line);
    const int centre = line->width() / 2;
    // Two opposite corners stay white because they are rounded off. The middle must be a little
    // darker than white, and the topmost row and leftmost column darker than the middle, which
    // also places the hairline inside the widget's own bounds.
    QCOMPARE(lightness(chrome, 0, 0), 255);
    QCOMPARE(lightness(chrome, line->width() - 1, line->height() - 1), 255);
    QVERIFY(lightness(chrome, centre, line->height() / 2) < 255);
    QVERIFY(lightness(chrome, centre, 0) < lightness(chrome, centre, line->height() / 2));
    QVERIFY(lightness(chrome, 0, line->height() / 2)
            < lightness(chrome, centre, line->height() / 2));
}

// A panel shows nothing small at its top-left corner that no layout placed there, such as the
// shadow of a header button hidden before the panel first showed (the restore button of a task
// that may not be restored).
void TaskDetailWindowTest::nothingSmallSitsUnplacedAtThePanelsCorner()
{
    Window window = open(SampleOrganisation::superAdminId);
    MacTaskDetailHost *host = openTask(window, QStringLiteral("t-06"));
    QVERIFY(host);
    TaskDetailSheet *sheet = host->sheet();
    QTRY_VERIFY(sheet->isVisible());
    // The premise of this test: the restore button is hidden for this task, so nothing belonging
    // to it may show either.
    QVERIFY(!sheet->findChild<QWidget *>("taskRestoreButton")->isVisible());
    QStringList strays;
    for (QWidget *child : sheet->findChildren<QWidget *>()) {
        // Hidden children do no harm, and child windows have a place of their own on the screen
        // rather than in the panel.
        if (!child->isVisible() || child->isWindow())
            continue;
        const QRect frame(child->mapTo(sheet, QPoint(0, 0)), child->size());
        // Small means at most 64 each way, and the corner means starting less than 8 from the left
        // and the top. A shadow of 32 by 32 at (0, 0) is reported, while a header as wide as the
        // panel at the same place is not. Positions left of or above the panel count too.
        if (frame.width() <= 64 && frame.height() <= 64 && frame.left() < 8 && frame.top() < 8)
            strays << QStringLiteral("%1 (%2) at %3,%4")
                          .arg(child->objectName(),
                               QString::fromLatin1(child->metaObject()->className()))
                          .arg(frame.left())
                          .arg(frame.top());
    }
    // The strays are gathered first and reported together, so one failure names every widget
    // concerned with its class and place.
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(QStringLiteral(", "))));
    saveScreenshot(host, QStringLiteral("task-detail-corner"));
}

// With motion on, `TaskDetailSheet.animate` runs the subtask card's changes along the spring
// (0.4 s): an item added fades in at its place with the split switches it brings, and an item
// deleted leaves a picture of itself fading out where it stood. Each is set half-way.
void TaskDetailWindowTest::subtaskChangesRunAlongTheSpring()
{
    Window window = open(SampleOrganisation::superAdminId);
    MacTaskDetailHost *host = openTask(window, QStringLiteral("t-06"));
    QVERIFY(host);
    // Turned on only after the task is open, so that the opening itself is not animated and just
    // the changes to the subtasks are.
    Motion::overrideReduceMotion(false);
    // A failed check returns from the middle of the test, so the global setting is put back by a
    // guard and not by a last line.
    const auto reset = qScopeGuard([] { Motion::overrideReduceMotion(true); });
    const int spring = Motion::stateSpring().durationMs;
    TaskDetailModel *model = host->sheet()->model();
    const qsizetype before = model->subtasks().state().localChildren.size();

    QTest::mouseClick(host->findChild<QAbstractButton *>("taskAddSubtask"), Qt::LeftButton);
    QCOMPARE(model->subtasks().state().localChildren.size(), before + 1);
    const QString added = model->subtasks().state().localChildren.last().id();
    auto *row = host->findChild<QWidget *>("taskSubtaskRow-" + added);
    QVERIFY(row);
    OpacityFade *fade = OpacityFade::of(row);
    QVERIFY(fade && fade->isRunning());
    QCOMPARE(fade->lastFadeMs(), spring);
    // Paused and set by hand, the fade stands at half its duration however slow the machine is:
    // 200 ms for a spring of 400. The limits on the opacity are wide because a spring is not
    // half-way in value at half its time.
    fade->run()->pause();
    fade->run()->setCurrentTime(spring / 2);
    QVERIFY2(fade->opacity() > 0.2 && fade->opacity() < 0.99,
             qPrintable(QString::number(fade->opacity())));
    // The graphics effect belongs to the running fade. It is there now and must be gone at the
    // end, which is checked after the fade has stopped.
    QVERIFY(row->isVisible() && row->graphicsEffect());
    saveScreenshot(host, QStringLiteral("task-detail-row-fading-in"));
    if (before == 1) {
        // The second item brings the times switch along the same spring.
        auto *times = host->findChild<QWidget *>("taskSplitTimes");
        QVERIFY(OpacityFade::of(times));
        QCOMPARE(OpacityFade::of(times)->lastFadeMs(), spring);
    }
    // A paused animation never ends by itself, so without this the wait on the next line would run
    // out.
    fade->run()->resume();
    QTRY_VERIFY(!fade->isRunning());
    QVERIFY(!row->graphicsEffect());

    auto *remove = host->findChild<QAbstractButton *>("taskSubtaskDelete-" + added);
    QVERIFY(remove);
    QTRY_VERIFY(remove->isVisible());
    // Taken before the click, since the row may be gone once its item is deleted. The picture that
    // takes its place is compared with this frame.
    const QRect frame = row->geometry();
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(model->subtasks().state().localChildren.size(), before);
    auto *leaving = host->findChild<QWidget *>("leavingPicture");
    QVERIFY(leaving && leaving->isVisible());
    QCOMPARE(leaving->geometry(), frame);
    auto *leavingFade = leaving->findChild<OpacityFade *>();
    QVERIFY(leavingFade && leavingFade->isRunning());
    QCOMPARE(leavingFade->lastFadeMs(), spring);
    // The picture has to delete itself when its fade is over. The guarded pointer turns null at
    // that moment, where a plain one would be left dangling.
    QPointer<QWidget> picture = leaving;
    QTRY_VERIFY(!picture);
}

// Under reduced motion the subtask card's changes show at once.
void TaskDetailWindowTest::subtaskChangesUnderReducedMotionShowAtOnce()
{
    Window window = open(SampleOrganisation::superAdminId);
    MacTaskDetailHost *host = openTask(window, QStringLiteral("t-06"));
    QVERIFY(host);
    TaskDetailModel *model = host->sheet()->model();
    QTest::mouseClick(host->findChild<QAbstractButton *>("taskAddSubtask"), Qt::LeftButton);
    const QString added = model->subtasks().state().localChildren.last().id();
    auto *row = host->findChild<QWidget *>("taskSubtaskRow-" + added);
    QVERIFY(row);
    QTRY_VERIFY(row->isVisible());
    QVERIFY(!row->graphicsEffect());
    // The fade object exists even under reduced motion; it just is not running, so the row already
    // has its final look.
    QVERIFY(!OpacityFade::of(row)->isRunning());
    QTest::mouseClick(host->findChild<QAbstractButton *>("taskSubtaskDelete-" + added),
                      Qt::LeftButton);
    // Checked straight after the click with no wait, because a wait would also let a picture pass
    // that had appeared and faded in the meantime.
    QVERIFY(!host->findChild<QWidget *>("leavingPicture"));
}

// A subtask's title field shows the start of a long title when it has no focus, and a pasted
// line break arrives as a space.
void TaskDetailWindowTest::subtaskTitlesShowTheirStartOnOneLine()
{
    Window window = open(SampleOrganisation::superAdminId);
    MacTaskDetailHost *host = openTask(window, QStringLiteral("t-06"));
    QVERIFY(host);
    QTest::mouseClick(host->findChild<QAbstractButton *>("taskAddSubtask"), Qt::LeftButton);
    const QString added = host->sheet()->model()->subtasks().state().localChildren.last().id();
    auto *title = host->findChild<QLineEdit *>("taskSubtaskTitle-" + added);
    QVERIFY(title);
    QTRY_VERIFY(title->isVisible());
    title->setFocus();
    QApplication::clipboard()->setText(
        QStringLiteral("一个很长很长的子任务标题\n会一直写到字段放不下为止还要继续写下去"));
    title->paste();
    QVERIFY(!title->text().contains(QLatin1Char('\n')));
    title->clearFocus();
    // Pasting leaves the cursor after the inserted text, and a line edit scrolls to keep its
    // cursor in view. With the cursor at 0 the start of the long title is what shows.
    QTRY_COMPARE(title->cursorPosition(), 0);
}

void TaskDetailWindowTest::terminationPromptShieldsTheSheet()
{
    Window window = open(SampleOrganisation::superAdminId);
    MacTaskDetailHost *host = openTask(window, QStringLiteral("t-01"));
    QVERIFY(host);
    TaskDetailSheet *sheet = host->sheet();
    auto *close = host->findChild<QAbstractButton *>("taskDetailClose");
    auto *add = host->findChild<QAbstractButton *>("taskAddSubtask");
    // Gives the visible child on top at the widget's centre, in the sheet's coordinates. The
    // result is the widget itself only if nothing lies over that point.
    const auto hit = [sheet](QWidget *widget) {
        return sheet->childAt(widget->mapTo(sheet, widget->rect().center()));
    };
    // Checked before the prompt opens, so that the different result afterwards can be put down to
    // the prompt.
    QCOMPARE(hit(close), close);
    sheet->model()->deletion().beginTermination();
    // The pointer reaches nothing behind the prompt.
    QVERIFY(hit(close) != close);
    QVERIFY(hit(add) != add);
    sheet->model()->deletion().cancelTermination();
    QTRY_COMPARE(hit(close), close);
}

void TaskDetailWindowTest::eachStage_data()
{
    // One row for each stage index from 0 to 4, and one for a task awaiting review. The name is
    // also used for the screenshot and to pick out the review row in the test.
    QTest::addColumn<QString>("taskId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("stageIndex");
    QTest::addColumn<bool>("scriptLine");
    // The action area: shown, and enabled unless a review is awaited.
    QTest::addColumn<bool>("actionsEnabled");
    QTest::newRow("topic") << "t-01"
                           << "topic" << 0 << false << true;
    QTest::newRow("script") << "t-05"
                            << "script" << 1 << true << true;
    QTest::newRow("shoot") << "t-06"
                           << "shoot" << 2 << true << true;
    QTest::newRow("edit") << "t-08"
                          << "edit" << 3 << true << true;
    QTest::newRow("publish") << "t-09"
                             << "publish" << 4 << true << true;
    // Awaiting review is not a stage of its own: the index stays 3, as for the edit row, and what
    // differs is that the actions are disabled.
    QTest::newRow("awaiting review") << "t-10"
                                     << "review" << 3 << true << false;
}

void TaskDetailWindowTest::eachStage()
{
    QFETCH(QString, taskId);
    QFETCH(QString, name);
    QFETCH(int, stageIndex);
    QFETCH(bool, scriptLine);
    Window window = open(SampleOrganisation::superAdminId);
    MacTaskDetailHost *host = openTask(window, taskId);
    QVERIFY(host);
    TaskDetailModel *model = host->sheet()->model();
    QCOMPARE(model->stageActions().state().currentStageIndex, stageIndex);
    QCOMPARE(host->findChild<QWidget *>("taskScriptLinkLine")->isVisible(), scriptLine);
    auto *stageCard = host->findChild<QWidget *>("taskStageCard");
    // Compared with the model's own answer and not with a data column, so the card must follow the
    // frozen state whichever way it falls.
    QCOMPARE(stageCard->isEnabled(), !model->isEditingFrozen());
    if (name == "review")
        QVERIFY(model->isAwaitingReview());
    auto *actions = host->findChild<QWidget *>("taskActionBar");
    QVERIFY(actions);
    QTRY_VERIFY(actions->isVisible());
    // QTEST reads the expected value from the named data column itself, which is why this column
    // has no QFETCH above.
    QTEST(actions->isEnabled(), "actionsEnabled");
    // The terminate button waits with the actions.
    auto *terminate = host->findChild<QAbstractButton *>("taskTerminateButton");
    QVERIFY(terminate->isVisible());
    QTEST(terminate->isEnabled(), "actionsEnabled");
    // Its soft shadow falls 2 points down from a layer under it.
    const ShadowCaster *shadow = terminate->findChild<ShadowCaster *>();
    // The caster being there does not yet mean that a shadow shows, so the separate widget which
    // draws it is checked for visibility as well.
    QVERIFY(shadow && shadow->castWidget() && shadow->castWidget()->isVisible());
    QCOMPARE(shadow->shadowColor(), QColor::fromRgbF(0, 0, 0, 0.045f));
    QCOMPARE(shadow->blurRadius(), 5.0);
    QCOMPARE(shadow->offset(), QPointF(0, 2));
    QVERIFY(waitUntilSettled(window.view.get()));
    saveScreenshot(window.view.get(), QStringLiteral("task-detail-") + name);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TaskDetailWindowTest)
#include "tst_TaskDetailWindow.moc"
