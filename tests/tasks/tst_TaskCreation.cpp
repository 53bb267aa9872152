/*
 * Runs a CreateTaskModel sheet against a local service and checks what it sends, what it shows and
 * what it can send again. fillExample prepares the same three-row form for each test, create()
 * posts the titles in one request, and PATCH writes then give rows what that request could not
 * carry. followUps turns the recorded PATCH requests into short lines, so one list comparison
 * covers their targets, values and order. Faults must be set before the request they are meant to
 * hit, and the request log is cleared where a test counts a second press alone.
 */
#include "AnswerWith.h"
#include "CreateTaskModel.h"
#include "ShanghaiTime.h"
#include "StoreFixture.h"
#include "SuccessCue.h"
#include "TaskReads.h"

#include <QtTest>

namespace {

// The id also fills the third field and the rest stay empty, so two people made from the same id
// compare equal. The retry test relies on this when it compares a row's assignee.
ProjectPerson member(const QString &id)
{
    return {id, std::nullopt, id, QString()};
}

// Three different times, so a due line in followUps shows which row's time was written.
const QDateTime t1 = shanghai(2030, 3, 16, 10);
const QDateTime t2 = shanghai(2030, 3, 17, 18);
const QDateTime t3 = shanghai(2030, 3, 18, 9, 30);

// The example sheet: a script task with rows A, B and C, people m-chen, m-liu, m-chen and
// times T1, T2, T3, in the first project on offer.
void fillExample(CreateTaskModel &sheet)
{
    CreateTaskForm &form = sheet.form();
    form.selectKind(CreateTaskKind::Script);
    form.selectAccount(CreateTaskForm::selectableAccounts(sheet.projectChoices()).first(),
                       sheet.ownPerson());
    // The form starts with one row, so two more make the three that are indexed below.
    form.addSubtask();
    form.addSubtask();
    // The blanks and the line break are deliberate: the tests expect plain A, B and C in the
    // request.
    const QStringList titles {" A ", "B", "C\n"};
    for (int i = 0; i < 3; ++i)
        form.subtasks[i].title = titles.at(i);
    form.toggleSplitWriters();
    form.toggleSplitTimes();
    // C shares A's person on purpose. The create request names m-chen for all three tasks, so only
    // B needs a person write afterwards.
    const QList<ProjectPerson> people {member("m-chen"), member("m-liu"), member("m-chen")};
    const QList<QDateTime> dues {t1, t2, t3};
    for (int i = 0; i < 3; ++i) {
        form.pickSubtaskAssignee(form.subtasks[i].id, people.at(i));
        form.setSubtaskDue(form.subtasks[i].id, dues.at(i));
    }
    // Blanks around it, no scheme and a slash at the end: the sent address is expected trimmed,
    // with https in front and without the last slash.
    form.draftScript = QStringLiteral("  docs.example.com/script/7/ ");
    form.draftRemark = QStringLiteral(" 备注 ");
}

// "PATCH <id> <keys the write changes>" of the task writes after the creation.
QStringList followUps(const StoreFixture &f)
{
    QStringList lines;
    for (const RecordedRequest &request : f.service.requests()) {
        if (request.method != "PATCH")
            continue;
        const QJsonObject body = bodyOf(request);
        // The last path segment is the task id: "/app/tasks/x7" gives "x7 ".
        QString line = request.path.section('/', -1) + QLatin1Char(' ');
        // A body without assigneeId is read as a due write, and a missing dueAt would show as "due
        // 0". A body with both keys shows the person only.
        line += body.contains("assigneeId")
            ? "person " + body.value("assigneeId").toString()
            : "due " + QString::number(body.value("dueAt").toInteger());
        // The expected lines never have this suffix, so a write sent without expectedVersion fails
        // the comparison.
        if (!body.contains("expectedVersion"))
            line += " unversioned";
        lines << line;
    }
    return lines;
}

// Must keep the exact format followUps builds, since the two are compared as text.
QString dueLine(const QString &id, const QDateTime &due)
{
    return id + " due " + QString::number(due.toMSecsSinceEpoch());
}

// The first write after the create request fails; `armed` tells that the fault was set.
void failFirstWriteAfterCreation(StoreFixture &f, QObject *context, bool &armed)
{
    // The connection ends with `context`. The fixture and the flag are captured by reference, so
    // they must still exist whenever the signal fires.
    QObject::connect(f.store.get(), &SessionStore::changed, context, [&f, &armed] {
        if (!armed && f.requestCount("POST", "/app/tasks") == 1) {
            // The store may signal again while the count is still 1; the flag keeps that from
            // adding a second fault.
            armed = true;
            f.service.addFault({.status = 500, .message = QStringLiteral("写入失败")});
        }
    });
}

} // namespace

class TaskCreationTest : public StoreFixtureTest
{
    Q_OBJECT

    // The success cues played, counted by an injected player.
    int m_cues = 0;

private slots:
    void initTestCase()
    {
        useTestSettings();
        // The player captures this object, so cleanupTestCase replaces it with an empty one before
        // the object goes.
        SuccessCue::setPlayer([this] { ++m_cues; });
    }
    void init() { m_cues = 0; }
    void cleanupTestCase() { SuccessCue::setPlayer({}); }

