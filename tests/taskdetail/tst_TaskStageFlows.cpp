/*
 * Runs a task overlay's completion, termination and publication flows against a local service,
 * then checks both the requests that went out and the state left in the model. A test opens a task
 * through Opened, edits drafts, starts a flow and waits for it to end before it reads the recorded
 * paths and bodies. Flows end in the background, so the order matters: faults are added before the
 * flow starts, and counts are read after the wait. Success shows as a close request, a finished
 * flag or a tick, while failure shows as a hint with the overlay still open. The count of success
 * cues is shared by the tests and set back to zero before each one.
 */
#include "TaskDetailFixture.h"

#include "MacFormActionButton.h"
#include "PlainTextButton.h"
#include "StoreFailure.h"
#include "TaskActionBar.h"
#include "TaskActionBarRules.h"
#include "TaskDirectPublication.h"
#include "TaskPrimaryPress.h"
#include "TaskReads.h"
#include "TaskRecordPublicationAlert.h"
#include "TaskStageFlows.h"

#include "SuccessCue.h"
#include <QLineEdit>

#include <QtTest>

// Both types are used as data columns, and QtTest keeps column values in QVariant, which needs
// them known to the meta-type system.
Q_DECLARE_METATYPE(LocalFault)
Q_DECLARE_METATYPE(StoreFailure)

namespace {

// A signed-in store on the local service with the overlay opened on one of its tasks.
struct Opened
{
    // Declared first so that it is destroyed last: the model is built on the fixture's session and
    // has to go before it.
    DetailFixture f;
    std::unique_ptr<TaskDetailModel> model;
    // Watches the model built in the constructor. A test that assigns another model needs a spy of
    // its own, because this one does not move over.
    std::unique_ptr<QSignalSpy> closes;

