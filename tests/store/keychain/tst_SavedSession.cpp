/*
 * Runs session stores against a local service to check what a saved session restores, when it is
 * written again and what removes it. A session has two halves, the summary entry in settings and
 * the token in a vault, and a store restores only when both are present and belong to its service.
 * Most tests write an entry, build a store with a start-up token and compare its state before and
 * after the service confirms it. Vault work and settings writes end later than the calls that
 * start them, so tests settle them before reading back. Cases that need a real keychain are
 * skipped when none answers.
 */
#include "SessionPersistence.h"
#include "StoreTestSupport.h"

#include "ServiceBaseURL.h"
#include "SessionTokenKeychain.h"

#include <QUuid>
#include <QtTest>

#include <sys/stat.h>

using namespace StoreTest;

namespace {

// The entry a run against the service at `baseURL` saves.
StoredSession::Entry completeEntry(const QUrl &baseURL)
{
    // Every value is text, and flags are "1" or "0". The tests start from this entry, which
    // restores as it stands, and change or remove single keys. The cursor 12 is a marker:
    // restoreThenConfirm expects it right after the restore and the service's own cursor once the
    // tasks are loaded.
    return {{"serviceOrigin", ServiceBaseURL::origin(baseURL)},
            {"openId", "m-lin"},
            {"name", "林晓"},
            {"avatarUrl", ""},
            {"title", "创始人"},
            {"department", "管理层"},
            {"isSuper", "1"},
            {"ledger", "own"},
            {"importedData", "0"},
            {"needsOrg", "0"},
            {"awaitingAllow", "0"},
            {"joinCode", "XH8K2Q"},
            {"accountId", "acc-lin"},
            {"email", ""},
            {"phone", ""},
            {"needsPhone", "0"},
            {"avatarColor", "#FF7A45"},
            {"taskCursor", "12"}};
}

// The settings file's inode and time of change: a write replaces the file.
std::pair<ino_t, qint64> fileStamp(const QString &path)
{
    // The struct keyword is needed because stat is also the name of a function.
    struct stat status
    {
    };
    // A file that cannot be read gives {0, 0}; the caller checks the inode against 0, so two
    // missing files never pass for an unchanged one.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {0, 0};
    // The time is in whole nanoseconds: 2 s and 5 ns give 2000000005. The inode also shows a
    // replacement that falls within the same tick of the file system's clock.
    return {status.st_ino, qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

} // namespace

// The saved session: restore at start-up, save and sign-out, with the token in the Secret
// Service of a private D-Bus session (gnome-keyring) and the summary in settings.
class TestSavedSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // init and cleanup run around each data row, not just each test, so every row has a new
    // service and no saved entry.
    void init();
    void cleanup();

    void saveKeepsTheTokenInTheKeychainOnly();
    void restoreThenConfirm();
    void restoredEntryFields_data();
    void restoredEntryFields();
    void incompleteEntriesRestoreNothing_data();
    void incompleteEntriesRestoreNothing();
    void signOutRemovesEverything();
    void confirmationFailures_data();
    void confirmationFailures();
    void completeStoredSession_data();
    void completeStoredSession();
    void withoutKeychainTheSessionLastsThisRun();
    void loadFromStartSavesWhatChanged_data();
    void loadFromStartSavesWhatChanged();
    void sessionOfAnotherServiceIsLeftAlone_data();
    void sessionOfAnotherServiceIsLeftAlone();
    void keychainItemsAreKeyedByOrigin();
    void itemKeysFollowTheOrigin_data();
    void itemKeysFollowTheOrigin();

private:
    // The store gets the vault as a plain pointer, so tests declare the vault first and it
    // outlives the store.
    std::unique_ptr<SessionStore> makeStore(SessionTokenVault *vault,
                                            std::optional<QString> startupToken);
    bool keychainAnswers();

    std::unique_ptr<LocalService> m_service;
    // One item serves the whole run; cleanup empties it between tests.
    std::unique_ptr<SessionTokenKeychain> m_keychain;
    std::unique_ptr<FixedClock> m_clock;
    // Set once in initTestCase. Tests that need the keychain skip themselves when it is false, and
    // cleanup then leaves the keychain alone.
    bool m_keychainAnswers = false;
};

void TestSavedSession::initTestCase()
{
    isolateSettings(QStringLiteral("saved-session"));
    // An item of this run only, so runs never see each other's tokens.
    m_keychain = std::make_unique<SessionTokenKeychain>(
        QStringLiteral("kelvra-tests"), QUuid::createUuid().toString(QUuid::WithoutBraces), 3000);
    // Asked once here, so without a Secret Service its time-out is not paid again by each test.
    m_keychainAnswers = keychainAnswers();
    if (!m_keychainAnswers)
        qWarning("No Secret Service answered on the session bus: the keychain cases are skipped. "
                 "Run under dbus-run-session with gnome-keyring-daemon --unlock.");
}

// Writes a token, reads it back and removes it, since a service may exist and still refuse to
// store. Only an exact match counts as an answer.
bool TestSavedSession::keychainAnswers()
{
    const auto written = awaitOutcome(m_keychain->writeToken(QStringLiteral("probe")));
    if (!written.value || !*written.value)
        return false;
    const auto read = awaitOutcome(m_keychain->readToken());
    // Removed before the comparison, so the probe token is gone whatever the read gave.
    awaitOutcome(m_keychain->removeToken());
    // The outer optional tells whether the read gave a result, the inner one whether it found a
    // token.
    return read.value && *read.value == std::optional<QString>(QStringLiteral("probe"));
}

void TestSavedSession::init()
{
    QSettings().remove(StoredSession::settingsKey());
    m_service = std::make_unique<LocalService>();
    QVERIFY(m_service->listenOnLoopback());
    // The clock stands at 02:30 UTC. The stores that used the former one were local to their tests
    // and are gone by now.
    m_clock = std::make_unique<FixedClock>(shanghaiTime(2026, 3, 18, 10, 30));
}

void TestSavedSession::cleanup()
{
    if (m_keychainAnswers)
        awaitOutcome(m_keychain->removeToken());
    m_service.reset();
}

// Builds a store as the application's start would: the start-up token is passed in as already
// read, and the constructor restores from it and the saved entry. Write the entry, the vault's
// token and any fault before calling this.
std::unique_ptr<SessionStore> TestSavedSession::makeStore(SessionTokenVault *vault,
                                                          std::optional<QString> startupToken)
{
    SessionStoreEnvironment environment;
    environment.baseURL = m_service->baseURL();
    environment.clock = m_clock.get();
    environment.tokenVault = vault;
    // An active window is reported here, unlike in StoreFixture, where background refreshes stay
    // off.
    environment.hasActiveWindow = [] { return true; };
    environment.startupToken = std::move(startupToken);
    return std::make_unique<SessionStore>(environment);
}

void TestSavedSession::saveKeepsTheTokenInTheKeychainOnly()
{
    if (!m_keychainAnswers)
        QSKIP("no Secret Service on the session bus");
    // An entry of an older layout with a "token" key loses it with the first save.
    StoredSession::Entry old = completeEntry(m_service->baseURL());
    old.insert("token", "stale-plain-token");
    writeEntry(old);

    auto store = makeStore(m_keychain.get(), std::nullopt);
    QCOMPARE(store->source(), SessionSource::Guest); // the "token" key is never read
    QVERIFY(signIn(*store, SampleOrganisation::superAdminId));
    // Sign-in can end before the keychain has taken the token, so the keychain is settled before
    // anything is read back.
    QVERIFY(awaitOutcome(store->savedSession().settleKeychain()).succeeded);

    const auto entry = savedEntry();
    QVERIFY(entry);
    // Shows that a save replaces the whole entry: a merge of the new keys into the old entry would
    // have kept "token".
    QVERIFY(!entry->contains("token"));
    QCOMPARE(entry->value("openId"), SampleOrganisation::superAdminId);
    // The cursor of the sign-in's load is saved with it.
    QCOMPARE(entry->value("taskCursor"), QString::number(m_service->state().taskCursor()));
    QCOMPARE(entry->value("needsPhone"), QStringLiteral("0"));
    const auto stored = awaitOutcome(m_keychain->readToken());
    // Dereferencing removes the outer optional, so the comparison is with the token that was found
    // or missing.
    QCOMPARE(*stored.value, std::optional<QString>(linToken));
    // The start-up read answers the same within its short time-out.
    const SessionTokenKeychain::StartupRead read = m_keychain->readAtStartup(2000);
    QCOMPARE(read.outcome, SessionTokenKeychain::StartupRead::Outcome::Read);
    QCOMPARE(read.token, std::optional<QString>(linToken));
    QSettings settings;
    // The two halves are also judged together, as a later start would see them.
    QVERIFY(StoredSession::hasCompleteStoredSession(settings, read.token, m_service->baseURL()));
}

void TestSavedSession::restoreThenConfirm()
{
    if (!m_keychainAnswers)
        QSKIP("no Secret Service on the session bus");
    // Both halves must be in place before makeStore, and a refused keychain write fails here
    // rather than as a puzzling guest session below.
    QVERIFY(awaitOutcome(m_keychain->writeToken(linToken)).value.value_or(false));
    writeEntry(completeEntry(m_service->baseURL()));

    auto store = makeStore(m_keychain.get(), m_keychain->readAtStartup(2000).token);
    // No event has been handled since the constructor, so these checks see only what was restored
    // from the entry and the token, before any answer from the service.
    QCOMPARE(store->source(), SessionSource::Account);
    QCOMPARE(store->sessionToken(), std::optional<QString>(linToken));
    QCOMPARE(store->account()->name, QStringLiteral("林晓"));
    // The entry says needsPhone "0", yet the restored account is expected to carry the flag.
    QVERIFY(store->account()->needsPhone);
    QCOMPARE(store->account()->permissions, StoredSession::restoredSessionPermissions());
    QCOMPARE(store->taskCursor(), std::optional<qint64>(12));
    // A restored session has an account and a token but does not count as signed in until the
    // service confirms it.
    QVERIFY(!store->isSignedIn());

    // The check confirms the session with app/me and reloads the tasks from the start.
    QTRY_VERIFY(store->isSignedIn());
    // The refresh time is awaited first: isRefreshing could also be false before the load has
    // begun.
    QTRY_VERIFY(store->lastRefreshedAt());
    QTRY_VERIFY(!store->isRefreshing());
    QCOMPARE(idsOf(store->remoteTasks()), idsOf(m_service->state().tasks()));
    // An empty query means the list was asked for from the start, not from the restored cursor 12.
    QCOMPARE(requestsTo(*m_service, "/app/tasks").first().query, QString());
    QVERIFY(store->account()->isSuper);
    QVERIFY(awaitOutcome(store->savedSession().settleKeychain()).succeeded);
    // The load's cursor has replaced the 12 in the saved entry.
    QCOMPARE(savedEntry()->value("taskCursor"), QString::number(m_service->state().taskCursor()));
}

// Each row sets one key and gives the restored value as text, with "-" for none. Flags are on for
// exactly "1"; "true" and "yes" leave them off.
void TestSavedSession::restoredEntryFields_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("isSuper 1") << "isSuper"
                               << "1"
                               << "true";
    QTest::newRow("isSuper true") << "isSuper"
                                  << "true"
                                  << "false";
    QTest::newRow("needsOrg 1") << "needsOrg"
                                << "1"
                                << "true";
    QTest::newRow("awaitingAllow yes") << "awaitingAllow"
                                       << "yes"
                                       << "false";
    QTest::newRow("importedData 1") << "importedData"
                                    << "1"
                                    << "true";
    // A cursor must be a whole number above zero. A leading plus is accepted, while 0, -3 and 7x
    // restore no cursor.
    QTest::newRow("cursor with plus") << "taskCursor"
                                      << "+5"
                                      << "5";
    QTest::newRow("cursor zero") << "taskCursor"
                                 << "0"
                                 << "-";
    QTest::newRow("cursor negative") << "taskCursor"
                                     << "-3"
                                     << "-";
    QTest::newRow("cursor not a number") << "taskCursor"
                                         << "7x"
                                         << "-";
    // Saved in seconds with a fraction and compared in milliseconds: 1700000000.25 becomes
    // 1700000000250. A leading space, as in the next row, makes the value unreadable and leaves
    // the date unset.
    QTest::newRow("creation seconds") << "orgCreatedAt"
                                      << "1700000000.25"
                                      << "1700000000250";
    QTest::newRow("creation unreadable") << "orgCreatedAt"
                                         << " 17"
                                         << "-";
    // An empty address is restored as no address, not as an empty string.
    QTest::newRow("avatar empty") << "avatarUrl"
                                  << ""
                                  << "-";
}

