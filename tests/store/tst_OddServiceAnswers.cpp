/*
 * Feeds store operations answers of the wrong shape and checks what each one reports, and in a
 * second table how a failure becomes a line of text. Each row of answerOfTheWrongShape_data()
 * gives an operation, the path whose answer is replaced and the expected report; run() maps the
 * operation's name to a call and reportOf() reduces the differently typed outcomes to one Report.
 * The names are plain strings, so a new name needs a branch in run(). init() builds and signs in a
 * fixture for each row, and cleanup() drops it.
 */
#include "AccountOperations.h"
#include "AppCustomerRecord.h"
#include "AppDepartment.h"
#include "AppFinanceTaskChoice.h"
#include "AppStaffRecord.h"
#include "AppTrashRecord.h"
#include "ArchiveOperations.h"
#include "CustomerOperations.h"
#include "FilmStudyDeletion.h"
#include "FilmStudyOperations.h"
#include "FilmStudyRecord.h"
#include "FilmStudyRequest.h"
#include "FinanceOperations.h"
#include "JoinOffer.h"
#include "OrganisationOperations.h"
#include "ProjectOperations.h"
#include "ProjectOptionRequest.h"
#include "ProjectRequest.h"
#include "SignInOperations.h"
#include "StoreFailure.h"
#include "StoreFixture.h"

#include <QStandardPaths>
#include <QtTest>

namespace {

// What an operation reported: the text of its error, or the inline message it left.
struct Report
{
    // Kept apart from failed, so that an operation that never ended cannot pass for one that
    // succeeded.
    bool finished = false;
    // True for an error, another exception or a cancellation. It stays false when an operation
    // only leaves an inline message, so a false value alone does not prove success.
    bool failed = false;
    QString text;
};

// Works for each operation's value type because it never touches the value. The store is needed
// for the message left there when the outcome carries no error.
template<typename T> Report reportOf(const AwaitOutcome<T> &outcome, const SessionStore &store)
{
    Report report;
    report.finished = outcome.finished;
    report.failed = outcome.error.has_value() || outcome.otherException || outcome.cancelled;
    // An error in the outcome wins over the store's message, and a missing message becomes an
    // empty string. An exception of another kind or a cancellation can therefore give failed with
    // no text.
    report.text = outcome.error ? outcome.errorText() : store.errorMessage().value_or(QString());
    return report;
}

} // namespace

// Answers of the wrong shape, sent with status 200: every operation ends, applies nothing it
// could not read and reports a failure instead of a success.
class OddServiceAnswersTest : public StoreFixtureTest
{
    Q_OBJECT