    explicit Opened(const QString &id, const QString &token = linToken)
    {
        // A failed sign-in ends the whole run. A QVERIFY here would return from the constructor
        // alone, and the test would carry on without a model.
        if (!f.store.signIn(token))
            qFatal("sign-in on the local service failed");
        // The lookup result is dereferenced unchecked, so the id has to name a task that the
        // signed-in account can read.
        model = f.model(*f.session().taskReads().remoteTaskById(id));
        model->prepareOnAppear();
        closes = std::make_unique<QSignalSpy>(model.get(), &TaskDetailModel::closeRequested);
        // Requests made by signing in and opening are dropped here, so a count of 1 in a test
        // means one request made by the test's own steps.
        f.store.service.clearRequests();
    }
    TaskSubtasksState &state() { return TaskDetailTestAccess::state(model->subtasks()); }
    // Writes the done marks straight into the state by item id. It covers the items present at the
    // time of the call, so an item added later needs another call.
    void markAllDone()
    {
        for (const TodayTask &item : std::as_const(state().localChildren))
            state().childCompletedOverrides.insert(item.id(), true);
    }
    // Adds an item made only in the overlay, titled and due on its own, and marks every item
    // done; answers the item as it was added.
    TodayTask addDoneLocalItem(const QString &title)
    {
        // The new item is taken from the end of the list, and a copy is kept. That copy still has
        // the "local-" id after the service has given the item a real one.
        model->subtasks().addChild();
        const TodayTask local = model->subtasks().state().localChildren.last();
        model->subtasks().setChildTitleText(title, local);
        TaskDetailTestAccess::state(model->dueDate())
            .childDeadlines.insert(local.id(), shanghai(2024, 3, 6, 9, 0));
        TaskDetailTestAccess::state(model->dueDate()).splitTimes = true;
        markAllDone();
        return local;
    }
    // Presses the primary button and waits until the press is over.
    bool press()
    {
        // Answers false at once if the press is refused, or if the flow is still running after 10
        // seconds. True means that the press is over, not that it succeeded: the failure tests
        // also expect true.
        if (!TaskPrimaryPress::press(*model, &TaskStageFlows::run))
            return false;
        return QTest::qWaitFor([this] { return !model->stageActions().state().primaryInFlight; },
                               10000);
    }
    QJsonObject body(const QString &path) const { return lastBody(f.store, path); }
    qsizetype posts(const QString &path) const { return f.store.requestCount("POST", path); }
};

// Builds the list expected when no item has a value: emptyTexts(1) is an array holding one empty
// string, which does not compare equal to an empty array.
QJsonArray emptyTexts(int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array << QString();
    return array;
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills the rows for the slot it is
// named after, which then runs once per row.
class TaskStageFlowsTest : public QObject
{
    Q_OBJECT

    // The success cues played, counted by an injected player.
    int m_cues = 0;

private slots:
    void initTestCase()
    {
        // Test mode moves the standard paths to separate test folders, so a run does not touch the
        // user's own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        // A fixed default locale keeps text formatted through QLocale the same whatever the
        // machine is set to.
        QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
        SuccessCue::setPlayer([this] { ++m_cues; });
    }
    // QtTest calls this before each test and each data row, so the count covers a single row.
    void init() { m_cues = 0; }
    // The player captures this object, so it is taken out before the object is destroyed.
    void cleanupTestCase() { SuccessCue::setPlayer({}); }

    void topicCompletes()
    {
        Opened o(QStringLiteral("t-27"));
        o.markAllDone();
        const TodayTask item = o.model->subtasks().state().localChildren.first();
        o.model->subtasks().setChildTitleText(QStringLiteral("开学季：书包里有什么"), item);
        QVERIFY(o.press());
        QCOMPARE(o.posts("/app/tasks/t-27/complete-topic"), 1);
        const QJsonObject body = o.body("/app/tasks/t-27/complete-topic");
        // A task opened without subtasks is its own single item. The arrays run in parallel: index
        // 0 of itemIds, titles and assigneeIds all describe t-27.
        QCOMPARE(body.value("itemIds").toArray(), QJsonArray {"t-27"});
        QCOMPARE(body.value("titles").toArray(), QJsonArray {"开学季：书包里有什么"});
        // With no assignee chosen the item still fills its place with an empty string, which keeps
        // the arrays the same length.
        QCOMPARE(body.value("assigneeIds").toArray(), emptyTexts(1));
        QCOMPARE(body.value("handoff").toBool(), true);
        // No due time was set for the item, and the key is then left out rather than sent empty.
        QVERIFY(!body.contains("dueAts"));
        // A leftover hint would be the reason the flow stopped, so it is printed if this check
        // fails.
        QVERIFY2(!o.model->subtasks().state().childHint,
                 qPrintable(o.model->subtasks().state().childHint.value_or("")));
        // A completion that went through asks to close once, moves the tick from 0 to 1, plays one
        // cue and is no longer working.
        QCOMPARE(o.closes->size(), 1);
        QCOMPARE(o.model->stageActions().state().completionTick, 1);
        QCOMPARE(m_cues, 1);
        QVERIFY(!o.model->stageActions().state().isWorking);
    }

    // A local item is created and adopted before the request names it.
    void shootCreatesLocalItemsFirst()
    {
        Opened o(QStringLiteral("t-20"));
        const TodayTask local = o.addDoneLocalItem(QStringLiteral("营地美食：补拍"));
        QVERIFY(local.id().startsWith("local-"));
        QVERIFY(o.press());
        QCOMPARE(o.posts("/app/tasks"), 1);
        // Read again from the model, because the copy in local keeps its old id. The item stays
        // last in the list and only its id is looked at here.
        const QString created = o.model->subtasks().state().localChildren.last().id();
        QVERIFY(!created.startsWith("local-"));
        QCOMPARE(o.posts("/app/tasks/t-20/complete-shoot"), 1);
        const QJsonObject body = o.body("/app/tasks/t-20/complete-shoot");
        // Ids follow the order of the list, the opened task first and the added item second. The
        // outer parentheses stop the macro from splitting its arguments at the comma inside the
        // braces.
        QCOMPARE(body.value("itemIds").toArray(), (QJsonArray {"t-20", created}));
        QCOMPARE(body.value("handoff").toBool(), true);
        QCOMPARE(o.closes->size(), 1);
    }

    // Run without the save that comes first on a press: the flow creates the local item itself,
    // and the request still names it by the title its draft holds.
    void flowNamesItsOwnLocalItemsByTheirTitles()
    {
        Opened o(QStringLiteral("t-20"));
        o.addDoneLocalItem(QStringLiteral("营地美食：补拍"));
        TaskStageFlows::run(o.model.get(), TaskPrimaryPress::Flow::Shoot);
        // The flow was started without press(), so its end is taken from the close request instead
        // of from the in-flight flag.
        QVERIFY(QTest::qWaitFor([&o] { return o.closes->size() == 1; }, 10000));
        QCOMPARE(o.posts("/app/tasks"), 1);
        const QJsonArray titles
            = o.body("/app/tasks/t-20/complete-shoot").value("titles").toArray();
        // Two titles for two items: index 0 belongs to t-20 and index 1 to the added item.
        QCOMPARE(titles.size(), 2);
        QCOMPARE(titles.at(1).toString(), QStringLiteral("营地美食：补拍"));
    }

    void scriptSendsTheNormalisedLink()
    {
        Opened o(QStringLiteral("t-31"));
        o.markAllDone();
        TaskDetailTestAccess::state(o.model->fields()).draftScripts
            = {QStringLiteral("docs.example.com/s/31")};
        QVERIFY(o.press());
        const QJsonObject body = o.body("/app/tasks/t-31/complete-script");
        QCOMPARE(body.value("scriptUrl").toString(),
                 QStringLiteral("https://docs.example.com/s/31"));
        QCOMPARE(body.value("itemIds").toArray(), QJsonArray {"t-31"});
        QCOMPARE(o.closes->size(), 1);
    }

    void editSubmitsCoversAndCaptions()
    {
        Opened o(QStringLiteral("t-28"));
        o.markAllDone();
        // Caption 0 belongs to the only item, so the request should carry one id and one caption
        // at the same index.
        o.model->fields().setCaptionText(0, QStringLiteral("月子餐七天不重样"));
        QVERIFY(o.press());
        const QJsonObject body = o.body("/app/tasks/t-28/submit-edit");
        QCOMPARE(body.value("itemIds").toArray(), QJsonArray {"t-28"});
        QCOMPARE(body.value("captions").toArray(), QJsonArray {"月子餐七天不重样"});
        QCOMPARE(o.closes->size(), 1);
        QVERIFY(!o.model->stageActions().state().showsBlockingHint);
    }

    // Pasted share text is saved as its link alone and published as one trimmed item.
    void publishSendsOneItem()
    {
        Opened o(QStringLiteral("t-29"));
        o.markAllDone();
        o.model->fields().setPublishLinkText(
            0, QStringLiteral("设备清单 https://v.douyin.com/iAbCdEf/ 复制此链接"));
        QVERIFY(o.press());
        QCOMPARE(o.posts("/app/tasks/t-29/publish"), 1);
        const QJsonArray items = o.body("/app/tasks/t-29/publish").value("items").toArray();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.at(0).toObject().value("url").toString(),
                 QStringLiteral("https://v.douyin.com/iAbCdEf/"));
        QCOMPARE(items.at(0).toObject().value("id").toString(), QStringLiteral("t-29"));
        // An ordinary publication leaves this key out; the direct one further down sends it as
        // true.
        QVERIFY(!o.body("/app/tasks/t-29/publish").contains("direct"));
        QVERIFY(o.model->stageActions().state().didFinishFlow);
        QCOMPARE(o.closes->size(), 1);
    }

    // A failed completion keeps the overlay open with the edits and says why.
    void failureKeepsTheOverlayOpen_data()
    {
        QTest::addColumn<LocalFault>("fault");
        QTest::addColumn<QString>("hint");
        // The fault is tied to the completion path, so a save sent before it on another path is
        // not affected. The service's own message should reach the hint unchanged.
        QTest::newRow("service message") << LocalFault {.path = "/app/tasks/t-27/complete-topic",
                                                        .status = 409,
                                                        .message = QStringLiteral("任务已被修改")}
                                         << "任务已被修改";
        // With the connection dropped, the client cannot know whether the service acted. The empty
        // hint column stands for the fixed text that the test compares with instead.
        QTest::newRow("dropped connection")
            << LocalFault {.path = "/app/tasks/t-27/complete-topic", .kind = LocalFault::Kind::Drop}
            << QString();
    }
    void failureKeepsTheOverlayOpen()
    {
        QFETCH(LocalFault, fault);
        QFETCH(QString, hint);
        Opened o(QStringLiteral("t-27"));
        o.markAllDone();
        o.f.store.service.addFault(fault);
        QVERIFY(o.press());
        // One request and no more: repeating a completion whose outcome is unknown could carry it
        // out twice.
        QCOMPARE(o.posts("/app/tasks/t-27/complete-topic"), 1);
        QCOMPARE(o.closes->size(), 0);
        QCOMPARE(m_cues, 0);
        QVERIFY(!o.model->stageActions().state().isWorking);
        QVERIFY(o.model->stageActions().state().showsBlockingHint);
        // Checked before the comparisons below dereference it.
        QVERIFY(o.model->subtasks().state().childHint);
        if (!hint.isEmpty())
            QCOMPARE(*o.model->subtasks().state().childHint, hint);
        else
            QCOMPARE(*o.model->subtasks().state().childHint,
                     QStringLiteral("连接中断，操作结果尚未确认，请刷新核对"));
        // The done mark outlives the failure, so the user can press again without marking the item
        // a second time.
        QVERIFY(o.model->subtasks().isChildDone(o.model->subtasks().state().localChildren.first()));
    }

    // Three targets, the second fails: confirming again sends the second and third only.
    void terminationResumesAfterAFailure()
    {
        Opened o(QStringLiteral("t-20"));
        const TaskReads &reads = o.f.session().taskReads();
        // Replaces the model with a pack of three existing tasks. The first model is destroyed
        // here, which is why a separate spy is made below.
        o.model
            = o.f.model(detailTask(QStringLiteral("pack-local"), QStringLiteral("拍摄"),
                                   {*reads.remoteTaskById("t-24"), *reads.remoteTaskById("t-25"),
                                    *reads.remoteTaskById("t-20")},
                                   3));
        o.model->prepareOnAppear();
        QSignalSpy closes(o.model.get(), &TaskDetailModel::closeRequested);
        o.model->deletion().beginTermination();
        QVERIFY(o.model->deletion().state().isTerminateDialogPresented);
        // Targets keep the order in which the subtasks were given, and that order decides which
        // ones have been sent when the second fails.
        QCOMPARE(o.model->deletion().state().terminationTargets,
                 (QStringList {"t-24", "t-25", "t-20"}));
        o.model->deletion().setTerminateReason(QStringLiteral("  客户取消合作 \n"));
        o.f.store.service.addFault({.path = "/app/tasks/t-25/terminate",
                                    .status = 500,
                                    .message = QStringLiteral("服务忙")});
        o.model->deletion().confirmTermination();
        // The trimmed reason is back in the state as soon as the call returns, before any answer:
        // the leading spaces and the trailing space and newline are gone.
        QCOMPARE(o.model->deletion().state().terminateReason, QStringLiteral("客户取消合作"));
        // This wait relies on isWorking being set by the time confirmTermination returns;
        // otherwise it would end at once and the hint would be read too early.
        QTRY_VERIFY(!o.model->stageActions().state().isWorking);
        QCOMPARE(o.model->deletion().state().terminateHint, std::optional<QString>("服务忙"));
        QVERIFY(o.model->deletion().state().isTerminateDialogPresented);
        QCOMPARE(o.posts("/app/tasks/t-24/terminate"), 1);
        // The flow stops at the first failure, so the third target has not been sent.
        QCOMPARE(o.posts("/app/tasks/t-20/terminate"), 0);
        QCOMPARE(o.body("/app/tasks/t-24/terminate").value("reason").toString(),
                 QStringLiteral("客户取消合作"));

        o.model->deletion().confirmTermination();
        QTRY_COMPARE(closes.size(), 1);
        // Counts add up over both confirmations: t-24 once, t-25 twice (one failure, one success)
        // and t-20 once.
        QCOMPARE(o.posts("/app/tasks/t-24/terminate"), 1);
        QCOMPARE(o.posts("/app/tasks/t-25/terminate"), 2);
        QCOMPARE(o.posts("/app/tasks/t-20/terminate"), 1);
        QVERIFY(!o.model->deletion().state().isTerminateDialogPresented);
    }

    // Cancelled after a failure and opened again: the reason stays, the hint and the record of
    // terminated targets go.
    void terminationReopenedAfterAFailure()
    {
        Opened o(QStringLiteral("t-20"));
        o.model->deletion().beginTermination();
        o.model->deletion().setTerminateReason(QStringLiteral("客户取消合作"));
        o.f.store.service.addFault({.path = "/app/tasks/t-20/terminate",
                                    .status = 500,
                                    .message = QStringLiteral("服务忙")});
        o.model->deletion().confirmTermination();
        QTRY_VERIFY(!o.model->stageActions().state().isWorking);
        QCOMPARE(o.model->deletion().state().terminateHint, std::optional<QString>("服务忙"));
        o.model->deletion().cancelTermination();
        QVERIFY(!o.model->deletion().state().isTerminateDialogPresented);
        QCOMPARE(o.model->deletion().state().terminateReason, QStringLiteral("客户取消合作"));

        o.model->deletion().beginTermination();
        QVERIFY(o.model->deletion().state().isTerminateDialogPresented);
        QCOMPARE(o.model->deletion().state().terminateReason, QStringLiteral("客户取消合作"));
        // The hint is looked at after reopening, not after cancelling, so the test leaves open
        // which of the two calls clears it.
        QVERIFY(!o.model->deletion().state().terminateHint);
        QVERIFY(o.model->deletion().state().terminatedTargetIds.isEmpty());
        QCOMPARE(o.model->deletion().state().terminationTargets, QStringList {"t-20"});
    }

    void terminationRefusals_data()
    {
        // The hint column is the text expected in the termination dialog. The unsaved-edits row
        // leaves it empty because the dialog never opens and the message appears as the subtasks'
        // hint.
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("opens");
        QTest::newRow("unsaved edits") << "客户取消" << true << QString() << false;
        // A reason of white space is refused without any text, although the dialog is open.
        QTest::newRow("blank reason") << " \n " << false << QString() << true;
        // One over the limit of 40 named in the hint. The character takes a single UTF-16 unit, so
        // 41 of them are 41 graphemes as well.
        QTest::newRow("41 graphemes")
            << QString(41, QChar(0x8336)) << false << "请填写终止原因，最多40字" << true;
    }
    // Refusals send nothing.
    void terminationRefusals()
    {
        QFETCH(QString, reason);
        QFETCH(bool, edited);
        QFETCH(QString, hint);
        QFETCH(bool, opens);
        Opened o(QStringLiteral("t-20"));
        // A changed title is an unsaved draft, which is enough for beginTermination to refuse.
        if (edited)
            o.model->subtasks().setChildTitleText(
                QStringLiteral("改过"), o.model->subtasks().state().localChildren.first());
        o.model->deletion().beginTermination();
        QCOMPARE(o.model->deletion().state().isTerminateDialogPresented, opens);
        if (!opens)
            QCOMPARE(o.model->subtasks().state().childHint,
                     std::optional<QString>("请先确认或放弃修改后再终止任务"));
        o.model->deletion().setTerminateReason(reason);
        if (opens)
            o.model->deletion().confirmTermination();
        // A full exchange with the service gives a stray request time to arrive, so that the count
        // of zero below means something.
        QVERIFY(o.f.store.service.roundTrip());
        QCOMPARE(o.posts("/app/tasks/t-20/terminate"), 0);
        QVERIFY(!o.model->stageActions().state().isWorking);
        QCOMPARE(o.model->deletion().state().terminateHint.value_or(QString()), hint);
    }

    void directPublicationCandidate_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("task");
        QTest::addColumn<bool>("offered");
        // This row and the next use the same task with different accounts, so the offer has to
        // depend on who is signed in as well as on the task.
        QTest::newRow("assignee on a self-operated project") << "local-token-chen"
                                                             << "t-29" << true;
        QTest::newRow("super admin who is not an assignee") << linToken << "t-29" << false;
        QTest::newRow("a subtask") << linToken << "t-24" << false;
        QTest::newRow("held for dispatch") << linToken << "t-26" << false;
    }
    void directPublicationCandidate()
    {
        QFETCH(QString, token);
        QFETCH(QString, task);
        QFETCH(bool, offered);
        Opened o(task, token);
        QCOMPARE(TaskDirectPublication::candidate(*o.model).has_value(), offered);
    }