    void oneRequestThenTheRowsWritesInOrder()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        CreateTaskModel sheet(f.store.get(), f.clock, 3);
        QSignalSpy closing(&sheet, &CreateTaskModel::closeRequested);
        fillExample(sheet);
        QVERIFY(!sheet.validationMessage());

        // `succeeded` is also true in the tests below where the service refuses a write, so
        // writeHint and didCreate() tell whether the creation went through.
        const auto outcome = awaitOutcome(sheet.create());
        QVERIFY(outcome.succeeded);
        QVERIFY2(!sheet.form().writeHint, qPrintable(sheet.form().writeHint.value_or("")));
        QCOMPARE(f.requestCount("POST", "/app/tasks"), 1);
        const QJsonObject sent = lastBody(f, "/app/tasks");
        QCOMPARE(sent.value("kind").toString(), QStringLiteral("脚本"));
        QCOMPARE(sent.value("assigneeId").toString(), QStringLiteral("m-chen"));
        QCOMPARE(sent.value("dueAt").toInteger(), t1.toMSecsSinceEpoch());
        QCOMPARE(sent.value("titles").toVariant().toStringList(), (QStringList {"A", "B", "C"}));
        QCOMPARE(sent.value("scriptUrl").toString(),
                 QStringLiteral("https://docs.example.com/script/7"));
        QCOMPARE(sent.value("remark").toString(), QStringLiteral("备注"));