void TestSavedSession::restoredEntryFields()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, expected);

    StoredSession::Entry entry = completeEntry(m_service->baseURL());
    // Without this the cursor 12 of the complete entry would remain; now a cursor can only come
    // from the row.
    entry.remove("taskCursor");
    entry.insert(key, value);
    writeEntry(entry);
    MemoryVault vault;
    auto store = makeStore(&vault, linToken);
    // One bad optional value costs only its own field; the session still restores.
    QCOMPARE(store->source(), SessionSource::Account);
    const KelvraAccount &account = *store->account();

    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // Turns whichever field the row names into text, so one comparison serves flags, numbers and
    // optional values.
    QString actual;
    if (key == "isSuper")
        actual = flag(account.isSuper);
    else if (key == "needsOrg")
        actual = flag(account.needsOrg);
    else if (key == "awaitingAllow")
        actual = flag(account.awaitingAllow);
    else if (key == "importedData")
        actual = flag(account.importedData);
    else if (key == "taskCursor")
        actual = store->taskCursor() ? QString::number(*store->taskCursor()) : QStringLiteral("-");
    else if (key == "orgCreatedAt")
        actual = account.organizationCreatedAt
            ? QString::number(account.organizationCreatedAt->toMSecsSinceEpoch())
            : QStringLiteral("-");
    else
        actual = account.avatarUrl.value_or(QStringLiteral("-"));
    QCOMPARE(actual, expected);
}