    // Pasted share text sends only its link, as a direct publication with the captured version.
    void directPublicationSendsOnlyTheLink()
    {
        Opened o(QStringLiteral("t-29"), QStringLiteral("local-token-chen"));
        const std::optional<TodayTask> task = TaskDirectPublication::candidate(*o.model);
        QVERIFY(task);
        TaskActionBarRules::beginDirectPublish(*o.model, *task);
        QVERIFY(o.model->stageActions().state().showsDirectPublish);

        o.model->stageActions().setDirectPublishLink(QStringLiteral("看这里"));
        // Text without a link is refused before anything is sent. The outcome carries no error;
        // the refusal appears as the hint.
        QVERIFY(awaitOutcome(TaskDirectPublication::save(o.model.get())).error == std::nullopt);
        QCOMPARE(o.model->subtasks().state().childHint,
                 std::optional<QString>("请填写有效的发布链接"));
        QCOMPARE(o.posts("/app/tasks/t-29/publish"), 0);

        // A new link is enough to try again: the refusal did not end the direct publication, so it
        // is not begun a second time.
        o.model->stageActions().setDirectPublishLink(
            QStringLiteral("星河 设备清单 https://v.douyin.com/iXyZ12/ 复制此链接，打开抖音"));
        QVERIFY(awaitOutcome(TaskDirectPublication::save(o.model.get())).error == std::nullopt);
        QCOMPARE(o.posts("/app/tasks/t-29/publish"), 1);
        const QJsonObject body = o.body("/app/tasks/t-29/publish");
        QCOMPARE(body.value("direct").toBool(), true);
        // The version is that of the task captured before the alert opened, which lets the service
        // notice a change made since then.
        QCOMPARE(body.value("expectedVersion").toInteger(), task->version());
        // The whole array is compared, so an extra key in the item would fail the test as surely
        // as a wrong link.
        QCOMPARE(
            body.value("items").toArray(),
            (QJsonArray {QJsonObject {{"id", "t-29"}, {"url", "https://v.douyin.com/iXyZ12/"}}}));
        QVERIFY(o.model->stageActions().state().didFinishFlow);
        QVERIFY(!o.model->stageActions().state().isWorking);
        QCOMPARE(o.closes->size(), 1);
    }

