/*
 * Drives the review, draft, dispatch and termination flows of one NoticePageModel against a local
 * service, and checks both the requests that service recorded and the state the flows leave
 * behind. init() seeds tasks named rv, ds and pb on the service before signing in, so the store
 * already knows them when the board and the model are built on it. A test opens an item through
 * the list, which puts it into the state of the flow that handles it, then fills in fields, awaits
 * the flow's coroutine and compares writes() with the expected exchanges. Faults added to the
 * service by path refuse or delay a single step of a flow.
 */
#include "HandleDispatchFlow.h"
#include "HandleDraftFlow.h"
#include "HandleListFlow.h"
#include "HandleReviewFlow.h"
#include "HandleTerminationFlow.h"
#include "NoticeBoard.h"
#include "NoticePageModel.h"
#include "SampleOrganisation.h"
#include "StoreFailure.h"
#include "StoreFixture.h"
#include "TaskReads.h"

#include <QJsonArray>
#include <QtTest>

// The handle centre's writes over real HTTP to the local service: what each flow sends, in
// which order, what it keeps after a failure, and that an account change mid-flow leaves the
// page alone.
class TestHandleFlows : public StoreFixtureTest
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }
    // Qt Test runs init() and cleanup() around each test function and each data row, so versions,
    // recorded requests and faults start afresh every time.
    void init();
    void cleanup();

    void returnSendsOneRequest();
    void passSavesWhatDiffersAndSkipsWorkGoneToPublish();
    void passFailureKeepsThePanelAndItsDrafts();
    void dispatchSendsOneRequestPerGroup();
    void publishDispatchSendsTheProducer();
    void terminationResumesAfterAFailure();
    void accountChangeMidFlowLeavesThePageAlone_data();
    void accountChangeMidFlowLeavesThePageAlone();

private:
    void putTask(const QString &id, const QJsonObject &changes);
    // The review item of the task `id`: the service sends tasks one by one, so each review is an
    // item of its own.
    NoticeItem reviewItem(const QString &id) const;
    NoticeItem itemOf(NoticeKind kind) const;
    // Another member changes the task on the service; the store reads it.
    void changeOnService(const QString &id, const QJsonObject &changes);
    // The requests recorded so far that are not GET, in order, as "METHOD path" lines. Reads are
    // left out so that a refresh between two writes does not disturb an exact comparison.
    QStringList writes() const;

    std::unique_ptr<NoticeBoard> m_board;
    std::unique_ptr<NoticePageModel> m_model;
};

void TestHandleFlows::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    // putTask() copies t-08 for every seeded task. Checking it here makes a missing sample task
    // fail at once instead of as incomplete records later.
    const QJsonObject base = service().state().task(QStringLiteral("t-08"));
    QVERIFY(!base.isEmpty());
    // The review tasks get versions 5, 6 and 7, so an expectedVersion in a request also tells
    // which task it was taken from.
    for (int index = 1; index <= 3; ++index) {
        putTask(QStringLiteral("rv%1").arg(index),
                {{"kind", "剪辑"},
                 {"dispatchHold", true},
                 {"dispatchNext", "审核"},
                 {"version", 4 + index}});
        // The three ds tasks agree in kind and next step and are listed as one dispatch item with
        // three children. They keep version 2 from putTask().
        putTask(QStringLiteral("ds%1").arg(index),
                {{"kind", "脚本"}, {"dispatchHold", true}, {"dispatchNext", "拍摄"}});
    }
    putTask(QStringLiteral("pb1"),
            {{"kind", "剪辑"},
             {"dispatchHold", true},
             {"dispatchNext", "发布"},
             {"caption", "三种面包的做法"}});
    // Signing in comes after the seeding: the tests look the items up straight away, without a
    // refresh of their own.
    QVERIFY(m_fixture->signIn());
    m_board = std::make_unique<NoticeBoard>(m_fixture->clock);
    m_model = std::make_unique<NoticePageModel>(store(), m_fixture->clock, *m_board, nullptr,
                                                [](const TodayTask &) {});
}

