/*
 * Drives the task detail overlay in the real main window with mouse, key and input-method events,
 * then checks the widgets and the writes that the local service recorded. A test begins with
 * open(), which signs in, builds store, model and view and empties the request log, so that
 * writes() holds just what the test itself caused. From there openTask() or a click on a card
 * brings up the sheet, its buttons start a write, and overlayClosed() tells that the write is done
 * and the log can be read. Store, model and view lean on one another and on the service, so
 * cleanup() takes them down from the view inwards.
 */
#include "AwaitOutcome.h"
#include "Clock.h"
#include "LazyTileGrid.h"
#include "MacFormActionButton.h"
#include "MacReasonPrompt.h"
#include "MacSidebar.h"
#include "MacSidebarTabButton.h"
#include "MacTaskDetailHost.h"
#include "MacTaskTerminationPrompt.h"
#include "MainWindowModel.h"
#include "Motion.h"
#include "ProgressSpinner.h"
#include "SessionWatches.h"
#include "SettledWindow.h"
#include "ShellTestSupport.h"
#include "TaskActionBar.h"
#include "TaskDetailModel.h"
#include "TaskDetailSheet.h"
#include "TaskPage.h"
#include "TaskPageModel.h"
#include "TaskReads.h"
#include "TaskRecordPublicationAlert.h"
#include "TodayView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// A body that is empty, malformed or not a JSON object gives an empty object, so it shows up in
// the comparisons as missing keys rather than as a parse error.
QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// A picture for a person to look at, once nested layouts have taken the last changes.
void saveSettledScreenshot(QWidget *widget, const QString &name)
{
    // Returns before the wait when no directory is set, so a test must not count on this call to
    // settle the window; recordPublication() waits by itself before it reads pixels.
    if (qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR"))
        return;
    waitUntilSettled(widget);
    saveScreenshot(widget, name);
}

// Text as an input method commits it: the way CJK text reaches a field.
void typeInto(QWidget *field, const QString &text)
{
    // The commit goes in at the cursor and replaces a selection, so a caller that wants the old
    // text gone selects it first. sendEvent() delivers before it returns, and the next line can
    // read the field.
    field->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

// Searches the whole subtree and needs both the object name and the type to match: a widget of
// that name but another class gives null, as does a null root.
template<typename T = QWidget> T *named(QWidget *root, const QString &name)
{
    return root ? root->findChild<T *>(name) : nullptr;
}

} // namespace

// The task detail's writes in the main window over the local service: a task opened from the
// task centre, clicks on the overlay, then the service's request log.
class TaskFlowsEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Motion::overrideReduceMotion(true); }
    // Runs before each test. A new service each time keeps recorded requests and unused faults of
    // one test out of the next; if it cannot listen, QtTest skips the test function.
    void init()
    {
        useOwnSettings("tst_TaskFlowsEndToEnd");
        m_service = std::make_unique<LocalService>();
        QVERIFY(m_service->listenOnLoopback());
    }
    void cleanup()
    {
        // The view was built on a raw pointer to the model and the model on one to the store, so
        // the users go first. Resetting an empty pointer does nothing, which lets this run after
        // an open() that stopped half way.
        m_window.view.reset();
        m_window.model.reset();
        m_window.store.reset();
        m_service.reset();
    }

    void topicFromTheTaskCentre();
    void publishWithPastedShareText();
    void saveAnEdit();
    void terminateWithAReason();
    void recordPublication();

private:
    // Declared in the order of dependency: members are destroyed in reverse, so the view would go
    // first even without cleanup().
    struct Window
    {
        std::unique_ptr<SessionStore> store;
        std::unique_ptr<MainWindowModel> model;
        std::unique_ptr<TodayView> view;
    };
    bool open(const QString &memberId);
    TaskDetailSheet *openTask(const QString &taskId);
    TaskDetailSheet *sheet() const;
    QList<RecordedRequest> writes() const;
    QList<RecordedRequest> writesTo(const QString &path) const;
    bool overlayClosed() const;

    std::unique_ptr<LocalService> m_service;
    // Not renewed between tests, unlike the service and the window; open() hands it to makeStore()
    // each time with the token of the member signing in.
    MemoryVault m_vault;
    Window m_window;
};