    // A stale version gives the service's conflict text and keeps the alert's link.
    void directPublicationWithAStaleVersion()
    {
        Opened o(QStringLiteral("t-29"), QStringLiteral("local-token-chen"));
        const std::optional<TodayTask> task = TaskDirectPublication::candidate(*o.model);
        QVERIFY(task);
        TaskActionBarRules::beginDirectPublish(*o.model, *task);
        // Set after beginDirectPublish so that nothing stored by that call replaces it. If the
        // task is at version 5, the request names 6 and the service refuses it.
        TaskDetailTestAccess::state(o.model->stageActions()).directPublishVersion
            = task->version() + 1;
        o.model->stageActions().setDirectPublishLink(
            QStringLiteral("https://v.douyin.com/iXyZ12/"));
        // A conflict does not come back as an error in the outcome either. It has to be read from
        // the hint and the flags.
        QVERIFY(awaitOutcome(TaskDirectPublication::save(o.model.get())).error == std::nullopt);
        QCOMPARE(o.posts("/app/tasks/t-29/publish"), 1);
        // The service words this text, so the test asks only that there is some.
        QVERIFY(o.model->subtasks().state().childHint
                && !o.model->subtasks().state().childHint->isEmpty());
        QVERIFY(o.model->stageActions().state().showsBlockingHint);
        QVERIFY(!o.model->stageActions().state().didFinishFlow
                && !o.model->stageActions().state().isWorking);
        QCOMPARE(o.model->stageActions().state().directPublishLink,
                 QStringLiteral("https://v.douyin.com/iXyZ12/"));
        QCOMPARE(o.closes->size(), 0);
    }