void TestSavedSession::incompleteEntriesRestoreNothing_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<bool>("withToken");
    // An empty "missing" leaves the entry complete, so this row lacks only the token.
    QTest::newRow("no token in the keychain") << "" << false;
    QTest::newRow("empty name") << "name" << true;
    QTest::newRow("no openId") << "openId" << true;
}

void TestSavedSession::incompleteEntriesRestoreNothing()
{
    QFETCH(QString, missing);
    QFETCH(bool, withToken);
    StoredSession::Entry entry = completeEntry(m_service->baseURL());
    entry.insert("token", linToken); // never read
    // A name that is present but empty counts as missing, so that row empties the key instead of
    // removing it.
    if (missing == "name")
        entry.insert("name", "");
    else if (!missing.isEmpty())
        entry.remove(missing);
    writeEntry(entry);

    MemoryVault vault;
    auto store = makeStore(&vault, withToken ? std::optional<QString>(linToken) : std::nullopt);
    QCOMPARE(store->source(), SessionSource::Guest);
    QCOMPARE(store->sessionToken(), std::nullopt);
    QCOMPARE(store->account(), std::nullopt);
    // The whole entry is compared, "token" key included, so a store that finds nothing to restore
    // must not tidy it either.
    QCOMPARE(savedEntry(), std::optional<StoredSession::Entry>(entry)); // left in place
    // The round trip gives a request the store might have sent time to arrive, so the empty list
    // means none was sent.
    QVERIFY(m_service->roundTrip());
    QVERIFY(m_service->requests().isEmpty());
}

