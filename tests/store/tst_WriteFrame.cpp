/*
 * Drives due-date writes against a local service and checks what the session store does around
 * them: the count of running writes, the delayed busy mark, the error kept after a write of
 * unknown outcome, and the refresh that follows a success. Timed cases park a write with
 * heldWrite, move the scheduler to an exact millisecond and let the answer go with finishHeld, so
 * the test sets the timing and not the machine. A count of zero pulls is read only after a round
 * trip to the service, so a request on its way is not missed. The store cases build their own
 * fixture and pass no state on.
 */
#include "KelvraAPIError.h"
#include "LocalFault.h"
#include "StoreFailure.h"
#include "StoreFixture.h"
#include "TaskOperations.h"
#include "TaskReads.h"
#include "UncertainWriteError.h"

#include <QtTest>

namespace {

// A GET of this path is what the pull cases count as the sign of a refresh.
const QString viewerPath = QStringLiteral("/app/me");

// Gives a date three days past the one the store holds, so a write carries a value that differs
// from the stored one. A missing or undated task counts from the present instead.
QDateTime laterDue(const StoreFixture &f, const QString &taskId)
{
    const std::optional<TodayTask> task = f.task(taskId);
    const QDateTime due
        = task && task->dueDate() ? *task->dueDate() : QDateTime::currentDateTimeUtc();
    return due.addDays(3);
}

// A due-date write of `taskId` whose answer the service holds until it is released.
Running<void> heldWrite(StoreFixture &f, const QString &taskId)
{
    const QString path = QStringLiteral("/app/tasks/") + taskId;
    // Counted before the write starts, so the wait below looks for one request more and is not
    // satisfied by an earlier request to the same path.
    const qsizetype sent = f.requestsTo(path).size();
    // The fault has to be in place before the write starts, or the service could answer it at
    // once.
    f.service.addFault({.path = path, .kind = LocalFault::Kind::Hold});
    Running<void> running
        = startRunning(f.store->tasks().updateTaskDueDate(taskId, laterDue(f, taskId)));
    // Held answers are released in the order their requests came.
    if (!QTest::qWaitFor([&] { return f.requestsTo(path).size() > sent; }, 5000))
        qWarning("the write of %s was not sent", qPrintable(taskId));
    // A wait that timed out only warns. The running write is returned all the same, so the case
    // has to check the outcome itself.
    return running;
}

// Answers the earliest held write and waits until it has ended.
bool finishHeld(StoreFixture &f, const Running<void> &write)
{
    // The release is tried again until the service reports that an answer went out. Nothing ties
    // it to `write`: given a later write, the earliest answer goes out and the second wait can run
    // into its time limit.
    return QTest::qWaitFor([&] { return f.service.releaseHeld(); }, 5000)
        && waitUntilFinished(write);
}

} // namespace

