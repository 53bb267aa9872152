#include "CustomersPage.h"
#include "CustomersPageModel.h"
#include "PageContext.h"
#include "ProfilePage.h"
#include "ProfilePageModel.h"
#include "ProfileSourceRow.h"
#include "SheetStack.h"
#include "ShellPages.h"
#include "ShellTestSupport.h"
#include "StoreFixture.h"

#include <QtTest>

// The profile page against the local service: the founder's entries, the hosted customers pane
// made when chosen and dropped when left, and sign-out.
class tst_ProfilePage : public StoreFixtureTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useTestSettings();
        ShellPages::registry(); // fills the pane table
    }
    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->signIn());
    }
    void cleanup() { m_fixture.reset(); }

    void entriesPanesAndSignOut()
    {
        SheetStack sheets;
        PageContext context;
        context.store = &store();
        context.clock = &m_fixture->clock;
        context.sheets = &sheets;
        ProfilePageModel model(context);
        ProfilePage page(&model);
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The founder is a super admin with a ledger of her own: four entries.
        QStringList titles;
        for (ProfileSourceRow *row : page.entryRows())
            titles << row->titleText();
        QCOMPARE(titles, (QStringList {"组织管理", "客户管理", "发布中心", "归档"}));
        QCOMPARE(page.pane()->objectName(), QStringLiteral("profileEditorPane"));
        saveScreenshot(&page, QStringLiteral("profile-editor"));

        // The customers entry makes its pane; the identity card goes back and drops it.
        ProfileSourceRow *customers = page.entryRows().at(1);
        QTest::mouseClick(customers, Qt::LeftButton);
        QCOMPARE(model.pane(), ProfileRoute::Customers);
        QVERIFY(customers->isSelected());
        QPointer<QWidget> hosted = page.pane();
        QVERIFY(qobject_cast<CustomersPage *>(hosted));
        // Its list read is answered before it goes.
        QTRY_VERIFY(m_fixture->requestCount("GET", "/app/customers") > 0);
        QVERIFY(service().roundTrip());
        QTest::qWait(200);
        saveScreenshot(&page, QStringLiteral("profile-customers"));
        QTest::mouseClick(page.identityCard(), Qt::LeftButton);
        QCOMPARE(model.pane(), ProfileRoute::Editor);
        QTRY_VERIFY(!hosted);

        // About selects its row; sign-out ends the session.
        QTest::mouseClick(page.settingsRow(QStringLiteral("profileAbout")), Qt::LeftButton);
        QVERIFY(page.settingsRow(QStringLiteral("profileAbout"))->isSelected());
        QTest::mouseClick(page.settingsRow(QStringLiteral("profileSignOut")), Qt::LeftButton);
        QVERIFY(!store().isSignedIn());
    }
};

QTEST_MAIN(tst_ProfilePage)
#include "tst_ProfilePage.moc"
