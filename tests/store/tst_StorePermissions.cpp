/*
 * Signs accounts in to a SessionStore backed by a LocalService on loopback, then checks what the
 * store's permissions() and isSignedIn() answer. The hand-built cases go through use(), which
 * writes the account into the service state and signs in with a fresh token, so the rights reach
 * the store by way of the service. sampleMembers() instead signs in by member id against a service
 * of its own. Page access is compared as text: readableText() filters pageModules and joins the
 * names, so expected lists must keep that order.
 */
#include "SessionPermissions.h"
#include "StoreTestSupport.h"

#include <QtTest>

using namespace StoreTest;

namespace {

KelvraAccount account(bool isSuper, const StaffPermissions &permissions,
                      const QString &openId = QStringLiteral("m-x"))
{
    // The fields not set here keep their default values. Tests that need a ledger or one of the
    // pending states change the returned copy before passing it to use().
    KelvraAccount result;
    result.openId = openId;
    result.name = QStringLiteral("成员");
    result.isSuper = isSuper;
    result.permissions = permissions;
    return result;
}

StaffPermissions allPagesOff()
{
    // Only page entries are written. The projects and finance switches are separate members of
    // StaffPermissions and keep their default values, as do the edit and delete entries.
    StaffPermissions permissions;
    for (const QString &page : {"home", "tasks", "handle", "profile", "archive"})
        permissions.pages.insert(page, false);
    return permissions;
}

using M = PermissionModule;

// The modules whose pages the sidebar offers.
const QList<PermissionModule> pageModules {M::Home,     M::Tasks,   M::Handle,
                                           M::Projects, M::Finance, M::Profile};

// Joins raw names with commas in list order and gives an empty text for an empty list, which
// signedOutAnswersFalse() relies on. Comparing text also makes a failed QCOMPARE print the module
// names.
QString modulesText(const QList<PermissionModule> &modules)
{
    QStringList names;
    for (PermissionModule module : modules)
        names << permissionModuleRawValue(module);
    return names.join(',');
}

// The page modules the account may read.
QString readableText(const SessionPermissions &permissions)
{
    // Walking pageModules fixes the order of the result. If only Profile and Home are allowed, the
    // text still names Home first.
    QList<PermissionModule> readable;
    for (PermissionModule module : pageModules) {
        if (permissions.allowsModule(module))
            readable << module;
    }
    return modulesText(readable);
}

} // namespace

// Visible pages and module checks, per account: built by hand and read from the sample
// organisation's viewers.
class TestStorePermissions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void superAdminShortCut();
    void missingEntriesFallBackToDefaults();
    void signedOutAnswersFalse();
    void isSignedIn_data();
    void isSignedIn();
    void sampleMembers_data();
    void sampleMembers();

private:
    // Signs in as a member the service learns of here, with the account's rights and state;
    // no account signs out.
    void use(const std::optional<KelvraAccount> &value)
    {
        // Returning here leaves the service's members and sessions as they were; only the store
        // forgets its session.
        if (!value) {
            m_store->clearSession();
            return;
        }
        ServiceState &state = m_service->state();
        // The member has to be in the state before a session refers to its openId, and both must
        // exist before the sign-in below. A missing phone is expressed as an empty string, not as
        // a flag of its own.
        state.putMember({{"openId", value->openId},
                         {"accountId", QStringLiteral("acc-x")},
                         {"name", value->name},
                         {"isSuper", value->isSuper},
                         {"permissions", value->permissions.jsonObject()},
                         {"ledger", value->ledger},
                         {"phone", value->needsPhone ? QString() : QStringLiteral("13900000077")},
                         {"awaitingAllow", value->awaitingAllow},
                         {"left", false}});
        // A missing organisation is a property of the company, not of the member, so it is set for
        // the whole service. Writing m_company back otherwise undoes what an earlier call with
        // needsOrg may have left.
        state.setCompany(value->needsOrg ? QJsonObject() : m_company);
        // The counter gives each sign-in its own token, so a test that calls use() twice gets
        // token-x-1 and then token-x-2 if it runs first. init() does not reset it, so numbers go
        // on rising across tests.
        const QString token = QStringLiteral("token-x-%1").arg(++m_signIns);
        state.addSession(token, value->openId);
        // A failed QVERIFY records the failure but returns only from use(); the calling test
        // carries on. It also runs for accounts that still need an organisation, approval or a
        // phone, so the sign-in itself has to succeed even where isSignedIn() is expected to be
        // false.
        QVERIFY(signInWithToken(*m_store, *m_service, token, false));
    }

    // The store gets a raw pointer to this vault, so it is declared first and destroyed last.
    // Unlike the service and the store, it is not recreated between tests.
    MemoryVault m_vault;
    std::unique_ptr<LocalService> m_service;
    QJsonObject m_company;
    int m_signIns = 0;
    std::unique_ptr<SessionStore> m_store;
};