    Report run(const QString &operation)
    {
        // reportOf() gets the store by reference and reads its message inside the call, so the
        // operation has been waited for by then, whichever argument is evaluated first.
        SessionStore &s = store();
        if (operation == "password sign-in")
            return reportOf(awaitOutcome(s.signIn().loginWithPassword("lin@xinghe-studio.example",
                                                                      "local-pass-lin")),
                            s);
        if (operation == "phone sign-in")
            return reportOf(
                awaitOutcome(s.signIn().loginWithPhoneCode("13800000001", "246810", false)), s);
        if (operation == "phone change")
            return reportOf(awaitOutcome(s.signIn().changePhone("13800000001", "246810",
                                                                "13900000001", "246810")),
                            s);
        if (operation == "organisation creation")
            return reportOf(awaitOutcome(s.signIn().createOrganization("新工作室", "", "")), s);
        if (operation == "join")
            return reportOf(awaitOutcome(s.signIn().joinOrganizationWithCode("XH8K2Q", "", "")), s);
        if (operation == "join offers")
            return reportOf(awaitOutcome(s.signIn().loadJoinOffers()), s);
        if (operation == "profile edit")
            return reportOf(awaitOutcome(s.profile().updateProfile(QStringLiteral("新名字"), {})),
                            s);
        if (operation == "e-mail change")
            return reportOf(
                awaitOutcome(s.profile().changeAccountEmail("new@example.com", "135790",
                                                            "lin@xinghe-studio.example", "135790")),
                s);
        if (operation == "project creation")
            return reportOf(awaitOutcome(s.projects().createProject({.name = "新项目"})), s);
        if (operation == "project edit")
            return reportOf(awaitOutcome(s.projects().updateProject("p-chayin", {.name = "改名"})),
                            s);
        if (operation == "project options")
            return reportOf(awaitOutcome(s.projects().saveProjectOption(
                                {.kind = "category", .revision = 0, .name = "新类别"})),
                            s);
        if (operation == "company rename")
            return reportOf(awaitOutcome(s.organisation().renameCompany("新公司")), s);
        if (operation == "department creation")
            return reportOf(awaitOutcome(s.organisation().createDepartment("新部门", std::nullopt)),
                            s);
        // The id has to match the end of the row's path, /app/staff/m-chen, or the request would
        // not meet the replaced answer.
        if (operation == "member edit") {
            AppStaffRecord record;
            record.id = QStringLiteral("m-chen");
            record.title = QStringLiteral("编导");
            return reportOf(awaitOutcome(s.organisation().updateStaff(record, std::nullopt,
                                                                      std::nullopt, false)),
                            s);
        }
        if (operation == "customer creation")
            return reportOf(
                awaitOutcome(s.customers().createCustomer("新客户", "意向客户", std::nullopt)), s);
        if (operation == "film-study list")
            return reportOf(awaitOutcome(s.filmStudies().loadFilmStudies()), s);
        if (operation == "film-study save")
            return reportOf(
                awaitOutcome(s.filmStudies().saveFilmStudy(std::nullopt, {.coreTheme = "x"})), s);
        // The row answers with the same id and with version 2 after this version 1, so the text in
        // its ok field is what must make the deletion fail.
        if (operation == "film-study deletion") {
            FilmStudyRecord record;
            record.id = QStringLiteral("fs-1");
            record.version = 1;
            return reportOf(awaitOutcome(s.filmStudies().deleteFilmStudy(record)), s);
        }
        if (operation == "trash read")
            return reportOf(awaitOutcome(s.archive().loadTrash()), s);
        if (operation == "finance categories")
            return reportOf(awaitOutcome(s.finance().loadFinanceCategories(std::nullopt)), s);
        if (operation == "finance task choices")
            return reportOf(awaitOutcome(s.finance().loadFinanceTaskChoices()), s);
        // A misspelt name in a row aborts the program here instead of letting the row pass without
        // running anything. qFatal does not return, so no Report has to follow.
        qFatal("unknown operation");
    }

private slots:
    // Runs once, before the first init(), so the test settings are in force when the first fixture
    // is built.
    void initTestCase() { useTestSettings(); }

    void init()
    {
        // A new fixture for each row keeps a fault added by one row from answering the requests of
        // the next.
        m_fixture = std::make_unique<StoreFixture>();
        // Rows that must start signed out clear this session themselves. If the sign-in fails,
        // QtTest skips the test function for that row.
        QVERIFY(m_fixture->signIn(linToken));
    }

    // QtTest calls this after a failed row as well, so a fixture never lives on into the next
    // init().
    void cleanup() { m_fixture.reset(); }

    // The one rule by which a failure becomes the line a page shows.
    void failureLines_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // In this table the flag lets the messages of Forbidden and Unavailable through, while
        // Unauthorized and Unconfirmed give the fallback.
        QTest::addColumn<bool>("serviceWordsOnly");
        QTest::addColumn<QString>("line");

