#include "AccountLinkRow.h"
#include "AccountOperations.h"
#include "AppLanguage.h"
#include "AvatarPalette.h"
#include "CustomersPage.h"
#include "CustomersPageModel.h"
#include "EmailChangeFlow.h"
#include "KelvraAvatar.h"
#include "KelvraFeedback.h"
#include "MacAppUpdater.h"
#include "MacFormSheet.h"
#include "MacOverlayHost.h"
#include "PageContext.h"
#include "ProfileAboutPane.h"
#include "ProfileIdentity.h"
#include "ProfileIdentityEditor.h"
#include "ProfilePage.h"
#include "ProfilePageModel.h"
#include "ProfileSourceRow.h"
#include "SampleOrganisation.h"
#include "SettledWindow.h"
#include "ShadowCaster.h"
#include "SheetCircleButton.h"
#include "SheetStack.h"
#include "ShellPages.h"
#include "ShellTestSupport.h"
#include "StoreFixture.h"

#include "KelvraAvatar.h"
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

#include "AvatarPalette.h"

#include <QtTest>

// The profile page against the local service: the founder's entries, the hosted customers pane
// made when chosen and dropped when left, and sign-out.
namespace {

// How far the most strongly drawn pixel of a widget stands from the ground at its corner, as
// the page shows it.
int strongestInkOf(QWidget *page, QWidget *widget)
{
    const QImage picture = page->grab(QRect(widget->mapTo(page, QPoint()), widget->size()))
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    const int ground = QColor(picture.pixel(0, 0)).lightness();
    int strongest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            strongest
                = std::max(strongest, std::abs(QColor(picture.pixel(x, y)).lightness() - ground));
    }
    return strongest;
}

} // namespace

class tst_ProfilePage : public StoreFixtureTest
{
    Q_OBJECT