void TestHandleFlows::cleanup()
{
    // Reverse order of init(): the model was built on the board and on the fixture's store and
    // clock, and the board on that clock, so the fixture goes last.
    m_model.reset();
    m_board.reset();
    m_fixture.reset();
}

// Starts from a full copy of t-08 so that the record has the fields of a real task, then lays
// `changes` over it last. A key in `changes` therefore wins over the defaults set here: rv2 first
// gets version 2 and ends with 6.
void TestHandleFlows::putTask(const QString &id, const QJsonObject &changes)
{
    QJsonObject record = service().state().task(QStringLiteral("t-08"));
    record.insert("id", id);
    // The pass test relies on this form of the title: its padded draft trims back to exactly "标题
    // rv1".
    record.insert("title", QStringLiteral("标题 ") + id);
    record.insert("version", 2);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    service().state().putTask(record);
}

void TestHandleFlows::changeOnService(const QString &id, const QJsonObject &changes)
{
    // Starts from the task's current record, so fields not named in `changes` keep what earlier
    // requests made of them.
    QJsonObject record = service().state().task(id);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    service().state().putTask(record);
    // Waits for the refresh, so the store has read the changed task before the test goes on.
    QVERIFY(awaitOutcome(store().requestRefresh(true, false)).succeeded);
}

NoticeItem TestHandleFlows::reviewItem(const QString &id) const
{
    for (const NoticeItem &item : m_model->list()->handleItems(QStringLiteral("审批"))) {
        if (item.task.serverId() == id)
            return item;
    }
    // qFatal() ends the whole run, so a caller never gets an item that was not found, and no
    // return value is needed here.
    qFatal("the review of %s is not listed", qPrintable(id));
}

NoticeItem TestHandleFlows::itemOf(NoticeKind kind) const
{
    for (const NoticeItem &item : m_model->list()->handleItems(QStringLiteral("全部"))) {
        // A grouped item is recognised by its first child, a single one by its own id: the
        // dispatch group by "ds1", the publish item by "pb1". The prefix test below keeps other
        // tasks in the list from being picked.
        const QString first = item.task.children().isEmpty()
            ? item.task.serverId()
            : item.task.children().first().serverId();
        if (item.kind == kind && (first.startsWith("ds") || first.startsWith("pb")))
            return item;
    }
    qFatal("no such handle item");
}

QStringList TestHandleFlows::writes() const
{
    QList<RecordedRequest> written;
    for (const RecordedRequest &request : m_fixture->service.requests()) {
        if (request.method != "GET")
            written << request;
    }
    return exchanges(written);
}

void TestHandleFlows::returnSendsOneRequest()
{
    m_model->list()->openHandleItem(reviewItem("rv1"));
    QVERIFY(m_model->reviews()->state().reviewItem);
    m_model->reviews()->beginReviewReturn();
    // Padded on purpose: the request must carry the trimmed reason, while the state keeps the text
    // as it was typed.
    m_model->reviews()->setReturnReason(QStringLiteral("  开头太慢  "));
    const auto outcome = awaitOutcome(m_model->reviews()->returnReview());
    QVERIFY(outcome.succeeded);

    QCOMPARE(writes(), QStringList {"POST /app/tasks/rv1/return-screen"});
    const QJsonObject body = lastBody(*m_fixture, "/app/tasks/rv1/return-screen");
    QCOMPARE(body.value("reason").toString(), QStringLiteral("开头太慢"));
    // rv1 was seeded with version 4 + 1.
    QCOMPARE(body.value("expectedVersion").toInteger(), 5);
    const HandleReviewFlow::State &reviewState = m_model->reviews()->state();
    QVERIFY(!reviewState.reviewItem);
    QVERIFY(!reviewState.showingReturnReason);
    QVERIFY(!reviewState.reviewing);
    QCOMPARE(reviewState.returnReason, QStringLiteral("  开头太慢  "));
}