void TestSavedSession::signOutRemovesEverything()
{
    if (!m_keychainAnswers)
        QSKIP("no Secret Service on the session bus");
    // Starts as a guest to show that clearing a session that does not exist sends no logout.
    auto store = makeStore(m_keychain.get(), std::nullopt);
    store->clearSession();
    QVERIFY(m_service->roundTrip());
    QVERIFY(requestsTo(*m_service, "/app/auth/logout").isEmpty()); // a guest ends nothing

    QVERIFY(signIn(*store, SampleOrganisation::superAdminId));
    QVERIFY(awaitOutcome(store->savedSession().settleKeychain()).succeeded);
    QVERIFY(savedEntry());
    // Taken after sign-in, which may move the number itself; the sign-out below must raise it by
    // exactly one.
    const quint64 generation = store->authenticationGeneration();

    store->clearSession();
    // The store's own state changes within the call. The entry and the keychain item go through
    // later writes, which savedEntry and settleKeychain wait for.
    QCOMPARE(store->source(), SessionSource::Guest);
    QCOMPARE(store->sessionToken(), std::nullopt);
    QCOMPARE(store->authenticationGeneration(), generation + 1);
    QCOMPARE(savedEntry(), std::nullopt);
    QVERIFY(awaitOutcome(store->savedSession().settleKeychain()).succeeded);
    // The read itself must succeed and find nothing: the outer optional is dereferenced and the
    // inner one is empty.
    QCOMPARE(*awaitOutcome(m_keychain->readToken()).value, std::nullopt);
    QTRY_COMPARE(requestsTo(*m_service, "/app/auth/logout").size(), 1);
    const RecordedRequest logout = requestsTo(*m_service, "/app/auth/logout").first();
    // The store has already dropped its token by now, so the logout request has to carry the old
    // one with it.
    QCOMPARE(logout.headers.value("authorization"), "Bearer " + linToken.toUtf8());
    QCOMPARE(logout.body, QByteArray("{}"));
}