    // The page on the fixture's store, shown at the window's usual size.
    struct Shown
    {
        explicit Shown(tst_ProfilePage &test)
            : model(context(test, sheets))
            , page(&model)
        {
            page.resize(1280, 840);
            page.show();
        }
        static PageContext context(tst_ProfilePage &test, SheetStack &sheets)
        {
            PageContext made;
            made.store = &test.store();
            made.clock = &test.m_fixture->clock;
            made.sheets = &sheets;
            return made;
        }
        SheetStack sheets;
        ProfilePageModel model;
        ProfilePage page;
    };

private slots:
    void initTestCase()
    {
        useTestSettings();
        ShellPages::registry(); // fills the pane table
    }
    void init()
    {
        QSettings settings;
        storeAppLanguage(settings, AppLanguage::System);
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->signIn());
    }
    void cleanup() { m_fixture.reset(); }

    // The card's avatar takes its colour from the account's colour name, seeded with its id,
    // and wears a white outline at 0.8.
    void identityCardAvatar()
    {
        Shown shown(*this);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.page));
        auto *avatar = shown.page.identityCard()->findChild<KelvraAvatar *>();
        QVERIFY(avatar);
        const KelvraAccount &account = *store().account();
        QCOMPARE(account.avatarColor, QStringLiteral("orange"));
        QCOMPARE(avatar->fallback(),
                 AvatarPalette::avatarPaletteColor(account.openId, account.avatarColor));
        QVERIFY(avatar->fallback()
                != AvatarPalette::avatarPaletteColor(account.openId, account.name));
        QCOMPARE(avatar->outline().rgb(), QColor(Qt::white).rgb());
        QCOMPARE(qRound(avatar->outline().alphaF() * 100), 80);
    }

    void entriesPanesAndSignOut()
    {
        Shown shown(*this);
        ProfilePageModel &model = shown.model;
        ProfilePage &page = shown.page;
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
        auto *customersPage = qobject_cast<CustomersPage *>(hosted);
        QVERIFY(customersPage);
        // Its list read is answered, and shown, before it goes.
        QTRY_VERIFY(m_fixture->requestCount("GET", "/app/customers") > 0);
        QTRY_VERIFY(!customersPage->model()->rows().isEmpty());
        QVERIFY(waitUntilSettled(&page));
        saveScreenshot(&page, QStringLiteral("profile-customers"));
        QTest::mouseClick(page.identityCard(), Qt::LeftButton);
        QCOMPARE(model.pane(), ProfileRoute::Editor);
        QTRY_VERIFY(!hosted);

        // About selects its row; sign-out ends the session.
        QTest::mouseClick(page.settingsRow(QStringLiteral("profileAbout")), Qt::LeftButton);
        QVERIFY(page.settingsRow(QStringLiteral("profileAbout"))->isSelected());
        QTest::mouseClick(page.settingsRow(QStringLiteral("profileSignOut")), Qt::LeftButton);
        QVERIFY(!store().isSignedIn());
        QVERIFY(waitUntilSettled(&page));
        saveScreenshot(&page, QStringLiteral("profile-signed-out"));
    }

    // The settings rows stand at the foot of the list column, level with the pane card's foot,
    // whatever the height; every row of the column casts the same soft shadow.
    void settingsRowsStandAtTheFoot()
    {
        Shown shown(*this);
        ProfilePage &page = shown.page;
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QWidget *card = page.findChild<QWidget *>(QStringLiteral("profilePaneCard"));
        QVERIFY(card);
        const auto bottomOf = [&](QWidget *widget) {
            return widget->mapTo(&page, QPoint(0, widget->height())).y();
        };
        const auto topOf = [&](QWidget *widget) { return widget->mapTo(&page, QPoint(0, 0)).y(); };
        ProfileSourceRow *language = page.settingsRow(QStringLiteral("profileAppLanguage"));
        ProfileSourceRow *signOut = page.settingsRow(QStringLiteral("profileSignOut"));
        ProfileSourceRow *lastEntry = page.entryRows().constLast();
        for (const int height : {840, 1100}) {
            page.resize(1280, height);
            QTRY_COMPARE(bottomOf(signOut), bottomOf(card));
            QVERIFY(topOf(language) - bottomOf(lastEntry) > 32);
        }
        const int tallGap = topOf(language) - bottomOf(lastEntry);
        page.resize(1280, 840);
        QTRY_COMPARE(bottomOf(signOut), bottomOf(card));
        QCOMPARE(topOf(language) - bottomOf(lastEntry), tallGap - 260);

        QList<ProfileSourceRow *> rows = page.entryRows();
        rows << language << signOut;
        for (ProfileSourceRow *row : std::as_const(rows)) {
            const ShadowCaster *shadow = row->findChild<ShadowCaster *>();
            QVERIFY2(shadow && shadow->hasShadow(), qPrintable(row->objectName()));
            QCOMPARE(shadow->shadowColor().rgb(), QColor(Qt::black).rgb());
            QCOMPARE(qRound(shadow->shadowColor().alphaF() * 1000), 55);
            QCOMPARE(shadow->blurRadius(), 8.0);
            QCOMPARE(shadow->offset(), QPointF(0, 4));
            // Cast within the column, not cut at the edge of a group of rows.
            QCOMPARE(shadow->castWidget()->parentWidget(),
                     page.findChild<QWidget *>(QStringLiteral("profileListColumn")));
            QVERIFY(shadow->castWidget()->isVisible());
        }
    }

    // Without the edit right for the profile the identity editor is greyed out and takes no
    // typing; the store's error line stays under it until the store clears it, also after the
    // pane was left.
    void identityEditorRightAndErrorLine()
    {
        int greyedInk = 0;
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->signIn(SampleOrganisation::tokenFor(SampleOrganisation::directorId)));
        {
            Shown shown(*this);
            QVERIFY(QTest::qWaitForWindowExposed(&shown.page));
            QWidget *section
                = shown.page.findChild<QWidget *>(QStringLiteral("profileIdentitySection"));
            QVERIFY(section);
            QVERIFY(!section->isEnabled());
            auto *nickname = shown.page.findChild<QLineEdit *>(QStringLiteral("profileNickname"));
            QVERIFY(nickname);
            QVERIFY(!nickname->isEnabled());
            const QString before = nickname->text();
            QTest::mouseClick(nickname, Qt::LeftButton);
            QTest::keyClicks(nickname, QStringLiteral("x"));
            QCOMPARE(nickname->text(), before);
            greyedInk = strongestInkOf(&shown.page, nickname);
            saveScreenshot(&shown.page, QStringLiteral("profile-editor-without-right"));
        }

        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->signIn());
        Shown shown(*this);
        ProfilePage &page = shown.page;
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("profileIdentitySection"))->isEnabled());
        // The greyed nickname is drawn well lighter than the one that takes typing.
        const int ink = strongestInkOf(&page, page.identityEditor()->nicknameField());
        QVERIFY2(greyedInk * 10 <= ink * 6,
                 qPrintable(QStringLiteral("%1, greyed %2").arg(ink).arg(greyedInk)));
        QVERIFY(greyedInk > 0);
        const auto errorLine
            = [&] { return page.findChild<KelvraFeedback *>(QStringLiteral("profileErrorLine")); };
        QVERIFY(errorLine() && !errorLine()->isVisible());
        store().setErrorMessage(QStringLiteral("名字不可用"));
        QTRY_VERIFY(errorLine()->isVisible());
        QCOMPARE(errorLine()->message(), QStringLiteral("名字不可用"));
        shown.model.setPane(ProfileRoute::About);
        shown.model.setPane(ProfileRoute::Editor);
        QTRY_VERIFY(errorLine() && errorLine()->isVisible());
        QCOMPARE(errorLine()->message(), QStringLiteral("名字不可用"));
        store().setErrorMessage(std::nullopt);
        QTRY_VERIFY(!errorLine()->isVisible());
    }

    // Each panel opens from its row and closes from its close control; the editor and about
    // panes and every panel are saved as screenshots.
    void panelsFromTheirRows()
    {
        Shown shown(*this);
        ProfilePageModel &model = shown.model;
        ProfilePage &page = shown.page;
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        ProfileIdentityEditor *editor = page.identityEditor();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->nicknameField()->text(), QStringLiteral("林晓"));
        QTRY_VERIFY(!editor->companyField()->text().isEmpty());
        saveScreenshot(&page, QStringLiteral("profile-identity"));

        const auto closePanel = [&page] {
            QVERIFY(page.panel());
            auto *close
                = page.panel()->findChild<SheetCircleButton *>(QStringLiteral("formSheetClose"));
            QVERIFY(close);
            QTest::mouseClick(close, Qt::LeftButton);
            QTRY_VERIFY(!page.panel());
        };
        QTest::mouseClick(editor->emailRow(), Qt::LeftButton);
        QCOMPARE(page.panelKind(), ProfileOverlays::Panel::Email);
        QTRY_VERIFY(page.panel() && page.panel()->isVisible());
        saveScreenshot(&page, QStringLiteral("profile-panel-email"));
        closePanel();
        QVERIFY(!model.emailChange()->isChanging());

        QTest::mouseClick(editor->phoneRow(), Qt::LeftButton);
        QCOMPARE(page.panelKind(), ProfileOverlays::Panel::Phone);
        QTRY_VERIFY(page.panel() && page.panel()->isVisible());
        QVERIFY(waitUntilSettled(&page));
        saveScreenshot(&page, QStringLiteral("profile-panel-phone"));
        closePanel();

        QTest::mouseClick(page.settingsRow(QStringLiteral("profileAbout")), Qt::LeftButton);
        auto *about = qobject_cast<ProfileAboutPane *>(page.pane());
        QVERIFY(about);
        QCOMPARE(about->versionLabel()->text(),
                 ProfilePageModel::versionText(QCoreApplication::applicationVersion()));
        QStringList titles;
        for (AccountLinkRow *row : about->rows())
            titles << row->objectName();
        QVERIFY(!titles.contains(QStringLiteral("aboutDocument-deletion")));
        QCOMPARE(titles.last(), QStringLiteral("macAccountDeletion"));
        saveScreenshot(&page, QStringLiteral("profile-about"));

        QTest::mouseClick(about->row(QStringLiteral("aboutFaultReport")), Qt::LeftButton);
        QCOMPARE(page.panelKind(), ProfileOverlays::Panel::FaultReport);
        QTRY_VERIFY(page.panel() && page.panel()->isVisible());
        QVERIFY(waitUntilSettled(&page));
        saveScreenshot(&page, QStringLiteral("profile-panel-fault-report"));
        closePanel();

        // A built-in document in a form sheet of its own.
        QString builtIn;
        for (const QString &name : titles) {
            if (name.startsWith(QStringLiteral("aboutDocument-"))
                && !name.endsWith(QStringLiteral("-terms"))
                && !name.endsWith(QStringLiteral("-privacy")))
                builtIn = name;
        }
        QVERIFY(!builtIn.isEmpty());
        QTest::mouseClick(about->row(builtIn), Qt::LeftButton);
        QCOMPARE(page.panelKind(), ProfileOverlays::Panel::Document);
        QTRY_VERIFY(page.panel() && page.panel()->isVisible());
        QVERIFY(waitUntilSettled(&page));
        saveScreenshot(&page, QStringLiteral("profile-panel-document"));
        closePanel();

        QTest::mouseClick(about->row(QStringLiteral("macAccountDeletion")), Qt::LeftButton);
        QCOMPARE(page.panelKind(), ProfileOverlays::Panel::Deletion);
        QTRY_VERIFY(m_fixture->requestCount("GET", "/app/account/deletion-plan") == 1);
        // The plan's answer is in and drawn.
        QTRY_VERIFY(store().profile().preparedDeletionPlan());
        QVERIFY(waitUntilSettled(&page));
        saveScreenshot(&page, QStringLiteral("profile-panel-deletion"));
        closePanel();
        QTRY_VERIFY(!store().profile().preparedDeletionPlan());
    }

    // "检查更新" runs the updater's user check, which opens its sheet whatever it finds.
    void aboutRowChecksForUpdates()
    {
        UpdaterConfiguration updates;
        updates.feedUrl = m_fixture->service.baseURL().resolved(QUrl("/updates/linux/latest.json"));
        MacAppUpdater updater(updates, m_fixture->clock);
        Shown shown(*this);
        shown.model.setUpdater(&updater);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.page));
        QTest::mouseClick(shown.page.settingsRow(QStringLiteral("profileAbout")), Qt::LeftButton);
        auto *about = qobject_cast<ProfileAboutPane *>(shown.page.pane());
        QVERIFY(about);
        QCOMPARE(about->rows().first()->objectName(), QStringLiteral("aboutCheckForUpdates"));
        QTest::mouseClick(about->row(QStringLiteral("aboutCheckForUpdates")), Qt::LeftButton);
        QVERIFY(updater.showing());
        QTRY_COMPARE(updater.activity(), MacUpdateActivity::Idle);
        QVERIFY(m_fixture->service.requests().last().path == "/updates/linux/latest.json");
        // What it found is the updater's to show, not the pane's.
        QVERIFY(about->updateNote()->message().isEmpty());
    }

    // Switching the language redraws the rows and an open panel's title; typed text stays.
    void languageSwitchKeepsTypedText()
    {
        Shown shown(*this);
        ProfilePageModel &model = shown.model;
        ProfilePage &page = shown.page;
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QLineEdit *nickname = page.identityEditor()->nicknameField();
        nickname->setFocus();
        nickname->selectAll();
        QTest::keyClicks(nickname, QStringLiteral("Lin X"));
        QTest::mouseClick(page.identityEditor()->emailRow(), Qt::LeftButton);
        QTRY_VERIFY(page.panel());
        auto *sheet = page.panel()->findChild<MacFormSheet *>();
        QVERIFY(sheet);

        model.pickLanguage(QStringLiteral("English"));
        QCOMPARE(page.settingsRow(QStringLiteral("profileAbout"))->titleText(),
                 QStringLiteral("About"));
        QTRY_COMPARE(sheet->findChild<QLabel *>()->text(), QStringLiteral("Change email"));
        QCOMPARE(nickname->text(), QStringLiteral("Lin X"));
        QVERIFY(waitUntilSettled(&page));
        saveScreenshot(&page, QStringLiteral("profile-english"));
        // Leaving the field saves the name it holds.
        model.closePanel(ProfileOverlays::Panel::Email);
        page.setFocus();
        nickname->clearFocus();
        QTRY_COMPARE(store().account()->name, QStringLiteral("Lin X"));
        QTRY_COMPARE(m_fixture->requestCount("PATCH", "/app/me"), 1);
        QTRY_VERIFY(service().roundTrip());
    }
};

QTEST_MAIN(tst_ProfilePage)
#include "tst_ProfilePage.moc"
