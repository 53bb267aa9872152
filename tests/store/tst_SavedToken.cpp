/*
 * Signs in once with a password, waits for the token to be saved, then starts two more stores by
 * hand from the token the vault gives back. Each must come up as the same account session. The
 * restarted stores borrow the fixture's clock, scheduler and vault by pointer, so they must end
 * before cleanup resets the fixture.
 */
#include "SessionPersistence.h"
#include "SignInOperations.h"
#include "StoreFixture.h"

#include <QtTest>

// The token a sign-in leaves in the keychain, read back by the starts that follow.
class SavedTokenTest : public StoreFixtureTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useTestSettings();
        QCoreApplication::setApplicationName(QStringLiteral("tst_SavedToken"));
    }

    void init()
    {
        m_fixture = std::make_unique<StoreFixture>(SessionSource::Guest);
        store().clearSession();
    }

    void cleanup() { m_fixture.reset(); }

    // Reading the token leaves it in place: every later start restores the same session.
    void everyStartReadsTheSameToken()
    {
        QVERIFY(awaitOutcome(store().signIn().loginWithPassword("13800000002", "local-pass-zhou"))
                    .succeeded);
        QVERIFY(store().isSignedIn());
        // The vault is read below only after this has settled; otherwise the read could run ahead
        // of a save still under way.
        QVERIFY(awaitOutcome(store().savedSession().settleKeychain()).succeeded);
        const std::optional<QString> token = store().sessionToken();
        QVERIFY(token && !token->isEmpty());

        for (int start = 1; start <= 2; ++start) {
            const auto read = awaitOutcome(m_fixture->vault.readToken());
            QVERIFY(read.value);
            // The value is an optional inside an optional: the outer one says that the read
            // returned, the inner one is the token itself.
            QCOMPARE(*read.value, token);

            SessionStoreEnvironment environment;
            environment.baseURL = service().baseURL();
            environment.clock = &m_fixture->clock;
            environment.scheduler = &m_fixture->scheduler;
            environment.tokenVault = &m_fixture->vault;
            environment.hasActiveWindow = [] { return false; };
            environment.startupToken = *read.value;
            SessionStore restarted(environment);
            QCOMPARE(restarted.source(), SessionSource::Account);
            QCOMPARE(restarted.sessionToken(), token);
        }
    }
};

QTEST_MAIN(SavedTokenTest)
#include "tst_SavedToken.moc"