// Returns false when sign-in, the first refresh or the window's exposure does not come in time. It
// reports by value because QVERIFY leaves a function with a bare return, which a bool function
// cannot have; callers wrap the call in QVERIFY so that they stop before touching a window that is
// not there.
bool TaskFlowsEndToEnd::open(const QString &memberId)
{
    saveSessionOf(*m_service, memberId);
    m_window.store = makeStore(*m_service, m_vault, SampleOrganisation::tokenFor(memberId));
    // Signed in is not enough: openTask() looks tasks up in what the store has already read, so
    // the first refresh has to be over too.
    if (!waitUntil(
            [&] { return m_window.store->isSignedIn() && m_window.store->lastRefreshedAt(); }))
        return false;
    m_window.model = std::make_unique<MainWindowModel>(m_window.store.get(), Clock::system());
    // The people the pickers offer, loaded by the collaboration poll's first check (the model
    // has started the watches).
    awaitOutcome(m_window.store->watches().checkCollaborationStamp());
    m_window.view = std::make_unique<TodayView>(m_window.model.get());
    m_window.view->resize(1280, 840);
    m_window.view->show();
    if (!QTest::qWaitForWindowExposed(m_window.view.get()))
        return false;
    // Cleared last, so that the traffic of signing in and polling does not count in tests that
    // compare exact totals, such as the single write in saveAnEdit().
    m_service->clearRequests();
    return true;
}

// Goes through the model instead of a click on a card. Null means that the store knows no task of
// that id or that no sheet was there when the wait ended, so callers check the result before using
// it.
TaskDetailSheet *TaskFlowsEndToEnd::openTask(const QString &taskId)
{
    const std::optional<TodayTask> task = m_window.store->taskReads().remoteTaskById(taskId);
    if (!task)
        return nullptr;
    m_window.model->openTask(*task, false);
    waitUntil([&] { return sheet() && sheet()->isVisible(); });
    return sheet();
}

// Looked up afresh on each call, so waits can poll it. qobject_cast passes null through: no host,
// a host of another class and other content all give null.
TaskDetailSheet *TaskFlowsEndToEnd::sheet() const
{
    auto *host = qobject_cast<MacTaskDetailHost *>(m_window.view->taskDetailHost());
    return host ? qobject_cast<TaskDetailSheet *>(host->content()) : nullptr;
}

// Keeps the order of the service's log, which topicFromTheTaskCentre() relies on when it looks at
// the last write. Requests answered with an injected failure count as well.
QList<RecordedRequest> TaskFlowsEndToEnd::writes() const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : m_service->requests()) {
        if (request.method != "GET")
            found << request;
    }
    return found;
}

// Compares the whole path, so a write to a task and one to its "/terminate" or "/publish" stay
// apart. The method is not looked at beyond being no GET.
QList<RecordedRequest> TaskFlowsEndToEnd::writesTo(const QString &path) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : writes()) {
        if (request.path == path)
            found << request;
    }
    return found;
}

// Also true before any overlay has opened, so waiting on it means something only after the sheet
// has been seen.
bool TaskFlowsEndToEnd::overlayClosed() const
{
    return !m_window.view->taskDetailHost() || !m_window.view->taskDetailHost()->isVisible();
}