// A pass saves only the edits that differ once trimmed, then passes the work; work that went on
// to publishing meanwhile is saved but not passed.
void TestHandleFlows::passSavesWhatDiffersAndSkipsWorkGoneToPublish()
{
    // Only padding: not sent.
    m_model->list()->openHandleItem(reviewItem("rv1"));
    // Once trimmed this equals the stored title, so the pass goes out with no PATCH before it.
    m_model->drafts()->setHandleTitle(QStringLiteral("rv1"), QStringLiteral("  标题 rv1 "));
    QVERIFY(awaitOutcome(m_model->reviews()->passReview()).succeeded);
    QCOMPARE(writes(), QStringList {"POST /app/tasks/rv1/pass-screen"});
    QVERIFY(!m_model->reviews()->state().reviewItem);

    // A new caption: sent alone, and the pass works against the version the save left.
    service().clearRequests();
    m_model->list()->openHandleItem(reviewItem("rv2"));
    m_model->drafts()->setCaptionDraft(QStringLiteral("rv2"), QStringLiteral(" 新文案 "));
    QVERIFY(awaitOutcome(m_model->reviews()->passReview()).succeeded);
    QCOMPARE(writes(), (QStringList {"PATCH /app/tasks/rv2", "POST /app/tasks/rv2/pass-screen"}));
    const QJsonObject caption = bodyOf(m_fixture->requestsTo("/app/tasks/rv2").first());
    QCOMPARE(caption.value("caption").toString(), QStringLiteral("新文案"));
    // The title travels as "content". Neither it nor the remark was edited, so both keys must be
    // missing, not sent with their old values.
    QVERIFY(!caption.contains("content"));
    QVERIFY(!caption.contains("remark"));
    QCOMPARE(caption.value("expectedVersion").toInteger(), 6);
    // The passed work is completed: the service keeps it in its archive.
    QVERIFY(service().state().task("rv2").isEmpty());
    const qint64 saved = service().state().archivedTask("rv2").value("version").toInteger();
    const QJsonObject pass = lastBody(*m_fixture, "/app/tasks/rv2/pass-screen");
    QVERIFY(saved > 6);
    // The pass raises the version once more, so the archived one is one ahead of what the pass was
    // sent with. If the save leaves 7, the pass expects 7 and the archive holds 8. Sending the 6
    // the panel was opened with would fail here.
    QCOMPARE(pass.value("expectedVersion").toInteger(), saved - 1);

    // An emptied title: sent as empty content. rv3 already went on to publishing: not passed.
    service().clearRequests();
    m_model->list()->openHandleItem(reviewItem("rv3"));
    m_model->drafts()->setHandleTitle(QStringLiteral("rv3"), QString());
    // Changed after the panel was opened, so the opened item still names the review as its next
    // step while the store already says publishing. The flow has to go by the store.
    changeOnService(QStringLiteral("rv3"), {{"dispatchNext", "发布"}});
    service().clearRequests();
    QVERIFY(awaitOutcome(m_model->reviews()->passReview()).succeeded);
    QCOMPARE(writes(), QStringList {"PATCH /app/tasks/rv3"});
    const QJsonObject emptied = bodyOf(m_fixture->requestsTo("/app/tasks/rv3").first());
    // The fallback "absent" separates a missing key from an empty one: without it both would read
    // as an empty string and the check would pass even if the title was not sent.
    QCOMPARE(emptied.value("content").toString(QStringLiteral("absent")), QString());
    // The panel closes although no pass was sent, since saving was all that was left to do.
    QVERIFY(!m_model->reviews()->state().reviewItem);
    QVERIFY(!m_model->reviews()->state().reviewing);
}

