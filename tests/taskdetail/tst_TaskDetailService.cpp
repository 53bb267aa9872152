/*
 * Runs the task detail overlay model against a local service and checks both the requests that
 * reach it and the state left in the model. Each test makes its own signed-in store first and
 * builds models from it afterwards, so on leaving the test the models go before the store they
 * use. Faults are set on the service ahead of the call they should hit, and counts are read once a
 * wait or a round trip has let the traffic through. Test data is changed through the service's
 * state, which sends no request.
 */
#include "TaskDetailFixture.h"

#include "KelvraTaskRecord.h"
#include "TaskPrimaryPress.h"
#include "TaskReads.h"
#include "TaskStageFlows.h"

#include <QtTest>

namespace {

// A signed-in store on the local service; the model is opened on tasks the service knows.
struct SignedIn
{
    DetailFixture f;
    explicit SignedIn(const QString &token = linToken)
    {
        // A QVERIFY here would merely return from the constructor and let the test go on without a
        // session, so a failed sign-in aborts the whole run.
        if (!f.store.signIn(token))
            qFatal("sign-in on the local service failed");
    }
    SessionStore &store() { return f.session(); }
    LocalService &service() { return f.store.service; }
    // A live task, or a finished one from the archive.
    TodayTask remote(const QString &id)
    {
        // The live list is asked first, so a task present in both places comes back in its live
        // form.
        if (const std::optional<TodayTask> live = store().taskReads().remoteTaskById(id))
            return *live;
        const QList<TodayTask> archived = store().taskReads().archiveTaskList();
        const auto found = std::find_if(archived.cbegin(), archived.cend(),
                                        [&id](const TodayTask &task) { return task.id() == id; });
        return found == archived.cend() ? *store().taskReads().remoteTaskById(id) : *found;
    }
    QStringList requestLines() const { return exchanges(f.store.service.requests()); }
};

// The phase is passed for the pack, while the children are handed on as given. A test that needs
// the children in another phase has to set it on them first.
TodayTask packOf(const QList<TodayTask> &children, const QString &phase)
{
    TodayTask pack
        = detailTask(QStringLiteral("pack-local"), phase, children, qint64(children.size()));
    return pack;
}

// Writes straight into the service's state, so the entry adds nothing to the request counts.
// Entries share one time, so tests tell them apart by task, order and number.
void recordHistory(LocalService &service, const QString &taskId, const QString &actor)
{
    service.state().taskHistory().record(
        taskId,
        QJsonObject {{"actorName", actor}, {"action", "update"}, {"at", qint64(1709517600000)}});
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A failing check returns
// from its slot, so the lines after it may rely on what it has checked.
class TaskDetailServiceTest : public QObject
{
    Q_OBJECT

private slots:
    // Test mode sends the standard paths to separate test locations, so a run leaves the user's
    // own settings and caches alone. It has to be on before the first store is built.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A subtask added in the overlay is created with the stage, project, person, deadline and
    // parent of the overlay, and nothing else is written.
    void createLocalChildSendsTheRequest()
    {
        SignedIn s;
        const TodayTask first = s.remote("t-24");
        const TodayTask parent = packOf({first, s.remote("t-25")}, QStringLiteral("拍摄"));
        auto model = s.f.model(parent);
        model->prepareOnAppear();
        // Drops what opening the overlay has sent, so the count below covers the creation.
        s.service().clearRequests();
        model->subtasks().addChild();
        const int row = int(model->subtasks().state().localChildren.size()) - 1;
        // This copy is taken before the title is set. Its id stays good as a key, but the draft
        // below has to read the row again to pick up the title.
        const TodayTask local = model->subtasks().state().localChildren.at(row);
        model->subtasks().setChildTitleText(QStringLiteral("补拍一条"), local);
        const QDateTime due = shanghai(2024, 3, 8, 16, 0);
        TaskDetailTestAccess::state(model->dueDate()).childDeadlines.insert(local.id(), due);
        const auto [key, draft]
            = model->subtasks().childDraft(row, model->subtasks().state().localChildren.at(row));
        QCOMPARE(key, local.id());
        const auto created = awaitOutcome(model->subtasks().createLocalChild(local.id(), draft));
        // The value is dereferenced further down, so a failed creation has to end the test here,
        // with the service's error as the message.
        QVERIFY2(created.value, qPrintable(created.errorText()));
        QCOMPARE(s.f.store.requestsTo("/app/tasks").size(), 1);
        const QJsonObject body = lastBody(s.f.store, "/app/tasks");
        QCOMPARE(body.value("kind").toString(), QStringLiteral("拍摄"));
        QCOMPARE(body.value("projectId").toString(), parent.projectIds().value(0));
        QCOMPARE(body.value("titles").toArray(), QJsonArray {"补拍一条"});
        QCOMPARE(body.value("assigneeId").toString(), local.assigneeIds().value(0));
        QCOMPARE(body.value("dueAt").toInteger(), due.toMSecsSinceEpoch());
        // The expected parent is that of the first child, not the pack's own local id. If the
        // child has no parent, both sides read as an empty string, since a missing key in the body
        // gives one too.
        QCOMPARE(body.value("parentId").toString(), first.parentId().value_or(QString()).trimmed());
        QVERIFY(model->subtasks().state().savingChildIds.isEmpty());
        // The created task replaces the local child under its old key. The row keeps its index and
        // takes the service's id, so later calls must use the new id.
        model->subtasks().adoptSavedChild(local.id(), *created.value);
        QCOMPARE(model->subtasks().state().localChildren.at(row).id(), created.value->id());
        QVERIFY(!model->subtasks().state().localChildren.at(row).id().startsWith("local-"));
    }

    void failedCreationClearsTheMark()
    {
        SignedIn s;
        auto model = s.f.model(packOf({s.remote("t-24")}, QStringLiteral("拍摄")));
        model->subtasks().addChild();
        const TodayTask local = model->subtasks().state().localChildren.last();
        s.service().addFault({.path = "/app/tasks",
                              .kind = LocalFault::Kind::Status,
                              .status = 500,
                              .message = QStringLiteral("服务忙")});
        const auto [key, draft] = model->subtasks().childDraft(
            int(model->subtasks().state().localChildren.size()) - 1, local);
        const auto outcome = awaitOutcome(model->subtasks().createLocalChild(key, draft));
        QVERIFY(outcome.error);
        QVERIFY(model->subtasks().state().savingChildIds.isEmpty());
        // After a failure the row still has its local id, so the same key still finds the child.
        QCOMPARE(model->subtasks().state().localChildren.last().id(), local.id());
    }

    // A task opened in its publish phase is read again, and the overlay resyncs with force.
    void reloadInThePublishContext()
    {
        SignedIn s;
        TodayTask task = s.remote("t-09");
        auto model = s.f.model(task);
        // A caption known to be stale makes the resync visible: had the local text been kept, the
        // list would still equal this one.
        TaskDetailTestAccess::state(model->fields()).publishCaptions
            = {QStringLiteral("旧的本地文案")};
        QSignalSpy changes(model.get(), &TaskDetailModel::changed);
        model->prepareOnAppear();
        // The count rises when the request arrives, which is before the answer is applied, so the
        // captions need a wait of their own.
        QTRY_COMPARE(s.f.store.requestCount("GET", "/app/tasks/t-09"), 1);
        QTRY_VERIFY(model->fields().state().publishCaptions != QStringList {"旧的本地文案"});
        QVERIFY(!model->hasUnsavedEdits());

        // Archived sheets and other phases read nothing.
        s.service().clearRequests();
        auto archived = s.f.model(task, true);
        archived->prepareOnAppear();
        auto topic = s.f.model(s.remote("t-01"));
        topic->prepareOnAppear();
        // A count of zero taken at once would prove nothing. The round trip gives a wrongly sent
        // read time to arrive first.
        QVERIFY(s.service().roundTrip());
        QCOMPARE(s.f.store.requestCount("GET", "/app/tasks/t-09"), 0);
        QCOMPARE(s.f.store.requestCount("GET", "/app/tasks/t-01"), 0);
    }

    // A deadline picked on the stage card stays local until the edits are confirmed; then it
    // goes out as one PATCH, and the overlay reads the store's answer without fetching the task.
    void pickedDeadlineIsOnePatchAtTheSave()
    {
        SignedIn s;
        auto model = s.f.model(s.remote("t-01"));
        model->prepareOnAppear();
        QVERIFY(s.service().roundTrip());
        s.service().clearRequests();
        model->dueDate().openStationDeadline();
        // Two days after the shown deadline, for example the 7th instead of the 5th, so the pick
        // differs from the stored date and counts as an edit. The picker must be open before this
        // value is read.
        const QDateTime picked = model->dueDate().state().deadline.addDays(2);
        model->dueDate().applyPickedDate(picked);
        model->dueDate().setCardDeadlinePresented(false);
        QVERIFY(s.service().roundTrip());
        QVERIFY(s.requestLines().isEmpty());
        QVERIFY(model->hasUnsavedEdits());

        // The spy is attached before the press so that the close cannot be missed. The save ends
        // later, and the close is the sign to wait for.
        QSignalSpy closes(model.get(), &TaskDetailModel::closeRequested);
        QVERIFY(TaskPrimaryPress::press(*model, &TaskStageFlows::run));
        QTRY_COMPARE(closes.count(), 1);
        QVERIFY(s.service().roundTrip());
        // Comparing the whole list shows both that there was one PATCH and that no read of the
        // task followed it.
        QCOMPARE(s.requestLines(), QStringList {"PATCH /app/tasks/t-01"});
        const auto minute = [](const std::optional<QDateTime> &date) {
            // Integer division drops the seconds: 125 and 179 seconds both give minute 2. A
            // missing date gives -1, which cannot pass for the picked one.
            return date ? date->toSecsSinceEpoch() / 60 : -1;
        };
        QCOMPARE(minute(s.remote("t-01").dueDate()), minute(picked));
        QCOMPARE(minute(model->liveTask().dueDate()), minute(picked));
        QVERIFY(!model->hasUnsavedEdits());
    }

    // The record of a child lands on that child's row even when the rows moved while it was
    // on its way.
    void publishFieldFetchLandsOnItsChild()
    {
        SignedIn s;
        // Two edit items of one row.
        TodayTask first = s.remote("t-24");
        TodayTask second = s.remote("t-25");
        first.phase() = second.phase() = QStringLiteral("剪辑");
        s.f.setLiveTasks({packOf({first, second}, QStringLiteral("剪辑"))});
        TodayTask opened = s.f.rowHolding("t-24");
        // The case needs both children in one row. With separate rows, dropping the first would
        // not move the second.
        QCOMPARE(opened.children().size(), 2);
        QJsonObject record = s.service().state().task("t-25");
        record.insert("caption", QStringLiteral("第二条的文案"));
        s.service().state().putTask(record);
        s.service().addFault({.path = "/app/tasks/t-25", .kind = LocalFault::Kind::Hold});
        auto model = s.f.model(opened);
        model->prepareOnAppear();
        // The read must be under way before the rows change, or it would start from the new order
        // and the move would go untested.
        QTRY_COMPARE(s.f.store.requestCount("GET", "/app/tasks/t-25"), 1);
        // The service drops the first child while the second's answer is held; the store reads
        // the row without it.
        second.setCaption(QStringLiteral("第二条的文案"));
        s.f.setLiveTasks({second});
        // The child has moved from index 1 to index 0 while its answer is still held.
        QCOMPARE(model->subtasks().state().localChildren.size(), 1);
        QCOMPARE(model->subtasks().state().localChildren.first().id(), QStringLiteral("t-25"));
        QVERIFY(s.service().releaseHeld());
        // The caption has to be found by the child's id. Index 1, where the child stood when the
        // read began, no longer exists.
        QTRY_COMPARE(model->fields().state().publishCaptions.value(0),
                     QStringLiteral("第二条的文案"));
        QCOMPARE(model->fields().state().publishCaptions.size(), 1);
    }

    // Closing the overlay stops its reads; nothing is written into the gone model.
    void fetchStopsWithTheOverlay()
    {
        SignedIn s;
        TodayTask opened = packOf({s.remote("t-24"), s.remote("t-25")}, QStringLiteral("剪辑"));
        // The delay leaves time to destroy the model between the request and its answer.
        s.service().addFault(
            {.path = "/app/tasks/t-24", .kind = LocalFault::Kind::Delay, .delayMs = 300});
        auto model = s.f.model(opened);
        QSignalSpy delayOver(&s.service(), &LocalService::delayOver);
        model->prepareOnAppear();
        QTRY_COMPARE(s.f.store.requestCount("GET", "/app/tasks/t-24"), 1);
        // Destroys the model while the read is open. From here on the test may look at the service
        // but not at the model.
        model.reset();
        // The first read's answer is due; a second read would follow it.
        QVERIFY(delayOver.wait());
        QVERIFY(s.service().roundTrip());
        QCOMPARE(s.f.store.requestCount("GET", "/app/tasks/t-25"), 0);
    }

    // Three children restored one by one; the second fails, so the third is not sent.
    void restoreStopsAtTheFirstFailure()
    {
        SignedIn s;
        // The order of the children is the order of the restores: t-13 succeeds, t-14 fails and
        // t-19 gets no request.
        TodayTask opened = packOf({s.remote("t-13"), s.remote("t-14"), s.remote("t-19")},
                                  QStringLiteral("选题"));
        auto model = s.f.model(opened, true);
        QVERIFY(model->deletion().showsRestoreButton());
        QSignalSpy closes(model.get(), &TaskDetailModel::closeRequested);
        s.service().addFault({.path = "/app/tasks/t-14/restore",
                              .kind = LocalFault::Kind::Status,
                              .status = 500,
                              .message = QStringLiteral("恢复失败了")});
        // Asking just presents the confirmation; the requests start with restore() below.
        model->deletion().askRestore();
        QVERIFY(model->deletion().state().isRestoreConfirmPresented);
        awaitOutcome(model->deletion().restore());
        QCOMPARE(s.f.store.requestsTo("/app/tasks/t-13/restore").size(), 1);
        QCOMPARE(s.f.store.requestsTo("/app/tasks/t-14/restore").size(), 1);
        QCOMPARE(s.f.store.requestsTo("/app/tasks/t-19/restore").size(), 0);
        QCOMPARE(model->deletion().state().restoreHint, std::optional<QString>("恢复失败了"));
        QVERIFY(!model->stageActions().state().isWorking);
        QCOMPARE(closes.size(), 0);

        // All succeeding closes the overlay.
        auto single = s.f.model(packOf({s.remote("t-19")}, QStringLiteral("选题")), true);
        QSignalSpy singleCloses(single.get(), &TaskDetailModel::closeRequested);
        awaitOutcome(single->deletion().restore());
        QCOMPARE(singleCloses.size(), 1);
    }

    void historyWithTwoTargets()
    {
        SignedIn s;
        recordHistory(s.service(), "t-24", QStringLiteral("王浩"));
        recordHistory(s.service(), "t-25", QStringLiteral("刘佳"));
        TodayTask a = s.remote("t-24");
        TodayTask b = s.remote("t-25");
        // The child with a local id is unknown to the service and has no history to ask for, so
        // three children give two targets.
        auto model = s.f.model(packOf({a, b, detailChild("local-x", "拍摄", "m-a")}, "拍摄"));
        QCOMPARE(model->history().targets().size(), 2);
        model->history().open();
        QTRY_VERIFY(!model->history().state().historyLoading);
        QCOMPARE(s.f.store.requestCount("GET", "/app/tasks/t-24/history"), 1);
        QCOMPARE(s.f.store.requestCount("GET", "/app/tasks/t-25/history"), 1);
        const QStringList lines = model->history().state().taskHistory;
        QCOMPARE(lines.size(), 2);
        // With several targets a line starts with its task's note and a line break, in the order
        // of the children, so the reader can tell whose entry it is.
        QVERIFY2(lines.at(0).startsWith(a.note() + "\n"), qPrintable(lines.at(0)));
        QVERIFY(lines.at(1).startsWith(b.note() + "\n"));
        QVERIFY(model->history().state().historyHint.isEmpty());

        // One target: the lines as the service sends them.
        auto single = s.f.model(a);
        single->history().open();
        QTRY_VERIFY(!single->history().state().historyLoading);
        QCOMPARE(single->history().state().taskHistory.size(), 1);
        QVERIFY(!single->history().state().taskHistory.first().startsWith(a.note() + "\n"));
    }

    void historyFailureOfTheSecondTarget()
    {
        SignedIn s;
        recordHistory(s.service(), "t-24", QStringLiteral("王浩"));
        auto model = s.f.model(packOf({s.remote("t-24"), s.remote("t-25")}, "拍摄"));
        s.service().addFault({.path = "/app/tasks/t-25/history",
                              .kind = LocalFault::Kind::Status,
                              .status = 500,
                              .message = QStringLiteral("历史暂不可用")});
        model->history().open();
        QTRY_VERIFY(!model->history().state().historyLoading);
        // The first target's history did load, but one failure discards the whole result: the list
        // stays empty and the service's message becomes the hint.
        QVERIFY(model->history().state().taskHistory.isEmpty());
        QCOMPARE(model->history().state().historyHint, QStringLiteral("历史暂不可用"));
    }

    void reopeningDuringALoadShowsOnlyTheSecond()
    {
        SignedIn s;
        recordHistory(s.service(), "t-24", QStringLiteral("王浩"));
        auto model = s.f.model(s.remote("t-24"));
        // Both loads are held, so the test decides when each one ends. A release lets one answer
        // go, the older first.
        s.service().addFault(
            {.path = "/app/tasks/t-24/history", .kind = LocalFault::Kind::Hold, .times = 2});
        model->history().open();
        QTRY_COMPARE(s.f.store.requestCount("GET", "/app/tasks/t-24/history"), 1);
        model->history().close();
        recordHistory(s.service(), "t-24", QStringLiteral("刘佳"));
        model->history().open();
        QTRY_COMPARE(s.f.store.requestCount("GET", "/app/tasks/t-24/history"), 2);
        // The first load ends first and must neither write nor stop the second's indicator.
        QVERIFY(s.service().releaseHeld());
        QVERIFY(s.service().roundTrip());
        QVERIFY(model->history().state().historyLoading);
        QVERIFY(model->history().state().taskHistory.isEmpty());
        QVERIFY(s.service().releaseHeld());
        QTRY_VERIFY(!model->history().state().historyLoading);
        // Two entries were recorded, so two lines are right. Had the first load added its own as
        // well, there would be more.
        QCOMPARE(model->history().state().taskHistory.size(), 2);
    }

    void accountChangeDuringALoad()
    {
        SignedIn s;
        recordHistory(s.service(), "t-24", QStringLiteral("王浩"));
        auto model = s.f.model(s.remote("t-24"));
        s.service().addFault({.path = "/app/tasks/t-24/history", .kind = LocalFault::Kind::Hold});
        model->history().open();
        QTRY_COMPARE(s.f.store.requestCount("GET", "/app/tasks/t-24/history"), 1);
        // The account changes while the answer is held, so the load ends under a different account
        // from the one that started it.
        s.f.setAccount(detailAccount(false, true));
        // The answer comes after the change and is dropped.
        QVERIFY(s.service().releaseHeld());
        QVERIFY(s.service().roundTrip());
        QVERIFY(model->history().state().taskHistory.isEmpty());
        // The dropped answer is not treated as an error, so no hint appears, and the change has
        // also closed the history.
        QVERIFY(model->history().state().historyHint.isEmpty());
        QVERIFY(!model->history().state().isHistoryPresented);
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it;
// without that the meta-object code would be missing at link time.
QTEST_MAIN(TaskDetailServiceTest)
#include "tst_TaskDetailService.moc"
