/*
 * Checks that the local service's state outlives a restart, at three levels: a ServiceState
 * carried as JSON from one in-process service to another, a ServiceStateFile opened on a folder,
 * and the built program run as a child process. Requests go through send(), which waits for the
 * reply in a local event loop; child processes are started with startProgram() and ended with
 * stopProgram(). Scopes inside the tests matter: a ServiceStateFile that holds its folder saves
 * and unlocks when destroyed, so reopening the folder has to come after the closing brace.
 */
#include "LocalService.h"
#include "SampleOrganisation.h"
#include "ServiceStateFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <memory>

namespace {

// What send() got back. A status of 0 means that no HTTP answer arrived, so comparing with 200 or
// 401 also catches a timeout or a failed connection.
struct Answer
{
    int status = 0;
    QByteArray body;
    // A body that is not a JSON object gives an empty object, so a lookup in it yields an
    // undefined value and the comparison fails instead of crashing.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// One request of a scripted list, kept as data so that the same write can be sent to two services.
// An empty body is sent as no body at all.
struct Write
{
    QByteArray method;
    QString path;
    QJsonObject body;
};

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A value without a string "id" adds an empty string, so the result has as many entries as the
// array.
QStringList idsOf(const QJsonArray &array)
{
    QStringList result;
    for (const QJsonValue &value : array)
        result.append(value.toObject().value("id").toString());
    return result;
}

// True when the whole content was accepted; for empty bytes that is 0 == 0 after the file has been
// created or cut to nothing. The file is closed on return, so the content is there for the next
// reader.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, which lets a caller poll for content before the
// file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The zone is named explicitly so that the instant does not depend on the machine: 10:15 in
// Shanghai, at UTC+8, is 02:15 UTC, the time that appears in the expected set-aside file name.
const QDateTime fixedNow()
{
    return QDateTime(QDate(2025, 6, 3), QTime(10, 15), QTimeZone("Asia/Shanghai"));
}

// A saved sample state, changed by `change`.
QByteArray savedSample(const std::function<void(QJsonObject &)> &change)
{
    // A new ServiceState already holds the sample, so a change only has to spoil the one part its
    // row is about.
    ServiceState state;
    QJsonObject saved = state.toJson();
    change(saved);
    return QJsonDocument(saved).toJson();
}

} // namespace

// One object runs all the tests, so what a test may alter is rebuilt in init() and dropped in
// cleanup(). The helpers take the base URL as an argument because a test may talk to two services,
// or to a program whose port changes on restart.
class TestLocalState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyPartSurvivesARestart();
    void unreadableFileIsSetAside_data();
    void unreadableFileIsSetAside();
    void folderInUseIsRefused();
    void resetDropsTheSavedState();

    void anOrganisationOfItsOwnHoldsOnlyItsOwn();

    void programKeepsWritesAndSessionsAcrossRestarts();
    void programSetsAsideAnUnreadableFile();
    void programFallsBackToAFreePortOnlyWhenAsked();

private:
    Answer send(const QUrl &base, const QByteArray &method, const QString &path,
                const QString &token, const QJsonObject &body = {});
    // Registers a new account with an e-mail address: its token, or empty when refused.
    QString registerByEmail(const QUrl &base, const QString &email);
    // Returns the process even when it did not start or printed no address; an empty url is the
    // sign of failure, and the caller can still read the process's error output. Destroying a
    // QProcess that is still running kills it, so a test that fails early leaves none behind.
    std::unique_ptr<QProcess> startProgram(const QStringList &arguments, QUrl *url);
    static void stopProgram(QProcess &process);

    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<QTemporaryDir> m_folder;
    // Sample tokens are computed rather than obtained by signing in, so this one works on any
    // service that holds the sample with that session still open, including a child process.
    const QString m_lin = SampleOrganisation::tokenFor(SampleOrganisation::superAdminId);
};

void TestLocalState::init()
{
    // Runs before each test and before each data row, so rows that use the same "data" folder name
    // do not see each other's files.
    m_network = std::make_unique<QNetworkAccessManager>();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestLocalState::cleanup()
{
    m_network.reset();
    m_folder.reset();
}

Answer TestLocalState::send(const QUrl &base, const QByteArray &method, const QString &path,
                            const QString &token, const QJsonObject &body)
{
    // The path is appended as text, so it may carry a query such as "/app/tasks?since=0".
    QNetworkRequest request(QUrl(base.toString() + path));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QByteArray bytes;
    if (!body.isEmpty()) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        bytes = compact(body);
    }
    // The manager owns the reply. The request is sent asynchronously, and nothing comes back until
    // an event loop runs.
    QNetworkReply *reply = m_network->sendCustomRequest(request, method, bytes);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    Answer answer;
    // The finished check comes first because a signal emitted before the spy was attached would
    // never be seen, and the wait would then last the full ten seconds. On a timeout the answer
    // keeps status 0 and an empty body.
    if (reply->isFinished() || finished.wait(10000)) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
    }
    // Deleted later rather than at once, as Qt asks for replies, since the reply may still have
    // events to handle.
    reply->deleteLater();
    return answer;
}