// The topic pack opened from its card on the task centre: two items done with titles typed,
// 提交 sends one completion for both and closes the overlay.
void TaskFlowsEndToEnd::topicFromTheTaskCentre()
{
    QVERIFY(open(SampleOrganisation::superAdminId));
    MacSidebarTabButton *tasksButton = nullptr;
    // Matched by the tab it stands for, so neither its label nor its place in the sidebar matters.
    for (MacSidebarTabButton *button : m_window.view->findChild<MacSidebar *>()->buttons()) {
        if (button->item() == AppTab::Tasks)
            tasksButton = button;
    }
    QVERIFY(tasksButton);
    QTest::mouseClick(tasksButton, Qt::LeftButton);
    auto *page = qobject_cast<TaskPage *>(m_window.view->currentPage());
    // Checked without a wait: the click has to change the page before it returns.
    QVERIFY(page);
    // The pack's topics fold into one card of their day, project, stage and person.
    QString key;
    QVERIFY(waitUntil([&] {
        for (const QString &id : page->boardIds()) {
            // The pattern starts at the separator after the day, so it fits whatever day the
            // service's sample data falls on. With several matches the last one is kept.
            if (id.contains(QStringLiteral("|茶隐·品牌号|选题|m-chen")))
                key = id;
        }
        return !key.isEmpty();
    }));
    QWidget *card = nullptr;
    // While the board has no tile for the key, each round of the wait scrolls 200 further down and
    // asks again. The scroll bar clamps its value, so rounds at the bottom change nothing.
    QVERIFY(waitUntil([&] {
        card = page->board()->tileForKey(key);
        if (!card) {
            auto *scroll = page->findChild<QScrollArea *>(QStringLiteral("taskPageBoardScroll"));
            if (scroll)
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + 200);
        }
        return card != nullptr;
    }));
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    QVERIFY(waitUntil([&] { return sheet() && sheet()->isVisible(); }));
    TaskDetailSheet *detail = sheet();
    auto *bar = detail->findChild<TaskActionBar *>();
    QVERIFY(bar && bar->isVisible());
    saveSettledScreenshot(m_window.view.get(), QStringLiteral("e2e-flows-topic-opened"));

    const QStringList items {QStringLiteral("t-01"), QStringLiteral("t-02")};
    const QStringList titles {QStringLiteral("春茶上新：明前龙井"), QStringLiteral("茶山日出")};
    // Both lists are read with the same index, so titles must stay in the order of items; the
    // request is compared in that order too.
    for (int i = 0; i < items.size(); ++i) {
        auto *done = named<QAbstractButton>(detail, "taskSubtaskDone-" + items.at(i));
        QVERIFY2(done, qPrintable(items.at(i)));
        QTest::mouseClick(done, Qt::LeftButton);
        auto *title = named<QLineEdit>(detail, "taskSubtaskTitle-" + items.at(i));
        QVERIFY(title);
        // Empties the field first, as the check on the first item needs a done item whose title is
        // blank.
        title->setFocus();
        title->selectAll();
        QTest::keyClick(title, Qt::Key_Backspace);
        if (i == 0) {
            // A done item without a title: 提交 stops on the check and says why.
            QCOMPARE(bar->primaryButton()->text(), QStringLiteral("提交"));
            QTest::mouseClick(bar->primaryButton(), Qt::LeftButton);
            QVERIFY(bar->hintLine()->isVisible());
            QCOMPARE(bar->hintLine()->text(), QStringLiteral("请先填写选题"));
            saveSettledScreenshot(m_window.view.get(), QStringLiteral("e2e-flows-bar-hint"));
            // The refusal happens in the window: nothing has been sent, not even a save of the
            // emptied title.
            QVERIFY(writes().isEmpty());
        }
        typeInto(title, titles.at(i));
    }
    QVERIFY(bar->primaryButton()->isEnabled());
    // The hint may go a little after the text changes, so this one polls while the button is
    // checked at once.
    QTRY_VERIFY(bar->hintLine()->isHidden());

    // The completion waits a moment on the service, so the busy bar can be seen.
    m_service->addFault({.path = QStringLiteral("/app/tasks/t-01/complete-topic"),
                         .kind = LocalFault::Kind::Delay,
                         .delayMs = 800});
    QTest::mouseClick(bar->primaryButton(), Qt::LeftButton);
    // The spinner has to be caught while the service holds the answer back for 800 ms; 3000 is
    // just the limit of the wait. The longer limit below covers the delay and the title saves.
    QVERIFY(waitUntil([&] { return bar->spinner()->isVisible(); }, 3000));
    saveSettledScreenshot(m_window.view.get(), QStringLiteral("e2e-flows-bar-busy"));
    QVERIFY(waitUntil([&] { return overlayClosed(); }, 20000));

    const QList<RecordedRequest> completions
        = writesTo(QStringLiteral("/app/tasks/t-01/complete-topic"));
    // One request under the first item's id stands for both items; a completion per item would
    // miss the second path but fail the itemIds comparison.
    QCOMPARE(completions.size(), 1);
    const QJsonObject body = bodyOf(completions.first());
    QCOMPARE(body.value("itemIds").toArray(), (QJsonArray {"t-01", "t-02"}));
    QCOMPARE(body.value("titles").toArray(), (QJsonArray {titles.at(0), titles.at(1)}));
    // The test picks nobody, yet there is an entry for each item: ids, titles and assignees are
    // matched by position, so the three arrays keep the same length of two.
    QCOMPARE(body.value("assigneeIds").toArray(), (QJsonArray {"", ""}));
    QCOMPARE(body.value("handoff").toBool(), true);
    // The titles were saved on their items before the completion.
    QStringList order;
    for (const RecordedRequest &request : writes())
        order << QString::fromLatin1(request.method) + ' ' + request.path;
    // Looking at the last entry is enough, since a title saved after the completion would take its
    // place.
    QCOMPARE(order.last(), QStringLiteral("POST /app/tasks/t-01/complete-topic"));
}