    // "记录发布" shows for a qualifying task, opens its alert and saves the pasted link.
    void recordPublicationFromTheBar()
    {
        Opened o(QStringLiteral("t-29"), QStringLiteral("local-token-chen"));
        // Declared after the opened task, so the window and the bar it owns are destroyed before
        // the model the bar points to.
        QWidget window;
        window.resize(480, 700);
        auto *bar = new TaskActionBar(o.model.get(), &window);
        bar->setGeometry(0, 500, 480, 200);
        // A child widget counts as visible only once its window is shown, which the checks below
        // depend on.
        window.show();
        QVERIFY(bar->recordButton()->isVisible());
        QTest::mouseClick(bar->recordButton(), Qt::LeftButton);
        QVERIFY(bar->alert() && bar->alert()->isVisible());
        // Typed through the field itself, which shows that the alert passes its text on to the
        // model as it is entered.
        QTest::keyClicks(bar->alert()->linkField(), QStringLiteral("https://v.douyin.com/iRec01/"));
        QCOMPARE(o.model->stageActions().state().directPublishLink,
                 QStringLiteral("https://v.douyin.com/iRec01/"));
        auto *save = bar->alert()->findChild<QAbstractButton *>("taskRecordPublicationSave");
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(o.closes->size(), 1);
        QCOMPARE(o.posts("/app/tasks/t-29/publish"), 1);
        // The bar gives no alert once the flow has finished, so the successful save has also
        // dismissed it.
        QVERIFY(!bar->alert());
    }