        using K = StoreFailure::Kind;
        // failureLines() writes this text out again as the argument of line(). The two must stay
        // equal, or the rows that expect the fallback fail.
        const QString fallback = QStringLiteral("派单没有写上");
        QTest::newRow("refusal") << int(K::Forbidden) << "没有权限" << false << "没有权限";
        QTest::newRow("refusal, service words")
            << int(K::Forbidden) << "没有权限" << true << "没有权限";
        // An empty message counts as none: the fallback appears even though the flag is off.
        QTest::newRow("silent refusal") << int(K::Forbidden) << "" << false << fallback;
        QTest::newRow("unavailable, service words")
            << int(K::Unavailable) << "服务器繁忙" << true << "服务器繁忙";
        // The empty message is not used here, because failureLines() builds this kind through
        // unauthorized(). The expected line comes from the failure itself.
        QTest::newRow("signed out reads its own key")
            << int(K::Unauthorized) << "" << false << "请先登录";
        QTest::newRow("signed out, service words only")
            << int(K::Unauthorized) << "" << true << fallback;
        // The failure does carry a text, but with the flag set it is withheld and the fallback is
        // shown.
        QTest::newRow("unconfirmed, service words only")
            << int(K::Unconfirmed) << "操作结果尚未确认，请刷新核对" << true << fallback;
    }

    void failureLines()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, serviceWordsOnly);
        QFETCH(QString, line);
        // Unauthorized has a factory of its own that takes no message; the other kinds are built
        // from the row's kind and message.
        const StoreFailure failure = StoreFailure::Kind(kind) == StoreFailure::Kind::Unauthorized
            ? StoreFailure::unauthorized()
            : StoreFailure(StoreFailure::Kind(kind), message);
        QCOMPARE(failure.line(QStringLiteral("派单没有写上"), serviceWordsOnly), line);
        // Checked on every row, whatever it is about: Forbidden, Unavailable and Unauthorized must
        // say that the outcome is known, and only Unconfirmed that it is not.
        QCOMPARE(failure.isOutcomeUnknown(),
                 StoreFailure::Kind(kind) == StoreFailure::Kind::Unconfirmed);
    }

    void answerOfTheWrongShape_data()
    {
        QTest::addColumn<QString>("operation");
        // Set for password and phone sign-in. The other rows, phone change and join among them,
        // run within the session that init() opened.
        QTest::addColumn<bool>("signedOut");
        // Must be the path that the operation in the same row requests. With another path the
        // fault would not be met and the operation would get its ordinary answer.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // Empty: the answer is read tolerantly and the operation succeeds; "*": it fails with a
        // text of the reader's own.
        QTest::addColumn<QString>("reported");

        // Shared by password sign-in, phone change and organisation creation, so changing the text
        // for one of them means splitting it here. Joining reports a text of its own.
        const QString loginFailed = QStringLiteral("登录失败，请重试");
        QTest::newRow("password sign-in without a viewer")
            << "password sign-in" << true << "/app/auth/login" << QByteArray(R"({"token":"t"})")
            << loginFailed;
        QTest::newRow("password sign-in with a text viewer")
            << "password sign-in" << true << "/app/auth/login"
            << QByteArray(R"({"token":"t","viewer":"lin"})") << loginFailed;
        // A body that is not one JSON object is no answer at all: a read that failed, or a write
        // whose outcome is unknown.
        QTest::newRow("phone sign-in answered with an array")
            << "phone sign-in" << true << "/app/auth/phone/login" << QByteArray("[]")
            << QStringLiteral("服务器的回复无法读取，请稍后重试");
        // A readable viewer is not enough: with no token beside it the change counts as failed and
        // the old session has to stay.
        QTest::newRow("phone change without a token")
            << "phone change" << false << "/app/auth/phone/change"
            << QByteArray(R"({"viewer":{"openId":"m-lin","name":"林"}})") << loginFailed;
        // The reverse case, a token without a viewer. The comparison at the end of the test proves
        // that the token alone is not taken over.
        QTest::newRow("organisation creation without a viewer")
            << "organisation creation" << false << "/app/auth/org"
            << QByteArray(R"({"token":"local-token-other"})") << loginFailed;
        QTest::newRow("join with a list as viewer")
            << "join" << false << "/app/auth/join" << QByteArray(R"({"viewer":[1]})")
            << QStringLiteral("加入没有完成，请再试一次");
        // A text stands where a list belongs, yet this read is expected to succeed, hence the
        // empty report.
        QTest::newRow("offers that are not a list")
            << "join offers" << false << "/app/auth/join-offers" << QByteArray(R"({"orgs":"x"})")
            << QString();
        QTest::newRow("profile viewer without an id")
            << "profile edit" << false << "/app/me" << QByteArray(R"({"viewer":{"name":"x"}})")
            << QStringLiteral("没写下");
        // Valid JSON, but a string and not an object. The row above uses the same path with an
        // object whose viewer lacks an id, and there the edit is reported as not saved; here the
        // outcome stays open.
        QTest::newRow("e-mail change answered with a text")
            << "e-mail change" << false << "/app/me" << QByteArray(R"("ok")")
            << QStringLiteral("操作结果尚未确认，请刷新核对");
        QTest::newRow("project creation answered with a number id")
            << "project creation" << false << "/app/projects" << QByteArray(R"({"id":7})")
            << QStringLiteral("项目没写下");
        // An empty object can still be read, so this is reported as not saved and not as
        // unconfirmed, unlike the array that answers the department creation below.
        QTest::newRow("project edit answered empty")
            << "project edit" << false << "/app/projects/p-chayin" << QByteArray("{}")
            << QStringLiteral("项目没写下");
        QTest::newRow("project options of the wrong type")
            << "project options" << false << "/app/project-options"
            << QByteArray(R"({"categories":"x","contracts":7})")
            << QStringLiteral("项目选项响应不完整，请刷新");
        QTest::newRow("company name that is a number")
            << "company rename" << false << "/app/company" << QByteArray(R"({"name":5})")
            << QStringLiteral("没写下公司名");
        QTest::newRow("department answered with an array")
            << "department creation" << false << "/app/departments" << QByteArray("[]")
            << QStringLiteral("操作结果尚未确认，请刷新核对");
        QTest::newRow("member answered empty") << "member edit" << false << "/app/staff/m-chen"
                                               << QByteArray("{}") << QStringLiteral("权限没写下");
        QTest::newRow("customer of the wrong types")
            << "customer creation" << false << "/app/customers"
            << QByteArray(R"({"id":[],"name":{}})") << QStringLiteral("客户没写下");
        QTest::newRow("film studies that are not a list")
            << "film-study list" << false << "/app/film-studies" << QByteArray(R"({"items":{}})")
            << QStringLiteral("拉片响应不完整，请重试");
        QTest::newRow("film-study deletion without a true ok")
            << "film-study deletion" << false << "/app/film-studies/fs-1"
            << QByteArray(R"({"ok":"yes","id":"fs-1","version":2})")
            << QStringLiteral("删除未完成，请刷新后重试");
        QTest::newRow("film-study save that is not a record")
            << "film-study save" << false << "/app/film-studies" << QByteArray(R"({"id":3})")
            << QStringLiteral("*");
        QTest::newRow("trash items that are not a list")
            << "trash read" << false << "/app/trash" << QByteArray(R"({"items":"x"})") << QString();
        // A number, a text and a null in the list must not fail the read. What becomes of the
        // entries is not checked.
        QTest::newRow("finance categories of mixed types")
            << "finance categories" << false << "/app/finance/categories"
            << QByteArray(R"({"items":[1,"a",null]})") << QString();
        QTest::newRow("finance task choices without texts")
            << "finance task choices" << false << "/app/finance/task-choices"
            << QByteArray(R"({"items":[{"id":1},"x"]})") << QStringLiteral("*");
    }

    void answerOfTheWrongShape()
    {
        QFETCH(QString, operation);
        QFETCH(bool, signedOut);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, reported);

        // Comes before the snapshot below, so that for a signed-out row the state to be kept is
        // the one without a session.
        if (signedOut)
            store().clearSession();
        const std::optional<QString> token = store().sessionToken();
        const std::optional<KelvraAccount> account = store().account();
        // Added only after init() has signed in, so the sign-in itself cannot meet the replaced
        // answer.
        m_fixture->service.addFault({.path = path, .kind = LocalFault::Kind::Body, .body = body});

        const Report report = run(operation);
        // Checked first, because the other fields say nothing about an operation that is still
        // running.
        QVERIFY(report.finished);
        // An unreadable answer must also take the busy state down again, for the tolerant rows as
        // well as for the failing ones.
        QVERIFY(!store().isLoggingIn());
        // Tolerant rows stop here: their session and account are not compared with the snapshot.
        if (reported.isEmpty()) {
            QVERIFY2(!report.failed, qPrintable(report.text));
            return;
        }
        // Either sign of failure is enough, since an operation may leave a message in the store
        // without raising an error.
        QVERIFY(report.failed || !report.text.isEmpty());
        if (reported != QStringLiteral("*"))
            QCOMPARE(report.text, reported);
        // Nothing of an unreadable answer is installed.
        QCOMPARE(store().sessionToken(), token);
        // Catches an account partly overwritten by the answer, such as one renamed to "x" by the
        // profile row whose viewer has a name but no id.
        QCOMPARE(store().account(), account);
    }
};

// Runs on a QCoreApplication: there is an event loop to wait with, but nothing used here may need
// a GUI application.
QTEST_GUILESS_MAIN(OddServiceAnswersTest)
#include "tst_OddServiceAnswers.moc"