// A publish-stage task: the item marked done, share text pasted and filtered to its link, 发布
// sends one publication with one item.
void TaskFlowsEndToEnd::publishWithPastedShareText()
{
    QVERIFY(open(SampleOrganisation::superAdminId));
    // A task waiting for review first: the bar reads 审核中 and cannot be pressed.
    TaskDetailSheet *review = openTask(QStringLiteral("t-10"));
    QVERIFY(review);
    auto *reviewBar = review->findChild<TaskActionBar *>();
    QCOMPARE(reviewBar->primaryButton()->text(), QStringLiteral("审核中"));
    QVERIFY(!reviewBar->primaryButton()->isEnabled());
    saveSettledScreenshot(m_window.view.get(), QStringLiteral("e2e-flows-bar-in-review"));
    QTest::mouseClick(named<QAbstractButton>(review, "taskDetailClose"), Qt::LeftButton);
    // The first overlay has to be gone before the next task is opened, or the wait in openTask()
    // could be met at once by the sheet still showing t-10.
    QVERIFY(waitUntil([&] { return overlayClosed(); }));

    TaskDetailSheet *detail = openTask(QStringLiteral("t-09"));
    QVERIFY(detail);
    auto *bar = detail->findChild<TaskActionBar *>();
    QCOMPARE(bar->primaryButton()->text(), QStringLiteral("发布"));
    // Disabled until the item is marked done; the click below also brings up the link field.
    QVERIFY(!bar->primaryButton()->isEnabled());
    QTest::mouseClick(named<QAbstractButton>(detail, "taskSubtaskDone-t-09"), Qt::LeftButton);
    auto *link = named<QLineEdit>(detail, "taskSubtaskPublishLink-t-09");
    QVERIFY(link && link->isVisible());
    link->setFocus();
    link->selectAll();
    typeInto(link, QStringLiteral("拉花教学 https://v.douyin.com/iLaHua/ 复制此链接，打开抖音"));
    // The filter keeps the address and drops the words and blanks on both sides of it.
    QTest::mouseClick(named<QAbstractButton>(detail, "taskSubtaskFilterLink-t-09"), Qt::LeftButton);
    QCOMPARE(link->text(), QStringLiteral("https://v.douyin.com/iLaHua/"));
    QVERIFY(bar->primaryButton()->isEnabled());
    QTest::mouseClick(bar->primaryButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return overlayClosed(); }, 20000));

    const QList<RecordedRequest> published = writesTo(QStringLiteral("/app/tasks/t-09/publish"));
    QCOMPARE(published.size(), 1);
    const QJsonArray sent = bodyOf(published.first()).value("items").toArray();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).toObject().value("url").toString(),
             QStringLiteral("https://v.douyin.com/iLaHua/"));
    // The key is absent, not false. recordPublication() sends to the same kind of path with
    // "direct" set to true, and this key tells the two apart.
    QVERIFY(!bodyOf(published.first()).contains("direct"));
}