    // The account changes while a write waits on the service: the flow stops there, sends
    // nothing more and asks for the task to be opened again; the overlay stays open.
    void accountChangeStopsTheFlow_data()
    {
        // flow chooses the steps, waitsOn is the request held back while the account changes, and
        // followUp is the request that would have come next. It is empty where the held write is
        // the last one.
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("waitsOn");
        QTest::addColumn<QString>("followUp");
        QTest::newRow("topic completion") << "topic"
                                          << "/app/tasks/t-27/complete-topic" << QString();
        QTest::newRow("save before the completion") << "save"
                                                    << "/app/tasks/t-27"
                                                    << "/app/tasks/t-27/complete-topic";
        QTest::newRow("creation of an added item") << "create"
                                                   << "/app/tasks"
                                                   << "/app/tasks/t-20/complete-shoot";
        QTest::newRow("edit submission") << "edit"
                                         << "/app/tasks/t-28/submit-edit" << QString();
        QTest::newRow("termination, first of three") << "terminate"
                                                     << "/app/tasks/t-24/terminate"
                                                     << "/app/tasks/t-25/terminate";
        QTest::newRow("direct publication") << "direct"
                                            << "/app/tasks/t-29/publish" << QString();
    }
    void accountChangeStopsTheFlow()
    {
        QFETCH(QString, flow);
        QFETCH(QString, waitsOn);
        QFETCH(QString, followUp);
        const QString switched = QStringLiteral("账号已切换，请重新打开任务");
        const QString id = flow == "topic" || flow == "save" ? "t-27"
            : flow == "edit"                                 ? "t-28"
            : flow == "create"                               ? "t-20"
            : flow == "terminate"                            ? "t-20"
                                                             : "t-29";
        Opened o(id, flow == "direct" ? QStringLiteral("local-token-chen") : linToken);
        if (flow == "terminate") {
            const TaskReads &reads = o.f.session().taskReads();
            o.model = o.f.model(
                detailTask(QStringLiteral("pack-local"), QStringLiteral("拍摄"),
                           {*reads.remoteTaskById("t-24"), *reads.remoteTaskById("t-25"),
                            *reads.remoteTaskById("t-20")},
                           3));
            o.model->prepareOnAppear();
        }
        // Made after the model may have been replaced for the termination case, so it watches the
        // model in use.
        QSignalSpy closes(o.model.get(), &TaskDetailModel::closeRequested);
        // The 400 ms delay leaves the write unanswered long enough for the account to change in
        // between.
        o.f.store.service.addFault(
            {.path = waitsOn, .kind = LocalFault::Kind::Delay, .delayMs = 400});
        // Saving an existing task is a PATCH, while the other held writes are POSTs. The wait
        // below counts by method and path together.
        const QByteArray method = flow == "save" ? "PATCH" : "POST";

        if (flow == "terminate") {
            o.model->deletion().beginTermination();
            o.model->deletion().setTerminateReason(QStringLiteral("客户取消合作"));
            o.model->deletion().confirmTermination();
        } else if (flow == "direct") {
            const std::optional<TodayTask> task = TaskDirectPublication::candidate(*o.model);
            QVERIFY(task);
            TaskActionBarRules::beginDirectPublish(*o.model, *task);
            o.model->stageActions().setDirectPublishLink(
                QStringLiteral("https://v.douyin.com/iXyZ12/"));
            // The outcome is not awaited here, because the account has to change while the request
            // is still open.
            TaskDirectPublication::save(o.model.get());
        } else if (flow == "create") {
            o.addDoneLocalItem(QStringLiteral("营地美食：补拍"));
            QVERIFY(TaskPrimaryPress::press(*o.model, &TaskStageFlows::run));
        } else {
            o.markAllDone();
            o.model->subtasks().setChildTitleText(
                flow == "save" ? QStringLiteral("改过的标题")
                               : QStringLiteral("开学季：书包里有什么"),
                o.model->subtasks().state().localChildren.first());
            // Taking the drafts as saved leaves the topic case nothing to save before its
            // completion. The save case keeps its edit, so its PATCH goes out first and is the
            // request held back.
            if (flow == "topic")
                o.model->subtasks().takeSavedDrafts();
            QVERIFY(TaskPrimaryPress::press(*o.model, &TaskStageFlows::run));
        }
        // The account may change only after the service has received the write; changing it
        // earlier would test a flow that had sent nothing yet.
        QVERIFY(
            QTest::qWaitFor([&] { return o.f.store.requestCount(method, waitsOn) == 1; }, 5000));
        o.f.store.switchAccount();
        // Both flags are watched, because termination and direct publication do not start from a
        // primary press.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !o.model->stageActions().state().isWorking
                    && !o.model->stageActions().state().primaryInFlight;
            },
            5000));
        // Gives a wrongly sent follow-up time to reach the service before it is counted.
        QVERIFY(o.f.store.service.roundTrip());

        if (!followUp.isEmpty())
            QCOMPARE(o.f.store.requestCount("POST", followUp), 0);
        QCOMPARE(closes.size(), 0);
        QVERIFY(!o.model->stageActions().state().didFinishFlow);
        QCOMPARE(o.model->stageActions().state().completionTick, 0);
        // Termination reports in its own dialog, which stays open. The other flows use the
        // subtasks' hint together with the blocking flag.
        if (flow == "terminate") {
            QCOMPARE(o.model->deletion().state().terminateHint, std::optional<QString>(switched));
            QVERIFY(o.model->deletion().state().isTerminateDialogPresented);
        } else {
            QCOMPARE(o.model->subtasks().state().childHint, std::optional<QString>(switched));
            QVERIFY(o.model->stageActions().state().showsBlockingHint);
        }
    }

    void publishFailureText_data()
    {
        // A forbidden failure keeps its message only in some cases: one that names the publishing
        // right passes through, while "不可操作" gives way to the general text. Other failures show
        // their own message, or the retry text if it is empty.
        QTest::addColumn<StoreFailure>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("forbidden naming the right")
            << StoreFailure::forbidden("没有该项目的发布权限") << "没有该项目的发布权限";
        QTest::newRow("forbidden naming neither")
            << StoreFailure::forbidden("不可操作") << "没有发布权限";
        QTest::newRow("other with a message") << StoreFailure::unavailable("服务忙") << "服务忙";
        QTest::newRow("other without text")
            << StoreFailure::unavailable(QString()) << "发布失败，请重试";
    }
    void publishFailureText()
    {
        QFETCH(StoreFailure, error);
        QFETCH(QString, text);
        QCOMPARE(TaskStageFlows::publishFailureText(error), text);
    }
};

// With Qt Widgets in the build this creates a QApplication, which the test with the real bar
// needs. The .moc file follows because a Q_OBJECT class defined in a .cpp file needs its generated
// code included there.
QTEST_MAIN(TaskStageFlowsTest)
#include "tst_TaskStageFlows.moc"