// Only a refusal of the token ends a restored session. A 503 says nothing about the token, so the
// session stays and an error is shown.
void TestSavedSession::confirmationFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("signedOut");
    QTest::newRow("unauthorized signs out") << 401 << true;
    QTest::newRow("network failure keeps the session") << 503 << false;
}

void TestSavedSession::confirmationFailures()
{
    QFETCH(int, status);
    QFETCH(bool, signedOut);
    writeEntry(completeEntry(m_service->baseURL()));
    // Must be set before the store exists, as building it starts the check that the fault is to
    // meet.
    m_service->addFault({.path = "/app/me", .status = status});
    MemoryVault vault;
    vault.token = linToken;
    auto store = makeStore(&vault, linToken);
    QCOMPARE(store->source(), SessionSource::Account);
    // Waits for the check to reach the service, so the state below is a result of its answer and
    // not merely the restored one.
    QTRY_COMPARE(requestsTo(*m_service, "/app/me").size(), 1);

    if (signedOut) {
        QTRY_COMPARE(store->source(), SessionSource::Guest);
        QCOMPARE(savedEntry(), std::nullopt);
        // Being signed out this way leaves no error message behind.
        QCOMPARE(store->errorMessage(), std::nullopt);
    } else {
        QTRY_COMPARE(store->errorMessage(), std::optional<QString>(QStringLiteral("请联网后重试")));
        QCOMPARE(store->source(), SessionSource::Account);
        // The entry remains, so the next start can try again.
        QVERIFY(savedEntry());
    }
}

// An empty key leaves the entry as it is. With a key, a value replaces the saved one and no value
// removes the key.
void TestSavedSession::completeStoredSession_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<QString>>("value");
    QTest::addColumn<std::optional<QString>>("token");
    QTest::addColumn<bool>("complete");

    const std::optional<QString> token = linToken;
    const std::optional<QString> none;
    QTest::newRow("complete") << "" << none << token << true;
    // Only emptiness is tested: two blanks are a token, while "" is the same as none.
    QTest::newRow("token of blanks counts") << "" << none << std::optional<QString>("  ") << true;
    QTest::newRow("no token") << "" << none << none << false;
    QTest::newRow("empty token") << "" << none << std::optional<QString>("") << false;
    QTest::newRow("needsPhone 1") << "needsPhone" << std::optional<QString>("1") << token << false;
    // needsPhone must be present and say "0", while a missing awaitingAllow, two rows down, counts
    // as not waiting. Swapping these defaults would change which older entries pass.
    QTest::newRow("needsPhone absent") << "needsPhone" << none << token << false;
    QTest::newRow("needsOrg 1") << "needsOrg" << std::optional<QString>("1") << token << false;
    QTest::newRow("awaitingAllow absent") << "awaitingAllow" << none << token << true;
    QTest::newRow("name empty") << "name" << std::optional<QString>("") << token << false;
}