QString TestLocalState::registerByEmail(const QUrl &base, const QString &email)
{
    // The code is the fixed one from AccountRegistry, so no mail has to be read. Registering signs
    // the account in, but it does not belong to an organisation of its own until one is founded
    // through /app/auth/org.
    const Answer registered
        = send(base, "POST", "/app/auth/register", {},
               {{"email", email}, {"code", AccountRegistry::emailCode}, {"password", "secret-1"}});
    return registered.status == 200 ? registered.json().value("token").toString() : QString();
}

std::unique_ptr<QProcess> TestLocalState::startProgram(const QStringList &arguments, QUrl *url)
{
    *url = QUrl();
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(KELVRA_LOCALSERVICE_PROGRAM), arguments);
    if (!process->waitForStarted(10000))
        return process;
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    // Output can arrive in pieces, so it is gathered until the first line is complete. The loop
    // also ends when the program exits or ten seconds pass; the short waits let those two
    // conditions be checked about ten times a second.
    while (!out.contains('\n') && process->state() == QProcess::Running
           && waited.elapsed() < 10000) {
        process->waitForReadyRead(100);
        out += process->readAllStandardOutput();
    }
    const QByteArray prefix = "KELVRA_LOCAL_SERVICE_URL=";
    if (out.startsWith(prefix))
        *url = QUrl(QString::fromUtf8(out.mid(prefix.size()).trimmed()));
    return process;
}