void TestHandleFlows::passFailureKeepsThePanelAndItsDrafts()
{
    m_model->list()->openHandleItem(reviewItem("rv2"));
    m_model->drafts()->setRemarkDraft(QStringLiteral("改一下备注"));
    // The fault covers the pass path alone, so the PATCH that saves the remark still succeeds
    // before the refusal.
    service().addFault({.path = "/app/tasks/rv2/pass-screen",
                        .status = 403,
                        .message = QStringLiteral("没有审核权限")});
    const auto outcome = awaitOutcome(m_model->reviews()->passReview());
    // The coroutine itself ends normally when the service refuses. The failure is told through
    // reviewHint, which carries the service's message.
    QVERIFY(outcome.succeeded);
    const HandleReviewFlow::State &reviewState = m_model->reviews()->state();
    const HandleDraftFlow::State &draftState = m_model->drafts()->state();
    QVERIFY(reviewState.reviewItem);
    QVERIFY(!reviewState.reviewing);
    QCOMPARE(reviewState.reviewHint, std::optional<QString>(QStringLiteral("没有审核权限")));
    // The draft stays even though its text was already saved, because the panel remains open for
    // another try.
    QCOMPARE(draftState.remarkDraft, QStringLiteral("改一下备注"));
    // The remark went out before the pass.
    QCOMPARE(writes(), (QStringList {"PATCH /app/tasks/rv2", "POST /app/tasks/rv2/pass-screen"}));
    QCOMPARE(bodyOf(m_fixture->requestsTo("/app/tasks/rv2").first()).value("remark").toString(),
             QStringLiteral("改一下备注"));
}

void TestHandleFlows::dispatchSendsOneRequestPerGroup()
{
    const NoticeItem item = itemOf(NoticeKind::Dispatch);
    QCOMPARE(item.task.children().size(), 3);
    m_model->list()->openHandleItem(item);
    // One person under the shared key serves all three tasks, so only the due times can split them
    // into groups.
    m_model->dispatch()->setDispatchPerson(SampleOrganisation::cameraId,
                                           HandleDispatchFlow::sharedKey);
    m_model->dispatch()->toggleSplitDispatchTimes();
    const QDateTime early = m_fixture->clock.now().addDays(2);
    const QDateTime late = early.addSecs(3600);
    // ds1 and ds3 share a time and ds2 is an hour later, which makes two groups: {ds1, ds3} and
    // {ds2}.
    m_model->dispatch()->setDispatchDue(early, QStringLiteral("ds1"));
    m_model->dispatch()->setDispatchDue(late, QStringLiteral("ds2"));
    m_model->dispatch()->setDispatchDue(early, QStringLiteral("ds3"));

    const auto outcome = awaitOutcome(m_model->dispatch()->sendDispatch());
    QVERIFY(outcome.succeeded);
    QVERIFY2(!m_model->dispatch()->state().dispatchHint,
             qPrintable(m_model->dispatch()->state().dispatchHint.value_or("")));
    QStringList dispatches;
    for (const QString &line : writes()) {
        if (line.endsWith("/dispatch"))
            dispatches << line;
    }
    QCOMPARE(dispatches.size(), 2);
    // mid(5) cuts "POST " off the line and leaves the path that requestsTo() looks up. The first
    // request is the one for ds1 and ds3, hence two itemIds.
    const QJsonObject first = bodyOf(m_fixture->requestsTo(dispatches.first().mid(5)).first());
    QCOMPARE(first.value("assigneeId").toString(), SampleOrganisation::cameraId);
    QCOMPARE(first.value("itemIds").toArray().size(), 2);
    QVERIFY(!m_model->dispatch()->state().dispatchItem);
}

void TestHandleFlows::publishDispatchSendsTheProducer()
{
    const NoticeItem item = itemOf(NoticeKind::Publish);
    m_model->list()->openHandleItem(item);
    QVERIFY(m_model->dispatch()->isPublishDispatch());
    const QString producer = item.task.producerId().value_or(QString()).trimmed();
    // Without this check, an item with no producer would let the comparison below pass on two
    // empty strings.
    QVERIFY(!producer.isEmpty());
    // Opening a publish item fills in the producer as the shared person. The test never calls
    // setDispatchPerson(), so the assignee in the request can only come from here.
    QCOMPARE(m_model->dispatch()->state().dispatchPersonIds.value(HandleDispatchFlow::sharedKey),
             producer);
    m_model->dispatch()->setDispatchDue(m_fixture->clock.now().addDays(1),
                                        HandleDispatchFlow::sharedKey);

    const auto outcome = awaitOutcome(m_model->dispatch()->sendDispatch());
    QVERIFY(outcome.succeeded);
    QVERIFY2(!m_model->dispatch()->state().dispatchHint,
             qPrintable(m_model->dispatch()->state().dispatchHint.value_or("")));
    const QJsonObject body = lastBody(*m_fixture, "/app/tasks/pb1/dispatch");
    QCOMPARE(body.value("assigneeId").toString(), producer);
}