void TestSavedSession::completeStoredSession()
{
    QFETCH(QString, key);
    QFETCH(std::optional<QString>, value);
    QFETCH(std::optional<QString>, token);
    QFETCH(bool, complete);

    StoredSession::Entry entry = completeEntry(m_service->baseURL());
    if (!key.isEmpty()) {
        if (value)
            entry.insert(key, *value);
        else
            entry.remove(key);
    }
    writeEntry(entry);
    QSettings settings;
    // Asks about the settings and the token directly; no store is built, so nothing is restored or
    // sent.
    QCOMPARE(StoredSession::hasCompleteStoredSession(settings, token, m_service->baseURL()),
             complete);

    // A value that is not text spoils the whole entry.
    settings.setValue(StoredSession::settingsKey(), QVariantMap {{"openId", 5}});
    QVERIFY(!StoredSession::hasCompleteStoredSession(settings, token, m_service->baseURL()));
}

void TestSavedSession::withoutKeychainTheSessionLastsThisRun()
{
    // This vault refuses every write, standing in for a machine without a usable keychain.
    MemoryVault vault(MemoryVault::Writes::Refused);
    auto store = makeStore(&vault, std::nullopt);
    QVERIFY(signIn(*store, SampleOrganisation::superAdminId));
    QVERIFY(awaitOutcome(store->savedSession().settleKeychain()).succeeded);
    // The refusal costs the running session nothing. The token is not put into the settings
    // instead, as the next check shows.
    QVERIFY(store->isSignedIn());
    QVERIFY(!savedEntry()->contains("token"));

    // The next start finds no token and opens signed out.
    auto next = makeStore(&vault, awaitOutcome(vault.readToken()).value.value_or(std::nullopt));
    // The entry was saved, but without a token it is not enough to restore from. value_or above
    // folds a failed read and an empty vault into the same missing token.
    QCOMPARE(next->source(), SessionSource::Guest);
}

void TestSavedSession::loadFromStartSavesWhatChanged_data()
{
    QTest::addColumn<bool>("restart");
    QTest::addColumn<QString>("name");
    // An empty name means the member is not renamed. Both kinds of load are run with and without a
    // change.
    QTest::newRow("refresh, nothing changed") << false << QString();
    QTest::newRow("refresh, the member renamed") << false << QStringLiteral("林晓晓");
    QTest::newRow("later start, nothing changed") << true << QString();
    QTest::newRow("later start, the member renamed") << true << QStringLiteral("林晓晓");
}

void TestSavedSession::loadFromStartSavesWhatChanged()
{
    // A full refresh reads the viewer and the task list from the start; so does a later start,
    // once it has restored what the last run saved and confirmed it with the viewer. One that
    // finds the account and the cursor saved already leaves the settings and the keychain as
    // they are, the entry keeping its cursor throughout; a viewer that changed the account is
    // saved, with the cursor.
    QFETCH(bool, restart);
    QFETCH(QString, name);
    MemoryVault vault;
    auto store = makeStore(&vault, std::nullopt);
    QVERIFY(signIn(*store, SampleOrganisation::superAdminId));
    const QString cursor = QString::number(m_service->state().taskCursor());
    // The sign-in has already saved the cursor, so the later load has nothing new to write unless
    // the name changes.
    QCOMPARE(savedEntry()->value("taskCursor"), cursor);
    // The entry is written beside the GUI thread: the file is looked at once the writes the
    // store handed over have landed.
    QVERIFY(awaitOutcome(store->savedSession().settleKeychain()).succeeded);
    QVERIFY(vault.token);
    // Sign-in itself wrote the token; counting starts afresh so that only writes of the load below
    // are seen.
    vault.writes = 0;
    const QString file = QSettings().fileName();
    // Taken only after the writes have settled, or a late one would look like a change made by the
    // load.
    const auto before = fileStamp(file);
    QVERIFY(before.first != 0);
    if (!name.isEmpty()) {
        // Renames the member at the service alone; the store learns of it when it next reads the
        // viewer.
        QJsonObject member = m_service->state().member(SampleOrganisation::superAdminId);
        member.insert("name", name);
        m_service->state().putMember(member);
    }

    if (restart) {
        // The old store must be gone first. In a plain assignment the new store would be built
        // while the old one still lived on the same vault and settings.
        store.reset();
        store = makeStore(&vault, vault.token);
        QCOMPARE(store->source(), SessionSource::Account);
        QTRY_VERIFY(store->isSignedIn());
        // The restored account is there at once, so the test waits for the confirmation and the
        // whole load before it compares anything.
        QTRY_VERIFY(store->lastRefreshedAt());
        QTRY_VERIFY(!store->isRefreshing());
    } else {
        QVERIFY(awaitOutcome(store->requestFullRefresh()).succeeded);
        QVERIFY(!store->isRefreshing());
    }
    QCOMPARE(store->account()->name, name.isEmpty() ? QStringLiteral("林晓") : name);
    QVERIFY(awaitOutcome(store->savedSession().settleKeychain()).succeeded);
    // The token is the same in all rows, so even a rename must not write the keychain.
    QCOMPARE(vault.writes, 0);
    // The file must be untouched when nothing changed and replaced when the name did; a needless
    // write fails the first two kinds of row alike.
    QCOMPARE(fileStamp(file) == before, name.isEmpty());
    const auto entry = savedEntry();
    QVERIFY(entry);
    // The cursor has to survive both ways: in an entry left alone and in one saved again for the
    // new name.
    QCOMPARE(entry->value("taskCursor"), cursor);
    QCOMPARE(entry->value("name"), store->account()->name);
}