// An edited title and nothing done: 确认 saves the one change and closes the overlay.
void TaskFlowsEndToEnd::saveAnEdit()
{
    QVERIFY(open(SampleOrganisation::superAdminId));
    TaskDetailSheet *detail = openTask(QStringLiteral("t-32"));
    QVERIFY(detail);
    auto *bar = detail->findChild<TaskActionBar *>();
    // Nothing has been changed or marked done yet, so there is nothing to confirm.
    QVERIFY(!bar->primaryButton()->isEnabled());
    auto *title = named<QLineEdit>(detail, "taskSubtaskTitle-t-32");
    QVERIFY(title);
    title->setFocus();
    title->selectAll();
    QTest::keyClick(title, Qt::Key_Backspace);
    typeInto(title, QStringLiteral("秋季徒步：三条入门路线"));
    // The label follows the state: with a change but no done item it reads 确认, where the topic
    // test, with an item done, gets 提交.
    QCOMPARE(bar->primaryButton()->text(), QStringLiteral("确认"));
    QVERIFY(bar->primaryButton()->isEnabled());
    saveSettledScreenshot(m_window.view.get(), QStringLiteral("e2e-flows-bar-confirm-edited"));
    QTest::mouseClick(bar->primaryButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return overlayClosed(); }, 20000));

    // Uses writes() and not writesTo(), so a stray write to any other path fails the test, as
    // would a separate save for the moment when the title was empty.
    const QList<RecordedRequest> all = writes();
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().method, QByteArray("PATCH"));
    QCOMPARE(all.first().path, QStringLiteral("/app/tasks/t-32"));
    // The title is kept as the task's note. It is read without a wait, so the store must hold the
    // new text by the time the overlay closes.
    QCOMPARE(m_window.store->taskReads().remoteTaskById("t-32")->note(),
             QStringLiteral("秋季徒步：三条入门路线"));
}

// The red terminate button, the prompt empty, busy and with a failure, then the termination.
void TaskFlowsEndToEnd::terminateWithAReason()
{
    QVERIFY(open(SampleOrganisation::superAdminId));
    TaskDetailSheet *detail = openTask(QStringLiteral("t-32"));
    QVERIFY(detail);
    auto *terminate = named<QAbstractButton>(detail, "taskTerminateButton");
    QVERIFY(terminate && terminate->isVisible());
    saveSettledScreenshot(m_window.view.get(), QStringLiteral("e2e-flows-bar-confirm"));
    QTest::mouseClick(terminate, Qt::LeftButton);
    auto *prompt = detail->findChild<MacTaskTerminationPrompt *>();
    // The prompt may not exist right after the click, so each round looks it up again: the comma
    // operator first assigns prompt, then yields whether it is there and visible.
    QVERIFY(waitUntil([&] {
        return prompt = detail->findChild<MacTaskTerminationPrompt *>(),
               prompt && prompt->isVisible();
    }));
    auto *field = prompt->prompt()->findChild<QPlainTextEdit *>();
    QVERIFY(field);
    // The window's focus goes to the field (Xvfb has no window manager to make it active).
    QTRY_COMPARE(m_window.view->focusWidget(), field);
    QVERIFY(!prompt->prompt()->canConfirm());
    saveSettledScreenshot(m_window.view.get(), QStringLiteral("e2e-flows-termination-empty"));

    // Two blanks before and one after: reason() and the request are both expected without them.
    typeInto(field, QStringLiteral("  客户取消合作 "));
    QVERIFY(prompt->prompt()->canConfirm());
    // The first confirmation fails and keeps the prompt open with the reason and the hint.
    m_service->addFault({.path = QStringLiteral("/app/tasks/t-32/terminate"),
                         .status = 500,
                         .message = QStringLiteral("服务忙")});
    // Return confirms here instead of adding a line break to the text field; the second attempt
    // uses the button, so both ways are covered.
    QTest::keyClick(field, Qt::Key_Return);
    // Both conditions are needed. The prompt is also not busy before the request goes out, and the
    // request is already logged while its answer is still on the way.
    QVERIFY(waitUntil([&] {
        return writesTo(QStringLiteral("/app/tasks/t-32/terminate")).size() == 1
            && !prompt->prompt()->isBusy();
    }));
    QVERIFY(prompt->isVisible());
    QCOMPARE(prompt->prompt()->reason(), QStringLiteral("客户取消合作"));
    saveSettledScreenshot(m_window.view.get(), QStringLiteral("e2e-flows-termination-failed"));

    // The second waits a moment on the service: the prompt is busy, then the overlay closes.
    m_service->addFault({.path = QStringLiteral("/app/tasks/t-32/terminate"),
                         .kind = LocalFault::Kind::Delay,
                         .delayMs = 800});
    // The 500 is used up by the first request: this one, on the same path, meets just the delay
    // and goes through.
    QTest::mouseClick(prompt->findChild<QAbstractButton *>(QStringLiteral("reasonPromptConfirm")),
                      Qt::LeftButton);
    QVERIFY(waitUntil([&] { return prompt->prompt()->isBusy(); }, 3000));
    saveSettledScreenshot(m_window.view.get(), QStringLiteral("e2e-flows-termination-busy"));
    QVERIFY(waitUntil([&] { return overlayClosed(); }, 20000));
    const QList<RecordedRequest> sent = writesTo(QStringLiteral("/app/tasks/t-32/terminate"));
    // The failed attempt and the successful one. A third entry would mean that something was sent
    // again without being asked.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(bodyOf(sent.last()).value("reason").toString(), QStringLiteral("客户取消合作"));
    QVERIFY(m_window.store->taskReads().remoteTaskById("t-32")->terminated());
}