void TestHandleFlows::terminationResumesAfterAFailure()
{
    m_model->list()->openHandleItem(itemOf(NoticeKind::Dispatch));
    QVERIFY(m_model->terminations()->offersDispatchTermination());
    m_model->terminations()->beginDispatchTermination();
    QCOMPARE(m_model->terminations()->state().dispatchTerminationTargets,
             (QStringList {"ds1", "ds2", "ds3"}));
    m_model->terminations()->setDispatchTerminationReason(QStringLiteral("客户取消"));
    // Targets are terminated one after another in list order: ds1 succeeds, ds2 gets the 503 and
    // the run stops, so ds3 is not tried.
    service().addFault(
        {.path = "/app/tasks/ds2/terminate", .status = 503, .message = QStringLiteral("服务繁忙")});

    QVERIFY(awaitOutcome(m_model->terminations()->terminateDispatch()).succeeded);
    // Both references show the flows' live state, so the checks further down see what the later
    // calls changed without fetching it again.
    const HandleTerminationFlow::State &terminationState = m_model->terminations()->state();
    const HandleDispatchFlow::State &dispatchState = m_model->dispatch()->state();
    QCOMPARE(terminationState.terminatedDispatchIDs, QSet<QString> {"ds1"});
    QCOMPARE(terminationState.dispatchTerminationHint,
             std::optional<QString>(QStringLiteral("服务繁忙")));
    QCOMPARE(dispatchState.dispatchHint,
             std::optional<QString>(
                 QStringLiteral("部分任务已终止，请继续终止剩余任务或关闭后重新查看")));
    // Busy although nothing is running: once part of the group is terminated, dispatching the rest
    // stays blocked until the termination is finished or the item closed.
    QVERIFY(m_model->dispatch()->dispatchPrimaryBusy());
    QVERIFY(!terminationState.terminatingDispatch);

    // Cancelled and reopened: same targets and reason; dispatching stays refused.
    m_model->terminations()->cancelDispatchTermination();
    m_model->terminations()->beginDispatchTermination();
    QCOMPARE(terminationState.dispatchTerminationReason, QStringLiteral("客户取消"));
    // The call ends normally but sends nothing, which the request count below shows.
    QVERIFY(awaitOutcome(m_model->dispatch()->sendDispatch()).succeeded);
    QCOMPARE(m_fixture->requestCount("POST", "/app/tasks/ds1/dispatch"), 0);

    // Someone else terminated ds3 meanwhile: it is skipped.
    changeOnService(QStringLiteral("ds3"), {{"terminated", true}});
    QVERIFY(awaitOutcome(m_model->terminations()->terminateDispatch()).succeeded);
    // ds1 was remembered in terminatedDispatchIDs and is not sent again. ds2 counts two requests,
    // the refused one and the retry that went through.
    QCOMPARE(m_fixture->requestCount("POST", "/app/tasks/ds1/terminate"), 1);
    QCOMPARE(m_fixture->requestCount("POST", "/app/tasks/ds2/terminate"), 2);
    QCOMPARE(m_fixture->requestCount("POST", "/app/tasks/ds3/terminate"), 0);
    QVERIFY(!dispatchState.dispatchItem);
    QVERIFY(!terminationState.showingDispatchTermination);
    QVERIFY(!terminationState.terminatingDispatch);
}

void TestHandleFlows::accountChangeMidFlowLeavesThePageAlone_data()
{
    QTest::addColumn<QString>("flow");
    QTest::newRow("return") << "return";
    QTest::newRow("pass") << "pass";
    QTest::newRow("dispatch") << "dispatch";
    QTest::newRow("terminate") << "terminate";
}