void TestStorePermissions::initTestCase()
{
    isolateSettings(QStringLiteral("store-permissions"));
}

void TestStorePermissions::init()
{
    // Qt Test calls init() before each test function and each data row, so changes to the service
    // state do not carry over. The service listens before its baseURL goes into the environment.
    m_service = std::make_unique<LocalService>();
    QVERIFY(m_service->listenOnLoopback());
    m_company = m_service->state().company();
    SessionStoreEnvironment environment;
    environment.baseURL = m_service->baseURL();
    environment.tokenVault = &m_vault;
    environment.hasActiveWindow = [] { return false; };
    m_store = std::make_unique<SessionStore>(environment);
}

void TestStorePermissions::cleanup()
{
    // The store goes first, since it was set up with the address of the service.
    m_store.reset();
    m_service.reset();
}

void TestStorePermissions::superAdminShortCut()
{
    // Every page entry is false here, yet all the page modules must be readable: isSuper outweighs
    // the stored entries.
    use(account(true, allPagesOff()));
    QCOMPARE(readableText(m_store->permissions()), modulesText(pageModules));
    QVERIFY(m_store->permissions().canSeeFinance() && m_store->permissions().canEditOrganization());
    QVERIFY(m_store->permissions().canDeleteProjects()
            && m_store->permissions().canDeleteFinanceEntries());
    QVERIFY(m_store->permissions().isSuperAdmin());
    QVERIFY(!m_store->permissions().hasOwnLedger()); // no short-cut: the ledger must be "own"

    // Blank openId: the checks still pass, the stricter super-admin test does not.
    use(account(true, allPagesOff(), QStringLiteral(" \n")));
    QVERIFY(!m_store->permissions().isSuperAdmin());
    QVERIFY(m_store->permissions().canSeeFinance());
    QCOMPARE(readableText(m_store->permissions()), modulesText(pageModules));
}

void TestStorePermissions::missingEntriesFallBackToDefaults()
{
    const StaffPermissions &defaults = StaffPermissions::defaults();
    // pages and edit stay empty, so the expected values are read from defaults() and the test
    // holds if those defaults change.
    StaffPermissions permissions;
    permissions.projects = true;
    use(account(false, permissions));
    QCOMPARE(m_store->permissions().allowsModule(M::Home), defaults.pages.value("home"));
    QCOMPARE(m_store->permissions().canEditProjects(), defaults.edit.value("projects"));
    QVERIFY(
        !m_store->permissions().canDeleteProjects()); // no delete entry: never from the defaults
    QVERIFY(!m_store->permissions().canSeeFinance());
    QCOMPARE(m_store->permissions().canManageTasks(), m_store->permissions().canEditTasks());

    // Deleting takes both a delete entry and the edit right. With the delete entry true and no
    // edit entry, the answer equals the default edit right; once edit is set to false below, the
    // same delete entry no longer helps.
    permissions.deleteRights.insert("projects", true);
    use(account(false, permissions));
    QCOMPARE(m_store->permissions().canDeleteProjects(), defaults.edit.value("projects"));
    permissions.edit.insert("projects", false);
    use(account(false, permissions));
    QVERIFY(!m_store->permissions().canEditProjects());
    QVERIFY(!m_store->permissions().canDeleteProjects());

    // The ledger text and the finance switch are set together, which opens finance for reading but
    // not for editing.
    StaffPermissions ledger;
    ledger.finance = true;
    KelvraAccount own = account(false, ledger);
    own.ledger = QStringLiteral("own");
    use(own);
    QVERIFY(m_store->permissions().hasOwnLedger());
    QVERIFY(m_store->permissions().canSeeFinance());
    QVERIFY(
        !m_store->permissions().canEditFinanceLedger()); // edit entry "finance" defaults to false
}

void TestStorePermissions::signedOutAnswersFalse()
{
    use(std::nullopt);
    QVERIFY(readableText(m_store->permissions()).isEmpty());
    QVERIFY(!m_store->permissions().allowsModule(M::Profile));
    QVERIFY(!m_store->permissions().canSeeProjects());
    QVERIFY(!m_store->permissions().canEditTasks());
    QVERIFY(!m_store->permissions().canManageTasks());
    QVERIFY(!m_store->permissions().canHandleReview());
    QVERIFY(!m_store->permissions().showsField(PermissionField::Gift));
    QVERIFY(!m_store->permissions().isSuperAdmin());
    QVERIFY(!m_store->isSignedIn());
}