        const QList<CreateSubtask> &rows = sheet.form().subtasks;
        const QString a = sheet.createdTaskId(rows[0].id).value_or("");
        const QString b = sheet.createdTaskId(rows[1].id).value_or("");
        const QString c = sheet.createdTaskId(rows[2].id).value_or("");
        QVERIFY(!a.isEmpty() && !b.isEmpty() && !c.isEmpty());
        // A's time is written although the create request already carried t1, but its person is
        // not. B differs in both, person first; C differs from the request in its time alone.
        QCOMPARE(
            followUps(f),
            (QStringList {dueLine(a, t1), b + " person m-liu", dueLine(b, t2), dueLine(c, t3)}));
        QVERIFY(sheet.didCreate());
        QVERIFY(!sheet.isWorking());
        QCOMPARE(closing.size(), 1);
        QCOMPARE(m_cues, 1);
        QCOMPARE(f.task(b)->assigneeIds(), QStringList {"m-liu"});
    }

    // A failed follow-up write leaves the tasks; pressing again sends only what is owed.
    void retryAfterAFailedWriteCreatesNothingTwice()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        CreateTaskModel sheet(f.store.get(), f.clock, 0);
        fillExample(sheet);
        bool armed = false;
        failFirstWriteAfterCreation(f, &sheet, armed);
        QVERIFY(awaitOutcome(sheet.create()).succeeded);
        QVERIFY(armed);
        QCOMPARE(sheet.form().writeHint, std::optional<QString>("写入失败"));
        QVERIFY(sheet.form().showsBlockingHint);
        QVERIFY(!sheet.didCreate());
        QCOMPARE(m_cues, 0);
        QCOMPARE(sheet.form().subtasks[1].assignee, std::optional(member("m-liu")));
        QCOMPARE(sheet.form().filledSubtaskTitles(), (QStringList {"A", "B", "C"}));

        // From here the log holds the second press alone.
        f.service.clearRequests();
        QVERIFY(awaitOutcome(sheet.create()).succeeded);
        QCOMPARE(f.requestCount("POST", "/app/tasks"), 0);
        const QList<CreateSubtask> &rows = sheet.form().subtasks;
        const QString a = *sheet.createdTaskId(rows[0].id);
        const QString b = *sheet.createdTaskId(rows[1].id);
        const QString c = *sheet.createdTaskId(rows[2].id);
        // The write that failed was the first one, A's time, so all four are still owed.
        QCOMPARE(
            followUps(f),
            (QStringList {dueLine(a, t1), b + " person m-liu", dueLine(b, t2), dueLine(c, t3)}));
        QVERIFY(sheet.didCreate());

        // A row added after a partial creation is created alone, in a request of its own.
        CreateTaskModel later(f.store.get(), f.clock, 0);
        fillExample(later);
        bool failed = false;
        // The first sheet's connection still exists, but its flag is set, so only this one adds a
        // fault. The POST count starts at 0 again because the retry above posted nothing.
        failFirstWriteAfterCreation(f, &later, failed);
        QVERIFY(awaitOutcome(later.create()).succeeded);
        later.form().addSubtask();
        later.form().subtasks[3].title = QStringLiteral("D");
        later.form().pickSubtaskAssignee(later.form().subtasks[3].id, member("m-wang"));
        later.form().setSubtaskDue(later.form().subtasks[3].id, t2);
        f.service.clearRequests();
        QVERIFY(awaitOutcome(later.create()).succeeded);
        QCOMPARE(f.requestCount("POST", "/app/tasks"), 1);
        QCOMPARE(lastBody(f, "/app/tasks").value("titles").toVariant().toStringList(),
                 QStringList {"D"});
        // D is the only row in this request, so its own person goes into the request itself
        // instead of m-chen.
        QCOMPARE(lastBody(f, "/app/tasks").value("assigneeId").toString(),
                 QStringLiteral("m-wang"));
        QVERIFY(later.didCreate());
    }

    // A lost connection leaves open whether the tasks were made. The sheet therefore reports an
    // unconfirmed result, and with no ids returned there is nothing to patch.
    void droppedCreationIsUnconfirmedAndReadAgain()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        CreateTaskModel sheet(f.store.get(), f.clock, 0);
        fillExample(sheet);
        f.service.addFault({.path = "/app/tasks", .kind = LocalFault::Kind::Drop});
        QVERIFY(awaitOutcome(sheet.create()).succeeded);
        QCOMPARE(sheet.form().writeHint,
                 std::optional<QString>("连接中断，操作结果尚未确认，请刷新核对"));
        QVERIFY(!sheet.didCreate());
        QCOMPARE(followUps(f), QStringList());
        QTRY_VERIFY(f.requestCount("GET", "/app/tasks") > 0);
        QCOMPARE(f.store->writeError(), std::optional<QString>("无网络"));
    }

    // The service answered the creation without a task: it may have made them all the same.
    void answerWithoutTasksIsUnconfirmedAndReadAgain()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        CreateTaskModel sheet(f.store.get(), f.clock, 0);
        fillExample(sheet);
        answerWith(f.service, "/app/tasks", 200, "{}");
        // Drops the sign-in's requests, so a GET counted below was made after this point.
        f.service.clearRequests();
        QVERIFY(awaitOutcome(sheet.create()).succeeded);
        QCOMPARE(sheet.form().writeHint, std::optional<QString>("添加未确认"));
        QVERIFY(!sheet.didCreate());
        QTRY_VERIFY(f.requestCount("GET", "/app/tasks") > 0);
    }

    void accountChangeDuringTheRequestFails()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        CreateTaskModel sheet(f.store.get(), f.clock, 0);
        QSignalSpy closing(&sheet, &CreateTaskModel::closeRequested);
        fillExample(sheet);
        const CreateTaskForm before = sheet.form();
        // The delay holds the request open long enough for the account to change in the middle of
        // it.
        f.service.addFault({.path = "/app/tasks", .kind = LocalFault::Kind::Delay, .delayMs = 400});
        const auto running = startRunning(sheet.create());
        // Switching before the sheet is working would test a change before the request, not during
        // it.
        QTRY_VERIFY(sheet.isWorking());
        f.switchAccount();
        QVERIFY(waitUntilFinished(running));
        QCOMPARE(sheet.form().writeHint, std::optional<QString>("账号已切换，请重新打开任务"));
        QVERIFY(sheet.form().showsBlockingHint);
        QVERIFY(!sheet.didCreate());
        QVERIFY(!sheet.isWorking());
        QCOMPARE(closing.size(), 0);
        QCOMPARE(followUps(f), QStringList());
        // The user's input must survive the failure, so the form is compared with the copy taken
        // before the press.
        QCOMPARE(sheet.form().subtasks, before.subtasks);
        QCOMPARE(sheet.form().draftScript, before.draftScript);
    }

    void endedProjectDuringTheRequestShowsTheStoresText()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        CreateTaskModel sheet(f.store.get(), f.clock, 0);
        fillExample(sheet);
        // The chosen project ends after the form was checked: the store refuses it.
        AccountProject ended;
        ended.id = QStringLiteral("p-ended");
        ended.name = QStringLiteral("刚结束的项目");
        f.service.state().putProject(projectRecord(ended.id, ended.name, QStringLiteral("已结束")));
        // The refresh brings the ended project into the store, which needs to know it to refuse it
        // by state.
        QVERIFY(awaitOutcome(f.store->requestRefresh(true, true)).succeeded);
        QVERIFY(std::any_of(f.store->remoteProjects().cbegin(), f.store->remoteProjects().cend(),
                            [&](const AccountProject &p) { return p.id == ended.id; }));
        // Set directly, because the project has to be chosen although it has already ended.
        sheet.form().selectedAccount = CreateAccountOption {ended.id, QString(), ended.name, {}};
        QCOMPARE(sheet.validationMessage(),
                 std::optional<QString>("项目已结束或不可选，请重新选择所属项目"));
        // create() reaches the store even though the form's own check has a message. The two texts
        // differ, so the hint shows that the store refused, and it did so before any POST.
        QVERIFY(awaitOutcome(sheet.create()).succeeded);
        QCOMPARE(sheet.form().writeHint, std::optional<QString>("项目已结束，请重新选择所属项目"));
        QCOMPARE(f.requestCount("POST", "/app/tasks"), 0);
    }
};

QTEST_MAIN(TaskCreationTest)
#include "tst_TaskCreation.moc"
