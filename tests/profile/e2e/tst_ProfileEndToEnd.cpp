/*
 * Drives one signed-in main window through the profile page with synthetic clicks, keys and
 * input-method text, and checks both ends: the widgets on screen and the requests the local
 * service recorded. The one long test runs its steps on the same window, so each step has to leave
 * no panel open before the next click. Answers come in through the event loop, which is why checks
 * after a click mostly poll with the QTRY macros. The language switch comes last, because earlier
 * steps look for Chinese button text.
 */
#include "AccountLinkRow.h"
#include "AccountOperations.h"
#include "AccountRegistry.h"
#include "AppLanguage.h"
#include "AuthCodeRow.h"
#include "AuthPrimaryButton.h"
#include "AuthTextRow.h"
#include "Clock.h"
#include "EmailChangePanel.h"
#include "FaultReportForm.h"
#include "KelvraFeedback.h"
#include "MacFormActionButton.h"
#include "MacOverlayHost.h"
#include "MacSidebar.h"
#include "MacSidebarTabButton.h"
#include "MainWindowModel.h"
#include "Motion.h"
#include "PlainTextButton.h"
#include "ProfileAboutPane.h"
#include "ProfileIdentityEditor.h"
#include "ProfilePage.h"
#include "ProfilePageModel.h"
#include "ProfileSourceRow.h"
#include "SessionStore.h"
#include "SettledWindow.h"
#include "SheetCircleButton.h"
#include "ShellTestSupport.h"
#include "SignedInMainWindow.h"
#include "TodayView.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QtTest>

namespace {

void saveSettledScreenshot(QWidget *widget, const QString &name)
{
    // An unset or empty variable returns before the settling wait too, so later checks must do
    // their own waiting and not lean on this call.
    if (qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR"))
        return;
    waitUntilSettled(widget);
    saveScreenshot(widget, name);
}

// Searches from the newest request back, since one path can be hit more than once: the two e-mail
// codes go to the same path, first with "old", then with "new". With no match the object is empty,
// so a polling comparison sees an empty string and tries again.
QJsonObject lastBody(const LocalService &service, const QByteArray &method, const QString &path)
{
    const QList<RecordedRequest> requests = service.requests();
    // The signed index lets an empty list start at -1 and skip the loop.
    for (qsizetype i = requests.size() - 1; i >= 0; --i) {
        if (requests.at(i).method == method && requests.at(i).path == path)
            return QJsonDocument::fromJson(requests.at(i).body).object();
    }
    return {};
}

// Finds the button by its tab and not by its title, so the lookup works both before and after the
// language switch. Gives null when no button has that tab.
MacSidebarTabButton *sidebarButton(TodayView &view, AppTab tab)
{
    for (MacSidebarTabButton *button : view.findChild<MacSidebar *>()->buttons()) {
        if (button->item() == tab)
            return button;
    }
    return nullptr;
}

// Types as an input method commits: any script, as one edit.
void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    // sendEvent delivers the event before it returns, so the field has handled the text when the
    // next line of the test runs.
    QApplication::sendEvent(field, &event);
}

void typeLine(QLineEdit *field, const QString &text)
{
    field->setFocus();
    // The committed text replaces the selection. Without this, a prefilled field such as the
    // nickname would keep its old text beside the new.
    field->selectAll();
    typeInto(field, text);
}

} // namespace

class ProfileEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Motion::overrideReduceMotion(true); }

    void nicknameEmailFaultReportAndDocuments()
    {
        useOwnSettings("tst_ProfileEndToEnd");
        {
            // The inner scope ends this object before the window is built, and its destructor
            // writes the language out, so the window starts from the stored value.
            QSettings settings;
            storeAppLanguage(settings, AppLanguage::System);
        }
        const QString member = SampleOrganisation::superAdminId;
        SignedInMainWindow window;
        QVERIFY(window.start(member));
        LocalService &service = window.service;
        const std::unique_ptr<SessionStore> &store = window.store;
        TodayView &view = *window.view;
        // Drops the requests made by signing in, so the token check near the end looks at what
        // this test caused.
        service.clearRequests();
        // A QPointer turns null when its widget is destroyed. The language step at the end uses
        // that to see that this page has gone.
        QPointer<QWidget> homeBefore = view.currentPage();
        QVERIFY(homeBefore);

        QTest::mouseClick(sidebarButton(view, AppTab::Profile), Qt::LeftButton);
        auto *page = qobject_cast<ProfilePage *>(view.currentPage());
        QVERIFY(page);
        ProfileIdentityEditor *editor = page->identityEditor();
        QVERIFY(editor);
        QTRY_VERIFY(!editor->companyField()->text().isEmpty());
        saveSettledScreenshot(&view, QStringLiteral("e2e-profile-editor"));

        // Nickname: typed, then return.
        typeLine(editor->nicknameField(), QStringLiteral("  林晓 Lin "));
        QTest::keyClick(editor->nicknameField(), Qt::Key_Return);
        // The outer blanks must be gone from the request, while the one inside the name stays.
        QTRY_COMPARE(lastBody(service, "PATCH", "/app/me").value("personName").toString(),
                     QStringLiteral("林晓 Lin"));

        // E-mail change: the current address, then the new one.
        QTest::mouseClick(editor->emailRow(), Qt::LeftButton);
        // The null test has to come first: there is no panel until the click has been handled, and
        // the whole condition is evaluated again at each poll.
        QTRY_VERIFY(page->panel() && page->panel()->isVisible());
        auto *panel = page->panel()->findChild<EmailChangePanel *>();
        QVERIFY(panel);
        QTest::mouseClick(panel->codeRow()->sendButton(), Qt::LeftButton);
        QTRY_COMPARE(
            lastBody(service, "POST", "/app/auth/profile-email/code").value("purpose").toString(),
            QStringLiteral("old"));
        // The service has the request; the panel takes a step only once it has the answer too.
        QTRY_VERIFY(panel->codeRow()->sendButton()->text().endsWith(QStringLiteral("秒")));
        saveSettledScreenshot(&view, QStringLiteral("e2e-profile-email-old"));
        typeLine(panel->codeRow()->row()->lineEdit(), AccountRegistry::emailCode);
        QTest::mouseClick(panel->primaryButton(), Qt::LeftButton);
        QTRY_VERIFY(panel->newAddressRow()->isVisible());
        typeLine(panel->newAddressRow()->lineEdit(), QStringLiteral("Lin.New@Xinghe.example"));
        // A click on a disabled button does nothing, so the test waits until the new address has
        // enabled it.
        QTRY_VERIFY(panel->codeRow()->sendButton()->isEnabled());
        QTest::mouseClick(panel->codeRow()->sendButton(), Qt::LeftButton);
        // The request with "old" is still in the list under this path, so the poll runs until a
        // newer one says "new".
        QTRY_COMPARE(
            lastBody(service, "POST", "/app/auth/profile-email/code").value("purpose").toString(),
            QStringLiteral("new"));
        QTRY_VERIFY(panel->codeRow()->sendButton()->text().endsWith(QStringLiteral("秒")));
        typeLine(panel->codeRow()->row()->lineEdit(), AccountRegistry::emailCode);
        saveSettledScreenshot(&view, QStringLiteral("e2e-profile-email-new"));
        QTest::mouseClick(panel->primaryButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->panel());
        QTRY_COMPARE(store->account()->email, QStringLiteral("lin.new@xinghe.example"));
        QCOMPARE(editor->emailRow()->value(), QStringLiteral("lin.new@xinghe.example"));

        // About: the fault report.
        QTest::mouseClick(page->settingsRow(QStringLiteral("profileAbout")), Qt::LeftButton);
        auto *about = qobject_cast<ProfileAboutPane *>(page->pane());
        QVERIFY(about);
        QTest::mouseClick(about->row(QStringLiteral("aboutFaultReport")), Qt::LeftButton);
        QTRY_VERIFY(page->panel() && page->panel()->isVisible());
        auto *report = page->panel()->findChild<FaultReportForm *>();
        QVERIFY(report);
        QVERIFY(!report->sendButton()->isEnabled());
        typeInto(report->descriptionField(), QStringLiteral(" 导出卡住 "));
        typeLine(report->contactField(), QStringLiteral("lin@xinghe.example"));
        QTRY_VERIFY(report->sendButton()->isEnabled());
        saveSettledScreenshot(&view, QStringLiteral("e2e-profile-fault-report"));
        QTest::mouseClick(report->sendButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->panel());
        const QJsonObject sent = lastBody(service, "POST", "/app/fault-reports");
        QCOMPARE(sent.value("description").toString(), QStringLiteral("导出卡住"));
        // The expected value is fixed, so this check passes where the application reports Linux as
        // its platform.
        QCOMPARE(sent.value("platform").toString(), QStringLiteral("Linux"));
        QTRY_VERIFY(about->sentNote()->isVisible());
        saveSettledScreenshot(&view, QStringLiteral("e2e-profile-about"));

        // Every document row opens its sheet and closes again.
        for (AccountLinkRow *row : about->rows()) {
            // The same list holds other rows, such as the fault report's, which would open a form
            // and not a document sheet.
            if (!row->objectName().startsWith(QStringLiteral("aboutDocument-")))
                continue;
            QTest::mouseClick(row, Qt::LeftButton);
            QTRY_VERIFY(page->panel() && page->panel()->isVisible());
            if (row->objectName().endsWith(QStringLiteral("-terms")))
                saveSettledScreenshot(&view, QStringLiteral("e2e-profile-terms"));
            auto *close
                = page->panel()->findChild<SheetCircleButton *>(QStringLiteral("formSheetClose"));
            QVERIFY(close);
            QTest::mouseClick(close, Qt::LeftButton);
            // The sheet must be gone before the next row is clicked, or the visibility check of
            // the next pass could be met by the old sheet.
            QTRY_VERIFY(!page->panel());
        }

        // Every request carried the account's token.
        const QList<RecordedRequest> requests = service.requests();
        // An empty list would let the loop below pass without checking anything.
        QVERIFY(!requests.isEmpty());
        for (const RecordedRequest &request : requests) {
            if (request.path.startsWith(QStringLiteral("/app/")))
                QVERIFY2(request.headers.value("authorization").startsWith("Bearer "),
                         qPrintable(request.path));
        }

        // English redraws the sidebar and the rows at once.
        page->model()->pickLanguage(QStringLiteral("English"));
        QTRY_COMPARE(sidebarButton(view, AppTab::Profile)->title(), QStringLiteral("Me"));
        QCOMPARE(page->settingsRow(QStringLiteral("profileAbout"))->titleText(),
                 QStringLiteral("About"));
        // The windows get the language change on a later turn of the event loop: a page made
        // before the switch and not on screen goes then...
        QTRY_VERIFY(!homeBefore);
        saveSettledScreenshot(&view, QStringLiteral("e2e-profile-english"));
        // ...and is made again, in the new language, when shown.
        QTest::mouseClick(sidebarButton(view, AppTab::Home), Qt::LeftButton);
        QVERIFY(view.currentPage());
        saveSettledScreenshot(&view, QStringLiteral("e2e-home-english"));
        QSettings settings;
        // Puts the stored language back after the English pick. A failed check returns from the
        // test before this line, which is why the start of the test stores System as well.
        storeAppLanguage(settings, AppLanguage::System);
    }
};

// The macro creates the QApplication that the widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ProfileEndToEnd)
#include "tst_ProfileEndToEnd.moc"