void TestLocalState::stopProgram(QProcess &process)
{
    // A failed check in here returns from this helper only; the calling test goes on to its next
    // line.
    process.terminate(); // SIGTERM, as scripts/run ends it
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

// Writes through the routes and changes made to the state directly are read back the same
// after a restore, and the ids and counters go on from where they were.
void TestLocalState::everyPartSurvivesARestart()
{
    LocalService first;
    QVERIFY(first.listenOnLoopback());
    // Both services get the same fixed time, so replies compared byte by byte cannot differ
    // through the clock.
    first.state().clock().set(fixedNow());
    first.state().reset();
    const QUrl firstUrl = first.baseURL();

    const Answer signIn = send(firstUrl, "POST", "/app/auth/login", {},
                               {{"account", "13800000001"}, {"password", "local-pass-lin"}});
    QCOMPARE(signIn.status, 200);
    const QString token = signIn.json().value("token").toString();
    // This account never founds an organisation, so the reads below also cover someone outside the
    // sample one.
    const QString outsider = registerByEmail(firstUrl, "new@example.test");
    QVERIFY(!outsider.isEmpty());

    // These writes touch several parts of the state: added and deleted records, emptied trash
    // entries, departments and customers. The request ids "r-1" and "r-2" are stored along with
    // them, and "r-1" is sent again after the restore.
    const QList<Write> writes {
        {"POST",
         "/app/film-studies",
         {{"videoUrl", "https://v.douyin.com/a/"},
          {"coreTheme", "开场三秒"},
          {"explanation", "先给结果"},
          {"requestId", "r-1"}}},
        {"DELETE", "/app/film-studies/fs-001", {{"version", 1}}},
        {"POST",
         "/app/finance/transactions",
         {{"direction", "expense"},
          {"amountCents", 12300},
          {"category", "道具"},
          {"requestId", "r-2"}}},
        {"DELETE", "/app/finance/transactions/fin-0001/trash", {}},
        {"DELETE", "/app/tasks/t-04/trash", {}},
        {"POST", "/app/departments", {{"name", "新媒体部"}}},
        {"POST", "/app/customers", {{"name", "青禾茶饮"}, {"kind", "品牌客户"}}},
    };
    for (const Write &write : writes)
        QVERIFY2(send(firstUrl, write.method, write.path, m_lin, write.body).status == 200,
                 qPrintable(write.path));
    // Ends a sample session, so that the saved state has to record a missing session as well as
    // the open ones.
    QCOMPARE(
        send(firstUrl, "POST", "/app/auth/logout", SampleOrganisation::tokenFor("m-sun")).status,
        200);
    ServiceState &state = first.state();
    // These four changes are made on the state itself, not through a route. They must come before
    // toJson() below to be part of what is restored.
    state.taskHistory().record("t-05", {{"action", "pass_screen"}});
    QVERIFY(state.archiveTask("t-06"));
    state.accounts().setInvitedEmails({"later@example.test"});
    state.setTaskPageSize(7);

    const QJsonObject saved = state.toJson();
    LocalService second;
    QVERIFY(second.listenOnLoopback());
    second.state().clock().set(fixedNow());
    // An empty optional means the state was accepted; otherwise it holds the reason, which is
    // printed on failure.
    const std::optional<QString> fault = second.state().restore(saved);
    QVERIFY2(!fault, qPrintable(fault.value_or(QString())));
    // Saving the restored state again must give the same JSON, which catches a part that is
    // written but not read back, even if no route shows it.
    QCOMPARE(second.state().toJson(), saved);

    const QStringList reads {"/app/me",
                             "/app/collab",
                             "/app/people",
                             "/app/tasks",
                             "/app/tasks?since=0",
                             "/app/tasks/t-05/history",
                             "/app/projects",
                             "/app/film-studies",
                             "/app/finance/transactions",
                             "/app/finance/categories",
                             "/app/trash",
                             "/app/company",
                             "/app/staff",
                             "/app/customers"};
    const auto compareReads = [&] {
        // Three kinds of reader: signed in, registered without an organisation, and signed out.
        // Refusals count too, since only equality is asked for, not success.
        for (const QString &reader : {token, outsider, SampleOrganisation::tokenFor("m-sun")}) {
            for (const QString &path : reads) {
                const Answer before = send(firstUrl, "GET", path, reader);
                const Answer after = send(second.baseURL(), "GET", path, reader);
                QVERIFY2(before.status == after.status && before.body == after.body,
                         qPrintable(path));
            }
        }
    };
    compareReads();
    // QVERIFY2 inside the lambda returns from the lambda alone, so the test has to stop itself
    // here.
    if (QTest::currentTestFailed())
        return;
    // Equal replies could both be refusals, so these two checks pin the actual outcome: the
    // session from the sign-in is still open and the ended one stays ended.
    QCOMPARE(send(second.baseURL(), "GET", "/app/me", token).status, 200);
    QCOMPARE(send(second.baseURL(), "GET", "/app/me", SampleOrganisation::tokenFor("m-sun")).status,
             401);

    // Counters and remembered requests: the same writes give the same answers on both.
    const QList<Write> later {
        {"POST",
         "/app/film-studies",
         {{"videoUrl", "https://v.douyin.com/b/"},
          {"coreTheme", "结尾口号"},
          {"explanation", "留下品牌"},
          {"requestId", "r-3"}}},
        {"POST",
         "/app/film-studies",
         {{"videoUrl", "https://v.douyin.com/a/"},
          {"coreTheme", "开场三秒"},
          {"explanation", "先给结果"},
          {"requestId", "r-1"}}},
        {"POST",
         "/app/finance/transactions",
         {{"direction", "income"}, {"amountCents", 50000}, {"requestId", "r-4"}}},
        {"POST", "/app/customers", {{"name", "山川文旅"}}},
        {"POST", "/app/departments", {{"name", "商务部"}}},
        {"POST",
         "/app/tasks",
         {{"kind", "shoot"},
          {"projectId", "p-chayin"},
          {"assigneeId", "m-wang"},
          {"dueAt", double(fixedNow().addDays(2).toMSecsSinceEpoch())},
          {"titles", QJsonArray {"新品开箱"}},
          {"remark", ""}}},
    };
    // Each write goes to both services, and the whole bodies must match, ids included. The
    // repeated "r-1" reaches the second service as a request it knows only from the restored
    // state. The first service must answer 200, so two equal errors do not pass.
    for (const Write &write : later) {
        const Answer before = send(firstUrl, write.method, write.path, token, write.body);
        const Answer after = send(second.baseURL(), write.method, write.path, token, write.body);
        QCOMPARE(before.status, 200);
        QVERIFY2(before.body == after.body, qPrintable(write.path));
    }
    const QJsonObject another {{"email", "other@example.test"},
                               {"code", AccountRegistry::emailCode},
                               {"password", "secret-2"}};
    // Only the viewer is compared. The replies also carry a session token, which the two services
    // need not share.
    QCOMPARE(
        send(firstUrl, "POST", "/app/auth/register", {}, another).json().value("viewer"),
        send(second.baseURL(), "POST", "/app/auth/register", {}, another).json().value("viewer"));
    compareReads();
}

void TestLocalState::unreadableFileIsSetAside_data()
{
    // Qt Test calls this before init() for the rows, so they hold plain bytes and the test itself
    // writes them into its folder.
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("not JSON") << QByteArray(R"({"format": 1, "sessions": )");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a list") << QByteArray("[]");
    // Valid JSON that must be refused for its shape: the format number is 0 and the organisation
    // part is missing.
    QTest::newRow("an older shape") << savedSample([](QJsonObject &saved) {
        saved.insert("format", 0);
        saved.remove("organisation");
    });
    // The file is sound at the top level; the fault sits deeper, in a trash entry whose record is
    // an empty object.
    QTest::newRow("a part of another type") << savedSample([](QJsonObject &saved) {
        QJsonObject finance = saved.value("finance").toObject();
        finance.insert("trash", QJsonArray {QJsonObject {{"record", QJsonObject()}}});
        saved.insert("finance", finance);
    });
    QTest::newRow("a task twice") << savedSample([](QJsonObject &saved) {
        QJsonArray tasks = saved.value("tasks").toArray();
        QJsonObject copy = tasks.first().toObject();
        // The copy gets its own sequence number but keeps the first task's other fields, so what
        // clashes is the task itself and not its place in the order.
        copy.insert("sequence", 100000);
        tasks.append(copy);
        saved.insert("tasks", tasks);
    });
    // JSON has one number type, so 1.5 parses without complaint and has to be refused when the
    // count is read.
    QTest::newRow("a count that is not whole")
        << savedSample([](QJsonObject &saved) { saved.insert("collabStamp", 1.5); });
}

void TestLocalState::unreadableFileIsSetAside()
{
    QFETCH(QByteArray, bytes);

    const QString folder = m_folder->filePath("data");
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath("state.json");
    QVERIFY(writeFile(path, bytes));

    ServiceState state;
    state.clock().set(fixedNow());
    state.reset();
    // Taken before opening, to show that a refused file leaves the state as it was, with no part
    // of it half loaded.
    const QJsonObject sample = state.toJson();
    // The suffix is the clock's time in UTC: 10:15:00 in Shanghai on 3 June 2025 becomes
    // 20250603-021500.
    const QString expectedAside = path + ".set-aside-20250603-021500";
    {
        ServiceStateFile file(state, folder);
        const ServiceStateFile::Opening opening = file.open();
        QCOMPARE(opening.kind, ServiceStateFile::Opening::Kind::SetAside);
        QVERIFY(!opening.reason.isEmpty());
        QCOMPARE(opening.setAsidePath, expectedAside);
        QCOMPARE(readFile(expectedAside), bytes);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(state.toJson(), sample);
    } // saves the sample in its place

    // Loads what the destructor above wrote, which shows that the folder is usable again after the
    // bad file was moved away.
    ServiceState reloaded;
    {
        ServiceStateFile file(reloaded, folder);
        QCOMPARE(file.open().kind, ServiceStateFile::Opening::Kind::Loaded);
        QCOMPARE(reloaded.toJson(), sample);
    }

    // A second unreadable file in the same second keeps the first one set aside.
    QVERIFY(writeFile(path, "{"));
    ServiceStateFile again(state, folder);
    // The clock has not moved, so the plain name is already taken and "-2" is added to it.
    QCOMPARE(again.open().setAsidePath, expectedAside + "-2");
    QCOMPARE(readFile(expectedAside), bytes);
}

void TestLocalState::folderInUseIsRefused()
{
    // Neither "nested" nor "data" exists yet; open() has to create both.
    const QString folder = m_folder->filePath("nested/data");
    ServiceState state;
    state.putMember({{"openId", "m-new"}, {"name", "新同事"}});
    {
        ServiceStateFile file(state, folder);
        QCOMPARE(file.open().kind, ServiceStateFile::Opening::Kind::Fresh);
        // A folder made here is the user's only.
        QCOMPARE(QFile::permissions(folder) & 0x0077, QFileDevice::Permissions());

        ServiceState other;
        ServiceStateFile second(other, folder);
        const ServiceStateFile::Opening refused = second.open();
        QCOMPARE(refused.kind, ServiceStateFile::Opening::Kind::Unusable);
        // Both holders live in this process, so the process id named in the refusal is the test's
        // own.
        QVERIFY2(refused.reason.contains(QString::number(QCoreApplication::applicationPid())),
                 qPrintable(refused.reason));
        // An object that was refused the folder must not write there, or it would overwrite the
        // holder's state.
        QVERIFY(!second.save());
    } // saved and unlocked

    const QString path = QDir(folder).filePath("state.json");
    QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
    ServiceState later;
    ServiceStateFile file(later, folder);
    // There was no explicit save() of the new member, so finding it here relies on the save made
    // when the first file object was destroyed.
    QCOMPARE(file.open().kind, ServiceStateFile::Opening::Kind::Loaded);
    QCOMPARE(later.member("m-new").value("name").toString(), QStringLiteral("新同事"));
}

void TestLocalState::resetDropsTheSavedState()
{
    const QString folder = m_folder->filePath("data");
    {
        ServiceState state;
        // The saved state differs from the sample by this closed session, which is how the end of
        // the test can tell the two apart.
        state.removeSession(m_lin);
        ServiceStateFile file(state, folder);
        QCOMPARE(file.open().kind, ServiceStateFile::Opening::Kind::Fresh);
        QVERIFY(file.save());
    }
    ServiceState state;
    ServiceStateFile file(state, folder);
    // Reset ignores the saved file and removes it at once, so the folder holds no state until the
    // next save. The token resolving again shows that the sample is in use, not the saved state.
    QCOMPARE(file.open(ServiceStateFile::Start::Reset).kind,
             ServiceStateFile::Opening::Kind::Fresh);
    QVERIFY(!QFile::exists(file.filePath()));
    QCOMPARE(state.memberForToken(m_lin), SampleOrganisation::superAdminId);
}

// An account that registers and founds an organisation while the sample one is there works in
// its own: none of the sample organisation's people, customers or projects reach it, and what it
// writes stays in its organisation.
void TestLocalState::anOrganisationOfItsOwnHoldsOnlyItsOwn()
{
    LocalService service;
    QVERIFY(service.listenOnLoopback());
    service.state().clock().set(fixedNow());
    const QUrl url = service.baseURL();
    const QString founder = registerByEmail(url, "founder@example.test");
    QVERIFY(!founder.isEmpty());
    QCOMPARE(send(url, "POST", "/app/auth/org", founder,
                  {{"orgName", "青禾工作室"}, {"personName", "青禾"}})
                 .status,
             200);

    const QJsonObject company = send(url, "GET", "/app/company", founder).json();
    QCOMPARE(company.value("company").toObject().value("name").toString(), "青禾工作室");
    const QJsonArray staff = company.value("staff").toArray();
    // Exactly one person, the founder; this check also has to pass before first() may be called on
    // the array.
    QCOMPARE(staff.size(), 1);
    QCOMPARE(staff.first().toObject().value("name").toString(), "青禾");
    const QJsonObject projects = send(url, "GET", "/app/projects", founder).json();
    QVERIFY(projects.value("items").toArray().isEmpty());
    QVERIFY(projects.value("catalog").toArray().isEmpty());
    QVERIFY(send(url, "GET", "/app/customers", founder).json().value("items").toArray().isEmpty());
    QVERIFY(send(url, "GET", "/app/tasks", founder).json().value("items").toArray().isEmpty());
    // The account itself is the service's, as before.
    QCOMPARE(
        send(url, "GET", "/app/me", founder).json().value("viewer").toObject().value("orgName"),
        QJsonValue("青禾工作室"));

    // A customer it adds is its own; the sample organisation's members neither see it nor lose
    // their own.
    QCOMPARE(
        send(url, "POST", "/app/customers", founder, {{"name", "青禾茶饮"}, {"kind", "品牌客户"}})
            .status,
        200);
    QCOMPARE(send(url, "GET", "/app/customers", founder).json().value("items").toArray().size(), 1);
    const QJsonArray sampleCustomers
        = send(url, "GET", "/app/customers", m_lin).json().value("items").toArray();
    // Without this check an empty list would let the loop below pass without comparing anything.
    QVERIFY(!sampleCustomers.isEmpty());
    for (const QJsonValue &customer : sampleCustomers)
        QVERIFY(customer.toObject().value("name").toString() != "青禾茶饮");
    QVERIFY(send(url, "GET", "/app/company", m_lin).json().value("staff").toArray().size() > 1);
}

void TestLocalState::programKeepsWritesAndSessionsAcrossRestarts()
{
    const QString folder = m_folder->filePath("data");
    // Port 0 lets the system pick a free port, so the address can change between runs and
    // startProgram() reports it anew each time.
    const QStringList arguments {"--port", "0", "--data-dir", folder};
    const QString path = QDir(folder).filePath("state.json");

    QUrl url;
    std::unique_ptr<QProcess> program = startProgram(arguments, &url);
    QVERIFY2(url.isValid() && !url.isEmpty(), program->readAllStandardError().constData());
    const Answer signIn = send(url, "POST", "/app/auth/login", {},
                               {{"account", "13800000001"}, {"password", "local-pass-lin"}});
    QCOMPARE(signIn.status, 200);
    const QString token = signIn.json().value("token").toString();
    const auto createStudy = [&](const QString &theme) {
        const Answer created = send(url, "POST", "/app/film-studies", token,
                                    {{"videoUrl", "https://v.douyin.com/x/"},
                                     {"coreTheme", theme},
                                     {"explanation", "说明"}});
        return created.json().value("id").toString();
    };

    // Saved shortly after the write, while the program runs ...
    const QString first = createStudy("第一条");
    QVERIFY(!first.isEmpty());
    // Polls the file while the program keeps running, so a save made only at exit would not
    // satisfy it.
    QTRY_VERIFY_WITH_TIMEOUT(readFile(path).contains("第一条"), 5000);
    // ... and when it is stopped right after one.
    const QString second = createStudy("第二条");
    QVERIFY(!second.isEmpty());
    // The old process must have ended before the next start, because a folder in use is refused.
    stopProgram(*program);
    QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());

    program = startProgram(arguments, &url);
    QVERIFY(url.isValid() && !url.isEmpty());
    // The token from before the restart is used without signing in again.
    QCOMPARE(send(url, "GET", "/app/me", token).status, 200);
    const QStringList ids
        = idsOf(send(url, "GET", "/app/film-studies", token).json().value("items").toArray());
    QVERIFY2(ids.contains(first) && ids.contains(second), qPrintable(ids.join(' ')));
    stopProgram(*program);
    // A normal restart has nothing to report. A state file that was set aside would leave a
    // message here.
    QVERIFY(program->readAllStandardError().isEmpty());
}