void TestHandleFlows::accountChangeMidFlowLeavesThePageAlone()
{
    QFETCH(QString, flow);
    QString path;
    if (flow == "return" || flow == "pass") {
        m_model->list()->openHandleItem(reviewItem("rv1"));
        path = flow == "return" ? "/app/tasks/rv1/return-screen" : "/app/tasks/rv1/pass-screen";
        // Set for both review rows, though only the return sends it.
        m_model->reviews()->setReturnReason(QStringLiteral("重做"));
    } else {
        m_model->list()->openHandleItem(itemOf(NoticeKind::Dispatch));
        m_model->dispatch()->setDispatchPerson(SampleOrganisation::cameraId,
                                               HandleDispatchFlow::sharedKey);
        m_model->dispatch()->setDispatchDue(m_fixture->clock.now().addDays(1),
                                            HandleDispatchFlow::sharedKey);
        // With one person and one due time the three tasks form a single group, whose request goes
        // to the path of its first task, ds1. A termination also begins with ds1.
        path = flow == "dispatch" ? "/app/tasks/ds1/dispatch" : "/app/tasks/ds1/terminate";
        if (flow == "terminate") {
            m_model->terminations()->beginDispatchTermination();
            m_model->terminations()->setDispatchTerminationReason(QStringLiteral("取消"));
        }
    }
    // Holding the answer back for 400 ms leaves time to switch accounts while the request is still
    // open.
    service().addFault({.path = path, .kind = LocalFault::Kind::Delay, .delayMs = 400});
    // Starts the chosen flow without waiting for it. Only the selected branch is evaluated, so the
    // other flows are not called.
    const Running<void> pending
        = startRunning(flow == "return"         ? m_model->reviews()->returnReview()
                           : flow == "pass"     ? m_model->reviews()->passReview()
                           : flow == "dispatch" ? m_model->dispatch()->sendDispatch()
                                                : m_model->terminations()->terminateDispatch());
    // The switch must come after the request has reached the service. Any earlier, there might be
    // no late answer to test.
    QVERIFY(QTest::qWaitFor([&] { return m_fixture->requestCount("POST", path) == 1; }, 5000));
    m_fixture->switchAccount();
    // The reset of the account change closes everything...
    QVERIFY(!m_model->reviews()->state().reviewItem && !m_model->dispatch()->state().dispatchItem);
    // Typed after the reset but before the late answer arrives. A flow that still cleared the
    // drafts on finishing would wipe this text, and the last check would fail.
    m_model->drafts()->setRemarkDraft(QStringLiteral("之后"));
    // The state is compared only once the old flow has run to its end, otherwise the checks could
    // pass before it had a chance to write.
    QVERIFY(QTest::qWaitFor([&] { return pending.finished(); }, 5000));
    // ...and the late answer writes nothing.
    const HandleReviewFlow::State &reviewState = m_model->reviews()->state();
    const HandleDispatchFlow::State &dispatchState = m_model->dispatch()->state();
    const HandleTerminationFlow::State &terminationState = m_model->terminations()->state();
    const HandleDraftFlow::State &draftState = m_model->drafts()->state();
    QVERIFY(!reviewState.reviewItem && !dispatchState.dispatchItem);
    QVERIFY(!reviewState.reviewHint && !reviewState.returnHint && !dispatchState.dispatchHint);
    QVERIFY(!terminationState.dispatchTerminationHint);
    QVERIFY(!reviewState.reviewing && !dispatchState.dispatching
            && !terminationState.terminatingDispatch);
    // Matters for the terminate row: the delayed success for ds1 must not be recorded as progress
    // after the account changed.
    QVERIFY(terminationState.terminatedDispatchIDs.isEmpty());
    QCOMPARE(draftState.remarkDraft, QStringLiteral("之后"));
}

// The class with Q_OBJECT is declared in this .cpp file, so its moc output has to be included
// below, after the class definition.
QTEST_MAIN(TestHandleFlows)
#include "tst_HandleFlows.moc"