void TestStorePermissions::isSignedIn_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("signedIn");
    // Each flag names the one account field the test switches on. "guest" matches no field, so
    // that account signs in as usable and its session is cleared afterwards.
    QTest::newRow("usable account") << "" << true;
    QTest::newRow("needs an organisation") << "needsOrg" << false;
    QTest::newRow("awaits approval") << "awaitingAllow" << false;
    QTest::newRow("needs a phone") << "needsPhone" << false;
    QTest::newRow("signed out afterwards") << "guest" << false;
}

void TestStorePermissions::isSignedIn()
{
    QFETCH(QString, flag);
    QFETCH(bool, signedIn);
    // A super admin is used so that missing rights cannot explain a false answer; only the pending
    // state can.
    KelvraAccount value = account(true, {});
    value.needsOrg = flag == "needsOrg";
    value.awaitingAllow = flag == "awaitingAllow";
    value.needsPhone = flag == "needsPhone";
    use(value);
    if (flag == "guest")
        m_store->clearSession();
    QCOMPARE(m_store->isSignedIn(), signedIn);
}

void TestStorePermissions::sampleMembers_data()
{
    QTest::addColumn<QString>("memberId");
    QTest::addColumn<QString>("tabs");
    QTest::addColumn<bool>("finance");
    QTest::addColumn<bool>("organisation");
    QTest::addColumn<bool>("review");
    QTest::addColumn<bool>("editProjects");
    QTest::addColumn<bool>("deleteTasks");

    // Lists are written in the order of pageModules, because the test compares the joined text and
    // a different order would fail.
    const auto tabs
        = [](std::initializer_list<PermissionModule> list) { return modulesText(list); };
    const QString memberTabs = tabs({M::Home, M::Tasks, M::Handle, M::Projects, M::Profile});
    QTest::newRow("super admin") << SampleOrganisation::superAdminId << modulesText(pageModules)
                                 << true << true << true << true << true;
    QTest::newRow("manager") << SampleOrganisation::managerId << memberTabs << false << true << true
                             << true << true;
    // This row shows that the rights are independent: the director reviews and deletes tasks but
    // may not edit projects, while seeing the same pages as the manager.
    QTest::newRow("director reviews")
        << SampleOrganisation::directorId << memberTabs << false << false << true << false << true;
    QTest::newRow("camera") << SampleOrganisation::cameraId << memberTabs << false << false << false
                            << false << false;
    QTest::newRow("finance") << SampleOrganisation::financeId
                             << tabs({M::Home, M::Tasks, M::Handle, M::Projects, M::Finance,
                                      M::Profile})
                             << true << false << false << false << false;
    QTest::newRow("intern") << SampleOrganisation::internId << tabs({M::Home, M::Tasks, M::Profile})
                            << false << false << false << false << false;
}

void TestStorePermissions::sampleMembers()
{
    QFETCH(QString, memberId);
    QFETCH(QString, tabs);
    QFETCH(bool, finance);
    QFETCH(bool, organisation);
    QFETCH(bool, review);
    QFETCH(bool, editProjects);
    QFETCH(bool, deleteTasks);

    // These locals are separate from the fixture's service and store, though the vault is shared.
    // The store is declared after the service and is therefore destroyed before it.
    LocalService service;
    QVERIFY(service.listenOnLoopback());
    SessionStoreEnvironment environment;
    environment.baseURL = service.baseURL();
    environment.tokenVault = &m_vault;
    environment.hasActiveWindow = [] { return false; };
    SessionStore store(environment);
    QVERIFY(signIn(store, memberId));
    QCOMPARE(readableText(store.permissions()), tabs);
    QCOMPARE(store.permissions().canSeeFinance(), finance);
    QCOMPARE(store.permissions().canSeeOrganization(), organisation);
    QCOMPARE(store.permissions().canHandleReview(), review);
    QCOMPARE(store.permissions().canEditProjects(), editProjects);
    QCOMPARE(store.permissions().canDeleteTasks(), deleteTasks);
    QCOMPARE(store.permissions().canManageTasks(), store.permissions().canEditTasks());
    QVERIFY(store.isSignedIn());
}

QTEST_GUILESS_MAIN(TestStorePermissions)
#include "tst_StorePermissions.moc"