void TestLocalState::programSetsAsideAnUnreadableFile()
{
    const QString folder = m_folder->filePath("data");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(QDir(folder).filePath("state.json"), "not json"));

    QUrl url;
    std::unique_ptr<QProcess> program = startProgram({"--data-dir", folder}, &url);
    QVERIFY(url.isValid() && !url.isEmpty());
    // The bad file does not stop the program: it starts with the sample, where this token is
    // valid.
    QCOMPARE(send(url, "GET", "/app/me", m_lin).status, 200);
    stopProgram(*program);
    // Read after the program has ended, so the output is complete.
    const QString errors = QString::fromUtf8(program->readAllStandardError());
    QVERIFY2(errors.contains("set aside as " + folder + "/state.json.set-aside-"),
             qPrintable(errors));
    // The program runs on the real clock, so the name is matched by pattern. The new state.json
    // next to it comes from the program's own save.
    QCOMPARE(QDir(folder).entryList({"state.json.set-aside-*"}, QDir::Files).size(), 1);
    QVERIFY(QFile::exists(QDir(folder).filePath("state.json")));
}

void TestLocalState::programFallsBackToAFreePortOnlyWhenAsked()
{
    // Keeps the port occupied until the test returns, so both starts below find it taken.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    const QString port = QString::number(taken.serverPort());

    std::unique_ptr<QProcess> refused = std::make_unique<QProcess>();
    refused->start(QStringLiteral(KELVRA_LOCALSERVICE_PROGRAM), {"--port", port});
    QVERIFY(refused->waitForFinished(10000));
    // Without the option a taken port ends the program with code 1; it does not move to another
    // port unasked.
    QCOMPARE(refused->exitCode(), 1);

    QUrl url;
    std::unique_ptr<QProcess> program
        = startProgram({"--port", port, "--fallback-to-free-port"}, &url);
    QVERIFY(url.isValid() && !url.isEmpty());
    // The program serves on another port and, as checked after it stops, names the taken one in
    // its error output.
    QVERIFY(url.port() != taken.serverPort());
    QCOMPARE(send(url, "GET", "/app/me", m_lin).status, 200);
    stopProgram(*program);
    QVERIFY(program->readAllStandardError().contains("port " + port.toUtf8() + " is taken"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestLocalState)
#include "tst_LocalState.moc"