// "记录发布" on the self-operated project's task: the alert, the pasted share text, one direct
// publication with the task's version.
void TaskFlowsEndToEnd::recordPublication()
{
    QVERIFY(open(SampleOrganisation::directorId));
    // Taken before the sheet opens, to be compared with the expectedVersion that the publication
    // carries.
    const qint64 version = m_window.store->taskReads().remoteTaskById("t-29")->version();
    TaskDetailSheet *detail = openTask(QStringLiteral("t-29"));
    QVERIFY(detail);
    auto *bar = detail->findChild<TaskActionBar *>();
    auto *record = named<QAbstractButton>(detail, "task-record-publication");
    QVERIFY(record && record->isVisible());
    QTest::mouseClick(record, Qt::LeftButton);
    // The bar may have no alert before the click, hence the null check in each round.
    QVERIFY(waitUntil([&] { return bar->alert() && bar->alert()->isVisible(); }));
    // The window shows it: its ink save button is drawn over the dimmed sheet.
    auto *save
        = bar->alert()->findChild<QAbstractButton *>(QStringLiteral("taskRecordPublicationSave"));
    // Needed before the grab, or the picture could show a layout that is still moving.
    QVERIFY(waitUntilSettled(m_window.view.get()));
    const QImage shown = m_window.view->grab().toImage();
    const QPoint inside = save->mapTo(m_window.view.get(), QPoint(14, save->height() / 2));
    // The grabbed image is in device pixels while the point is in logical ones: at a ratio of 2,
    // (100, 50) is read at (200, 100). lightness() runs from 0 to 255, so below 80 asks for a dark
    // pixel; a failure prints the colour found.
    QVERIFY2(shown.pixelColor(inside * shown.devicePixelRatio()).lightness() < 80,
             qPrintable(shown.pixelColor(inside * shown.devicePixelRatio()).name()));
    // No filter button is pressed here, unlike in publishWithPastedShareText(): saving has to take
    // the link out of the text by itself.
    typeInto(bar->alert()->linkField(),
             QStringLiteral("星河 设备清单 https://v.douyin.com/iRec01/ 复制此链接"));
    saveSettledScreenshot(m_window.view.get(), QStringLiteral("e2e-flows-record-alert"));
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return overlayClosed(); }, 20000));
    const QList<RecordedRequest> published = writesTo(QStringLiteral("/app/tasks/t-29/publish"));
    QCOMPARE(published.size(), 1);
    const QJsonObject body = bodyOf(published.first());
    QCOMPARE(body.value("direct").toBool(), true);
    QCOMPARE(body.value("expectedVersion").toInteger(), version);
    // Compares the whole array, so a second item or an extra key in the item fails too.
    QCOMPARE(body.value("items").toArray(),
             (QJsonArray {QJsonObject {{"id", "t-29"}, {"url", "https://v.douyin.com/iRec01/"}}}));
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// below, after the class.
QTEST_MAIN(TaskFlowsEndToEnd)
#include "tst_TaskFlowsEndToEnd.moc"