void TestSavedSession::sessionOfAnotherServiceIsLeftAlone_data()
{
    QTest::addColumn<QString>("savedWith");
    QTest::addColumn<bool>("restores");
    // An origin is scheme, host and port. The path is no part of it, so this row still restores;
    // the others differ in one part each or have no origin to compare.
    QTest::newRow("same origin, other path") << "path" << true;
    QTest::newRow("other port") << "port" << false;
    QTest::newRow("other host") << "host" << false;
    QTest::newRow("other scheme") << "scheme" << false;
    QTest::newRow("entry without an origin") << "none" << false;
}

void TestSavedSession::sessionOfAnotherServiceIsLeftAlone()
{
    QFETCH(QString, savedWith);
    QFETCH(bool, restores);
    QUrl saved = m_service->baseURL();
    // Changes one part of the address. The port moves up by one, 8080 to 8081, but 65535 becomes
    // 1024, as there is no higher port.
    if (savedWith == "path")
        saved.setPath("/api/");
    else if (savedWith == "port")
        saved.setPort(saved.port() == 65535 ? 1024 : saved.port() + 1);
    else if (savedWith == "host")
        saved.setHost(saved.host() == "localhost" ? "127.0.0.1" : "localhost");
    else if (savedWith == "scheme")
        saved.setScheme("https");
    StoredSession::Entry entry = completeEntry(saved);
    if (savedWith == "none")
        entry.remove("serviceOrigin");
    writeEntry(entry);
    // Even a vault that hands out a token (as the item of another origin never would).
    MemoryVault vault;
    vault.token = linToken;

    QSettings settings;
    // The check made without a store must agree with what the store then does.
    QCOMPARE(StoredSession::hasCompleteStoredSession(settings, linToken, m_service->baseURL()),
             restores);
    auto store = makeStore(&vault, linToken);
    if (restores) {
        QCOMPARE(store->source(), SessionSource::Account);
        // Restoring also starts the confirmation, which has to carry the saved token to this
        // service.
        QTRY_VERIFY(!requestsTo(*m_service, "/app/me").isEmpty());
        QCOMPARE(requestsTo(*m_service, "/app/me").first().headers.value("authorization"),
                 "Bearer " + linToken.toUtf8());
        return;
    }
    QCOMPARE(store->source(), SessionSource::Guest);
    QCOMPARE(store->sessionToken(), std::nullopt);
    QCOMPARE(store->account(), std::nullopt);
    // Again a round trip before the list is read: the token of another origin must not reach this
    // service in any request.
    QVERIFY(m_service->roundTrip());
    QVERIFY(m_service->requests().isEmpty());
    // The other service's session stays saved, token and all.
    QCOMPARE(savedEntry(), std::optional<StoredSession::Entry>(entry));
    // The vault is neither written nor emptied, so a later start against the other service can
    // still restore.
    QCOMPARE(vault.token, std::optional<QString>(linToken));
    QCOMPARE(vault.writes, 0);
    QCOMPARE(vault.removals, 0);
}