// Qt Test runs the private slots as cases. A slot whose name ends in _data fills the table for the
// case of the same name, which then runs once per row.
class WriteFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void uncertainErrors_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("uncertain");
        using K = KelvraAPIError::Kind;
        QTest::newRow("no service address") << int(K::NotConfigured) << QString() << true;
        // The Unavailable rows share one kind, so here the text decides: a busy service or a
        // broken connection leaves the outcome open, while a wrong password or a conflict is a
        // definite answer.
        QTest::newRow("busy") << int(K::Unavailable) << "服务器正忙，请稍后" << true;
        QTest::newRow("connection") << int(K::Unavailable) << "连接中断，操作结果尚未确认" << true;
        QTest::newRow("not written") << int(K::Unavailable) << "没有写下" << true;
        QTest::newRow("request failed") << int(K::Unavailable) << "请求失败，请稍后重试" << true;
        QTest::newRow("no network") << int(K::Unavailable) << "无网络" << true;
        QTest::newRow("paging") << int(K::Unavailable) << "分页读取中断" << true;
        QTest::newRow("wrong password") << int(K::Unavailable) << "手机号或密码错误" << false;
        QTest::newRow("conflict") << int(K::Unavailable) << "任务已更新，请刷新后重试" << false;
        QTest::newRow("unconfirmed completion") << int(K::Unavailable) << "选题完成未确认" << false;
        // Kind goes before text: a busy message under Forbidden is still a definite refusal.
        QTest::newRow("forbidden, busy text") << int(K::Forbidden) << "服务器忙" << false;
        QTest::newRow("unauthorized") << int(K::Unauthorized) << QString() << false;
        QTest::newRow("login failed") << int(K::LoginFailed) << QString() << false;
        QTest::newRow("unknown account") << int(K::UnknownAccount) << QString() << false;
        QTest::newRow("unreadable read") << int(K::Unreadable) << QString() << false;
    }

    void uncertainErrors()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, uncertain);
        // Starts as unauthorized, which is why the Unauthorized case below has only to break.
        KelvraAPIError error = KelvraAPIError::unauthorized();
        switch (KelvraAPIError::Kind(kind)) {
        case KelvraAPIError::Kind::NotConfigured:
            error = KelvraAPIError::notConfigured();
            break;
        case KelvraAPIError::Kind::Unavailable:
            error = KelvraAPIError::unavailable(message);
            break;
        case KelvraAPIError::Kind::Forbidden:
            error = KelvraAPIError::forbidden(message);
            break;
        case KelvraAPIError::Kind::LoginFailed:
            error = KelvraAPIError::loginFailed();
            break;
        case KelvraAPIError::Kind::UnknownAccount:
            error = KelvraAPIError::unknownAccount();
            break;
        case KelvraAPIError::Kind::Unconfirmed:
            error = KelvraAPIError::unconfirmed();
            break;
        case KelvraAPIError::Kind::Unauthorized:
            break;
        case KelvraAPIError::Kind::Unreadable:
            error = KelvraAPIError::unreadable(true);
            break;
        }
        // The plain error and the same error inside an exception pointer must be judged alike.
        QCOMPARE(isUncertainWriteError(error), uncertain);
        QCOMPARE(isUncertainWriteError(std::make_exception_ptr(error)), uncertain);
    }

    void otherExceptionsAreCertain()
    {
        // Cancellation and foreign exceptions count as certain. So does a null pointer, which has
        // to be caught before a rethrow, since rethrowing null is undefined.
        QVERIFY(!isUncertainWriteError(std::make_exception_ptr(TaskCancelled())));
        QVERIFY(!isUncertainWriteError(std::make_exception_ptr(std::runtime_error("x"))));
        QVERIFY(!isUncertainWriteError(std::exception_ptr()));
    }

    // Write A from 0.0 to 0.5 s and write B from 0.2 to 1.0 s share one busy period.
    void overlappingWritesShareOneReveal()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        const auto a = heldWrite(f, "t-05");
        QCOMPARE(store.writeBusyCount(), 1);
        f.scheduler.advanceTo(200);
        const auto b = heldWrite(f, "t-06");
        QCOMPARE(store.writeBusyCount(), 2);
        // The 300 ms run from the first write at 0, not from the second at 200: nothing at 299,
        // the mark at 300. A delay restarted by b would show it at 500.
        f.scheduler.advanceTo(299);
        QVERIFY(!store.showsWriteBusy());
        f.scheduler.advanceTo(300);
        QVERIFY(store.showsWriteBusy());
        f.scheduler.advanceTo(500);
        QVERIFY(finishHeld(f, a));
        // One write is still running, so the mark stays up; it goes when the count falls to 0.
        QCOMPARE(store.writeBusyCount(), 1);
        QVERIFY(store.showsWriteBusy());
        f.scheduler.advanceTo(999);
        QVERIFY(store.showsWriteBusy());
        f.scheduler.advanceTo(1000);
        QVERIFY(finishHeld(f, b));
        QCOMPARE(store.writeBusyCount(), 0);
        QVERIFY(!store.showsWriteBusy());
        QVERIFY(a.outcome->succeeded && b.outcome->succeeded);
    }

    void quickWriteNeverShowsTheMark()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        // Adds 1 for a change signal sent while the mark is on, so even a brief showing between
        // two checks leaves the sum above 0.
        int shown = 0;
        QObject::connect(&store, &SessionStore::changed, [&] { shown += store.showsWriteBusy(); });
        const auto quick = heldWrite(f, "t-05");
        // The write ends 1 ms before the reveal would be due. Running on to 2000 then shows that
        // the pending reveal was dropped and does not fire late.
        f.scheduler.advanceTo(299);
        QVERIFY(finishHeld(f, quick));
        f.scheduler.advanceTo(2000);
        QVERIFY(quick.outcome->succeeded);
        QCOMPARE(shown, 0);
        QCOMPARE(store.writeBusyCount(), 0);
        QVERIFY(!store.showsWriteBusy());
        // The next busy period counts its 0.3 s from its own start.
        const auto later = heldWrite(f, "t-06");
        // Relative steps, because this period starts at 2000: still hidden at 2299, shown at 2300.
        f.scheduler.advance(299);
        QVERIFY(!store.showsWriteBusy());
        f.scheduler.advance(1);
        QVERIFY(store.showsWriteBusy());
        f.scheduler.advance(700);
        QVERIFY(finishHeld(f, later));
        QVERIFY(!store.showsWriteBusy());
    }

    void writeErrorFollowsTheLastWrite()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        // A dropped connection leaves the write's outcome unknown.
        f.service.addFault({.path = "/app/tasks/t-05", .kind = LocalFault::Kind::Drop});
        const auto uncertain
            = awaitOutcome(store.tasks().updateTaskDueDate("t-05", laterDue(f, "t-05")));
        QVERIFY(!uncertain.succeeded);
        QCOMPARE(store.writeError(), std::optional<QString>(QStringLiteral("无网络")));

        // The refusal is definite: the caller gets its text, but the frame's error is neither
        // replaced nor cleared and still shows the earlier uncertain write.
        f.service.addFault(
            {.path = "/app/tasks/t-05", .status = 403, .message = QStringLiteral("无权操作")});
        const auto refused
            = awaitOutcome(store.tasks().updateTaskDueDate("t-05", laterDue(f, "t-05")));
        QCOMPARE(refused.errorText(), QStringLiteral("无权操作"));
        QCOMPARE(store.writeError(), std::optional<QString>(QStringLiteral("无网络")));

        // An added fault answers one request, so this write goes through, and its success clears
        // the error.
        const auto fine
            = awaitOutcome(store.tasks().updateTaskDueDate("t-05", laterDue(f, "t-05")));
        QVERIFY(fine.succeeded);
        QCOMPARE(store.writeError(), std::nullopt);
        QCOMPARE(store.writeBusyCount(), 0);
    }

    // Writes ending at 0.5 s and 1.4 s give one refresh at 3.2 s.
    void successfulWritesLeadToOnePull()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        const auto a = heldWrite(f, "t-05");
        const auto b = heldWrite(f, "t-06");
        f.scheduler.advanceTo(500);
        QVERIFY(finishHeld(f, a));
        f.scheduler.advanceTo(1400);
        QVERIFY(finishHeld(f, b));
        // The 1.8 s count from the later success: 1400 + 1800 = 3200. Counted from a's end the
        // pull would have come at 2300.
        f.scheduler.advanceTo(3199);
        // Gives a request already sent time to reach the service; without it a count of 0 might
        // only be early.
        QVERIFY(f.service.roundTrip());
        QCOMPARE(f.requestCount("GET", viewerPath), 0);
        f.scheduler.advanceTo(3200);
        QTRY_COMPARE(f.requestCount("GET", viewerPath), 1);
        QVERIFY(f.service.roundTrip());
        QCOMPARE(f.requestCount("GET", viewerPath), 1);
    }

    // A write running when the 1.8 s have passed holds the pull back in 0.3 s steps; a failed
    // write schedules nothing of its own.
    void pullWaitsForRunningWrites_data()
    {
        QTest::addColumn<bool>("thirdSucceeds");
        QTest::addColumn<qint64>("pullAt");
        // The pull is due at 1400 + 1800 = 3200 but finds the third write running. Steps of 300
        // lead to 3500, 3800 and 4100, the first one after that write ended at 4000.
        QTest::newRow("third write fails") << false << qint64(4100);
        // A success at 4000 starts the wait anew: 4000 + 1800 = 5800.
        QTest::newRow("third write succeeds") << true << qint64(5800);
    }

    void pullWaitsForRunningWrites()
    {
        QFETCH(bool, thirdSucceeds);
        QFETCH(qint64, pullAt);
        StoreFixture f;
        QVERIFY(f.signIn());
        const auto a = heldWrite(f, "t-05");
        const auto b = heldWrite(f, "t-06");
        f.scheduler.advanceTo(500);
        QVERIFY(finishHeld(f, a));
        f.scheduler.advanceTo(1400);
        QVERIFY(finishHeld(f, b));
        // Started before 3200, so that the pull finds a write running when it falls due.
        f.scheduler.advanceTo(3000);
        const auto c = heldWrite(f, "t-07");
        f.scheduler.advanceTo(4000);
        // The task goes meanwhile: the held write is then refused.
        if (!thirdSucceeds)
            QVERIFY(f.service.state().removeTask("t-07"));
        QVERIFY(finishHeld(f, c));
        QCOMPARE(c.outcome->succeeded, thirdSucceeds);
        f.scheduler.advanceTo(pullAt - 1);
        QVERIFY(f.service.roundTrip());
        QCOMPARE(f.requestCount("GET", viewerPath), 0);
        f.scheduler.advanceTo(pullAt);
        QTRY_COMPARE(f.requestCount("GET", viewerPath), 1);
    }

    void failedWriteOrSignOutMeansNoPull()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        f.service.addFault(
            {.path = "/app/tasks/t-05", .status = 500, .message = QStringLiteral("失败")});
        const auto failed
            = awaitOutcome(store.tasks().updateTaskDueDate("t-05", laterDue(f, "t-05")));
        QVERIFY(!failed.succeeded);
        // Far beyond the 1800 ms wait, so a pull planned by the failed write would have gone out
        // by now.
        f.scheduler.advance(5000);
        QVERIFY(f.service.roundTrip());
        QCOMPARE(f.requestCount("GET", viewerPath), 0);
        const auto fine
            = awaitOutcome(store.tasks().updateTaskDueDate("t-06", laterDue(f, "t-06")));
        QVERIFY(fine.succeeded);
        // Signing out 1000 ms into the 1800 ms wait means that a pull is pending, which
        // clearSession has to drop.
        f.scheduler.advance(1000);
        store.clearSession();
        f.scheduler.advance(5000);
        QVERIFY(f.service.roundTrip());
        QCOMPARE(f.requestCount("GET", viewerPath), 0);
    }

    // A success whose body the write cannot read proves nothing: the write fails as
    // unconfirmed, the store keeps what the service last said and reads it again. An empty
    // body stays a success.
    void unreadableSuccessLeavesTheWriteUnconfirmed_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("confirmed");
        // HTML where JSON was due, as a network's login page gives it.
        QTest::newRow("portal page")
            << QByteArray("<!DOCTYPE html><html><body>登录热点</body></html>") << false;
        QTest::newRow("cut-off answer")
            << QByteArray(R"({"task":{"id":"t-05","dueAt":17)") << false;
        // Valid JSON is not enough: the top level has to be an object.
        QTest::newRow("list instead of an object") << QByteArray("[]") << false;
        QTest::newRow("empty body") << QByteArray() << true;
        QTest::newRow("blank body") << QByteArray(" \r\n") << true;
    }

    void unreadableSuccessLeavesTheWriteUnconfirmed()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, confirmed);
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        const auto held = store.taskReads().remoteTaskById(QStringLiteral("t-05"));
        QVERIFY(held);
        // Built from whole milliseconds, so the comparison after the write is exact whatever time
        // zone the stored date carries.
        const QDateTime sent = QDateTime::fromMSecsSinceEpoch(
            held->dueDate().value_or(QDateTime::currentDateTimeUtc()).toMSecsSinceEpoch()
            + 3 * 24 * 3600 * 1000LL);
        f.service.addFault({.path = QStringLiteral("/app/tasks/t-05"),
                            .kind = LocalFault::Kind::Body,
                            .body = body});

        // Keeps the address and not a second list: a QList held here would share the data and
        // force a copy at the change, which is the very thing the last check rules out.
        const TodayTask *rows = store.remoteTasks().constData();
        const auto written = awaitOutcome(store.tasks().updateTaskDueDate("t-05", sent));
        QVERIFY(written.finished);
        // A write whose outcome is unknown marks the frame as an uncertain failure does.
        QCOMPARE(store.writeError(),
                 confirmed ? std::nullopt : std::optional<QString>(QStringLiteral("无网络")));
        QCOMPARE(store.writeBusyCount(), 0);
        const auto after = store.taskReads().remoteTaskById(QStringLiteral("t-05"));
        QVERIFY(after);
        if (confirmed) {
            QVERIFY(written.succeeded);
            QCOMPARE(after->dueDate()->toMSecsSinceEpoch(), sent.toMSecsSinceEpoch());
            // The one task changed where it stands: the list was not copied.
            QCOMPARE(store.remoteTasks().constData(), rows);
            return;
        }
        QVERIFY(!written.succeeded);
        QCOMPARE(written.errorText(), QStringLiteral("操作结果尚未确认，请刷新核对"));
        // The value sent must not enter the store when the service did not confirm it.
        QCOMPARE(after->dueDate(), held->dueDate());
        QVERIFY(f.requestCount("GET", QStringLiteral("/app/tasks")) > 0);
        // An answer that cannot be read is no refusal of the token, so the session stays.
        QCOMPARE(store.sessionToken(), std::optional<QString>(linToken));
    }

    // A write needs a signed-in account with a token, and its answer counts only for the
    // sign-in that sent it.
    void sessionRequirementAndGuard()
    {
        StoreFixture f;
        SessionStore &store = *f.store;
        const QDateTime due = laterDue(f, "t-05");
        QCOMPARE(awaitOutcome(store.tasks().updateTaskDueDate("t-05", due)).errorText(),
                 QStringLiteral("请先登录"));
        // The write was turned down before a request left, so the service saw nothing.
        QVERIFY(f.service.requests().isEmpty());

        QVERIFY(f.signIn());
        QVERIFY(awaitOutcome(store.tasks().updateTaskDueDate("t-05", due)).succeeded);
        QCOMPARE(f.requestCount("PATCH", "/app/tasks/t-05"), 1);

        // Another sign-in and back again: the same token, each sign-in a new authentication.
        const quint64 generation = store.authenticationGeneration();
        QVERIFY(f.switchAccount(zhouToken));
        QVERIFY(f.switchAccount(linToken));
        QCOMPARE(store.sessionToken(), std::optional<QString>(linToken));
        // Two switches add two, although the token is the first one again. Comparing tokens alone
        // would take an answer to the earlier sign-in for a current one.
        QCOMPARE(store.authenticationGeneration(), generation + 2);
        // Lets the refresh begun by the last sign-in end before the session is cleared.
        QVERIFY(waitForRefreshEnd(store));

        // A guest sends nothing.
        store.clearSession();
        f.service.clearRequests();
        QCOMPARE(awaitOutcome(store.tasks().updateTaskDueDate("t-05", due)).errorText(),
                 QStringLiteral("请先登录"));
        QCOMPARE(f.requestCount("PATCH", "/app/tasks/t-05"), 0);
    }

    // A refusal of a token that was replaced meanwhile leaves the new session alone.
    void refusedTokenSignsOutOnlyWhileCurrent()
    {
        StoreFixture f;
        QVERIFY(f.signIn());
        SessionStore &store = *f.store;
        // The old member's session ends on the service while its write waits.
        const auto held = heldWrite(f, "t-05");
        QTRY_COMPARE(f.requestCount("PATCH", "/app/tasks/t-05"), 1);
        QVERIFY(f.switchAccount(zhouToken));
        // Removed after the PATCH arrived and the account changed, so the held answer becomes a
        // refusal of the old token while another one is current.
        f.service.state().removeSession(linToken);
        QVERIFY(QTest::qWaitFor([&] { return f.service.releaseHeld(); }, 5000));
        QVERIFY(waitUntilFinished(held));
        QCOMPARE(store.sessionToken(), std::optional<QString>(zhouToken));

        // A refusal that is not about the token keeps the session.
        f.service.addFault({.path = "/app/tasks/t-06", .status = 403, .message = QString()});
        QVERIFY(
            !awaitOutcome(store.tasks().updateTaskDueDate("t-06", laterDue(f, "t-06"))).succeeded);
        QCOMPARE(store.sessionToken(), std::optional<QString>(zhouToken));

        // The current token refused signs out.
        f.service.addFault({.path = "/app/tasks/t-06", .status = 401, .message = QString()});
        QVERIFY(
            !awaitOutcome(store.tasks().updateTaskDueDate("t-06", laterDue(f, "t-06"))).succeeded);
        QCOMPARE(store.sessionToken(), std::nullopt);
        QCOMPARE(store.source(), SessionSource::Guest);
    }
};

// A core application is enough, as the waits need an event loop but no window. The moc include
// below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(WriteFrameTest)
#include "tst_WriteFrame.moc"