void TestSavedSession::keychainItemsAreKeyedByOrigin()
{
    if (!m_keychainAnswers)
        QSKIP("no Secret Service on the session bus");
    // A service name of this test only, as these items are apart from the one that cleanup
    // removes.
    const QString service = QStringLiteral("kelvra-tests-") + QUuid::createUuid().toString();
    LocalService other;
    QVERIFY(other.listenOnLoopback());
    // The same service name with two item keys: the services listen on different ports, so their
    // origins and keys differ.
    SessionTokenKeychain first(service, SessionTokenKeychain::itemKey(m_service->baseURL()), 3000);
    SessionTokenKeychain second(service, SessionTokenKeychain::itemKey(other.baseURL()), 3000);

    {
        // The store ends with this block, leaving only the settings and the keychain to carry the
        // session on.
        auto store = makeStore(&first, std::nullopt);
        QVERIFY(signIn(*store, SampleOrganisation::superAdminId));
        QVERIFY(awaitOutcome(store->savedSession().settleKeychain()).succeeded);
    }
    const auto entry = savedEntry();
    QVERIFY(entry);

    // A start against the other service reads no token and leaves the saved session alone.
    const SessionTokenKeychain::StartupRead read = second.readAtStartup(2000);
    QCOMPARE(read.outcome, SessionTokenKeychain::StartupRead::Outcome::Read);
    QCOMPARE(read.token, std::nullopt);
    {
        // Filled in by hand because makeStore takes the address of m_service.
        SessionStoreEnvironment environment;
        environment.baseURL = other.baseURL();
        environment.clock = m_clock.get();
        environment.tokenVault = &second;
        environment.hasActiveWindow = [] { return true; };
        environment.startupToken = read.token;
        SessionStore store(environment);
        QCOMPARE(store.source(), SessionSource::Guest);
        QVERIFY(other.roundTrip());
        QVERIFY(other.requests().isEmpty());
    }
    // The entry is shared by both services' stores, so the guest store must leave it exactly as
    // the first one saved it.
    QCOMPARE(savedEntry(), entry);
    QCOMPARE(*awaitOutcome(first.readToken()).value, std::optional<QString>(linToken));

    // Writing and removing the other service's item leaves this one in place.
    QVERIFY(*awaitOutcome(second.writeToken(QStringLiteral("other-token"))).value);
    QCOMPARE(*awaitOutcome(first.readToken()).value, std::optional<QString>(linToken));
    awaitOutcome(second.removeToken());
    QCOMPARE(*awaitOutcome(first.readToken()).value, std::optional<QString>(linToken));

    // Back at the first service the session restores.
    auto again = makeStore(&first, first.readAtStartup(2000).token);
    QCOMPARE(again->source(), SessionSource::Account);
    QCOMPARE(again->sessionToken(), std::optional<QString>(linToken));
    // The store goes before its item is removed, and the removal is done here because cleanup
    // knows only m_keychain.
    again.reset();
    awaitOutcome(first.removeToken());
}

void TestSavedSession::itemKeysFollowTheOrigin_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("path and slash") << "https://api.example.com"
                                    << "https://api.example.com/v1/" << true;
    // 443 is the default port of https, so writing it out names the same origin.
    QTest::newRow("default port written") << "https://api.example.com"
                                          << "https://api.example.com:443" << true;
    QTest::newRow("host case") << "https://API.example.com"
                               << "https://api.example.com" << true;
    QTest::newRow("other host") << "https://api.example.com"
                                << "https://api.example.org" << false;
    QTest::newRow("other port") << "http://127.0.0.1:8080"
                                << "http://127.0.0.1:8081" << false;
    // The port is 443 on both sides, which leaves the scheme as the only difference.
    QTest::newRow("other scheme") << "http://localhost:443"
                                  << "https://localhost:443" << false;
    // Both are loopback addresses, but hosts are compared as written and not by where they lead.
    QTest::newRow("ipv6 loopback") << "http://[::1]:8080"
                                   << "http://127.0.0.1:8080" << false;
}

void TestSavedSession::itemKeysFollowTheOrigin()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    // Compares whether the keys are equal, not their text, so their form may change as long as one
    // origin keeps one key.
    QCOMPARE(SessionTokenKeychain::itemKey(QUrl(first))
                 == SessionTokenKeychain::itemKey(QUrl(second)),
             same);
}

// Runs on a QCoreApplication, so no display is needed, only a session bus for the keychain cases.
QTEST_GUILESS_MAIN(TestSavedSession)
#include "tst_SavedSession.moc"
