#include "../SignInFixture.h"

#include "AnswerWith.h"
#include "AuthCodeRow.h"
#include "AuthEntry.h"
#include "AuthEntryView.h"
#include "AuthGate.h"
#include "AuthOverlayPanel.h"
#include "AuthPrimaryButton.h"
#include "AuthTextRow.h"
#include "KelvraFeedback.h"
#include "LoginChoiceButton.h"
#include "LoginChoices.h"
#include "MacFormActionButton.h"
#include "MacRegistrationConsentSheet.h"
#include "Motion.h"
#include "OrganisationStepView.h"
#include "PhoneAuthFormView.h"
#include "PhoneCaptchaWeb.h"
#include "PlainLabel.h"
#include "PlainTextButton.h"
#include "RootModel.h"
#include "RootView.h"
#include "SignInSideView.h"
#include "TodayView.h"

#include "OverlayPanelSurface.h"
#include "ShapePaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainterPath>
#include <QProcess>
#include <QtTest>

namespace {

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(edit, &event);
}

// A captcha page that passes by itself once loaded, for the flow that does not click.
const QByteArray passingCaptchaPage
    = "<!DOCTYPE html><html><body><script>setTimeout(function () {"
      " location.href = '/app/auth/captcha/result#local-captcha-passed'; }, 200);"
      "</script></body></html>";

// Libraries of the web engine and of a GL driver mapped into this process.
QStringList webEngineMappings()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/self/maps unreadable")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QByteArray lower = line.toLower();
        if (lower.contains("webengine") || lower.contains("libllvm") || lower.contains("_dri.so")
            || lower.contains("mesa") || lower.contains("libgallium"))
            found << QString::fromLocal8Bit(line);
    }
    found.removeDuplicates();
    return found;
}

// With KELVRA_SCREENSHOT_DIR set, saves what the window shows there, for a person to look at.
void saveScreenshot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("KELVRA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        window->grab().save(dir + '/' + name + ".png");
}

} // namespace

// A new person registers by phone through the whole sign-in surface, the captcha page included.
class TestPhoneRegistration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Motion::overrideReduceMotion(true); }
    void registersWithConsentCaptchaAndOrganisation();
    void closedCaptchaEndsItsProgram();
    void captchaProgramThatCannotRunSaysSo_data();
    void captchaProgramThatCannotRunSaysSo();
};

void TestPhoneRegistration::registersWithConsentCaptchaAndOrganisation()
{
    SignInFixture fixture;
    // The window as the application makes it: the root switch over the store, at the sign-in
    // size, showing the sign-in flow on its sign-in side.
    RootModel root(fixture.store.get(), false, [] { return true; });
    RootView window(&root, fixture.clock, nullptr);
    window.resize(860, 680);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.shownSide(), RootModel::Side::SignIn);
    auto *side = qobject_cast<SignInSideView *>(window.content());
    QVERIFY(side);
    AuthGate &gate = *side->gate();
    AuthEntryView *view = gate.entryView();

    QVERIFY(SignInFixture::click(view->choices()->phoneButton()));
    auto *form = view->findChild<PhoneAuthFormView *>("phoneAuthForm");
    QVERIFY(form);
    typeInto(form->phoneRow()->lineEdit(), "139 1234 5678");
    QVERIFY(SignInFixture::click(form->primaryButton()));

    // Consent in its sheet.
    QTRY_VERIFY(window.findChild<MacRegistrationConsentSheet *>());
    auto *sheet = window.findChild<MacRegistrationConsentSheet *>();
    saveScreenshot(&window, "consent");
    sheet->checkBox()->click();
    QVERIFY(SignInFixture::click(sheet->confirmButton()));
    QTRY_VERIFY(form->repeatRow()->isVisible());
    QVERIFY(form->codeRow()->isVisible());

    // The captcha page, passed.
    answerWith(fixture.service, QStringLiteral("/app/auth/captcha"), 200, passingCaptchaPage);
    QVERIFY(form->codeRow()->sendButton()->isEnabled());
    const WId windowId = window.winId();
    QVERIFY(SignInFixture::click(form->codeRow()->sendButton()));
    QVERIFY2(form->model()->isCaptchaShown(),
             qPrintable(QStringLiteral("busy %1 logging %2 consent %3 phone %4 enabled %5")
                            .arg(form->model()->isBusy())
                            .arg(fixture.store->isLoggingIn())
                            .arg(fixture.store->registrationConsent().target().value_or("-"))
                            .arg(form->model()->phone())
                            .arg(form->codeRow()->sendButton()->isEnabled())));
    // The captcha program shows the page (which passes by itself) in its own window.
    QTRY_VERIFY(form->captchaWeb());
    QTRY_VERIFY(form->captchaWeb()->process()
                && form->captchaWeb()->process()->state() == QProcess::Running);
    // Showing the captcha leaves the window as it is (no new native window, no blink).
    QCOMPARE(window.winId(), windowId);
    saveScreenshot(&window, "captcha");
    QTRY_VERIFY_WITH_TIMEOUT(!form->captchaPanel(), 60000);
    QTRY_COMPARE(form->noteLabel()->text(), QString::fromUtf8("验证码已发送"));
    QTRY_COMPARE(form->codeRow()->sendButton()->text(), QString::fromUtf8("60秒"));

    // Code and a password: the account is created and needs an organisation.
    typeInto(form->codeRow()->row()->lineEdit(), "246810");
    typeInto(form->passwordRow()->lineEdit(), "new-pass-1");
    typeInto(form->repeatRow()->lineEdit(), "new-pass-1");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QTRY_VERIFY_WITH_TIMEOUT(view->shownStep() == AuthEntry::Step::Organisation, 15000);

    auto *step = view->findChild<OrganisationStepView *>("organisationStep");
    QVERIFY(step);
    view->entry()->setOrgMode(QString::fromUtf8(AuthEntry::createMode));
    typeInto(step->orgNameRow()->lineEdit(), QString::fromUtf8("星河新工作室"));
    typeInto(step->personRow()->lineEdit(), QString::fromUtf8("王小新"));
    saveScreenshot(&window, "organisation");
    QVERIFY(SignInFixture::click(step->primaryButton()));
    QTRY_VERIFY_WITH_TIMEOUT(fixture.store->isSignedIn(), 15000);

    // The main window replaces the sign-in side at the main size, on the new account's data.
    QTRY_COMPARE_WITH_TIMEOUT(window.shownSide(), RootModel::Side::Main, 15000);
    QVERIFY(window.todayView());
    QTRY_VERIFY(window.todayView()->isVisible());
    QTRY_VERIFY(window.width() >= 1280 && window.height() >= 840);
    QCOMPARE(window.minimumSize(), QSize(1280, 840));
    QVERIFY(fixture.store->account());
    QCOMPARE(fixture.store->account()->name, QString::fromUtf8("王小新"));
    QVERIFY(!fixture.store->account()->needsOrg);
    QTRY_VERIFY(!fixture.requestsTo("/app/tasks").isEmpty());
    saveScreenshot(&window, "after-registration");

    // The request log: each step once, in order, with a bearer token only once signed in.
    QStringList paths;
    for (const RecordedRequest &request : fixture.service.requests()) {
        if (request.path.startsWith("/app/auth/"))
            paths << QString::fromLatin1(request.method) + ' ' + request.path;
    }
    const QStringList expected {
        "POST /app/auth/phone",
        "GET /app/auth/captcha",
        "POST /app/auth/phone/code",
        "POST /app/auth/phone",
        "POST /app/auth/phone/password/set",
        "POST /app/auth/join-offers",
        "POST /app/auth/org",
    };
    QCOMPARE(paths, expected);
    // The captcha came and went without the web engine or a GL driver in this process.
    QCOMPARE(webEngineMappings(), QStringList());
    bool signedIn = false;
    for (const RecordedRequest &request : fixture.service.requests()) {
        const bool bearer = request.headers.contains("authorization");
        if (request.path == "/app/auth/join-offers")
            signedIn = true;
        if (request.path.startsWith("/app/auth/"))
            QCOMPARE(bearer, signedIn);
        else if (request.path.startsWith("/app/"))
            QVERIFY2(bearer && signedIn, request.path.toUtf8());
        if (request.path == "/app/auth/phone/code") {
            const QJsonObject body = SignInFixture::bodyOf(request);
            QCOMPARE(body.value("phone").toString(), "13912345678");
            QCOMPARE(body.value("captchaToken").toString(), "local-captcha-passed");
        }
        if (request.path == "/app/auth/phone/password/set") {
            const QJsonObject body = SignInFixture::bodyOf(request);
            QCOMPARE(body.value("phone").toString(), "13912345678");
            QCOMPARE(body.value("code").toString(), "246810");
            QCOMPARE(body.value("password").toString(), "new-pass-1");
        }
        if (request.path == "/app/auth/org") {
            const QJsonObject body = SignInFixture::bodyOf(request);
            QCOMPARE(body.value("orgName").toString(), QString::fromUtf8("星河新工作室"));
            QCOMPARE(body.value("personName").toString(), QString::fromUtf8("王小新"));
            QVERIFY(!body.contains("avatarUrl"));
        }
    }
}

void TestPhoneRegistration::closedCaptchaEndsItsProgram()
{
    SignInFixture fixture;
    PhoneAuthForm::Inputs inputs;
    inputs.binding = false;
    QWidget window;
    window.resize(600, 600);
    auto *form = new PhoneAuthFormView(new PhoneAuthForm(fixture.store.get(), inputs), &window);
    form->setGeometry(100, 100, 300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    typeInto(form->phoneRow()->lineEdit(), "13912345678");
    QVERIFY(SignInFixture::click(form->codeRow()->sendButton()));
    QTRY_VERIFY(form->captchaWeb());
    QPointer<QProcess> first = form->captchaWeb()->process();
    QVERIFY(first);
    QVERIFY(first->waitForStarted());
    const qint64 firstId = first->processId();
    // The local service's page waits for a click that never comes.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.requestsTo("/app/auth/captcha").isEmpty(), 60000);

    // The program's window covers the body, which keeps clear of the sheet's rounded corners.
    AuthOverlayPanel *panel = form->captchaPanel();
    const QRect body(form->captchaWeb()->mapTo(panel, QPoint(0, 0)), form->captchaWeb()->size());
    const QPainterPath outline = ShapePaths::continuousRoundedRect(
        QRectF(panel->panelRect()), OverlayPanelSurface::cornerRadius);
    for (const QPoint corner :
         {body.topLeft(), body.topRight(), body.bottomLeft(), body.bottomRight()})
        QVERIFY2(outline.contains(QPointF(corner)),
                 qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
    QVERIFY(body.width() > 300 && body.height() > 200);

    auto *close = panel->findChild<PlainTextButton *>("captchaClose");
    QVERIFY(close);
    QVERIFY(SignInFixture::click(close));
    QVERIFY(!form->model()->isCaptchaShown());
    QVERIFY(form->noteLabel()->isHidden());
    // The program ends by itself and no failure note follows.
    QTRY_VERIFY_WITH_TIMEOUT(!first, 10000);
    QVERIFY(form->noteLabel()->isHidden());

    // Send again: a new program, so a new off-the-record profile and a freshly loaded page.
    QVERIFY(SignInFixture::click(form->codeRow()->sendButton()));
    QTRY_VERIFY(form->captchaWeb() && form->captchaWeb()->process());
    QVERIFY(form->captchaWeb()->process()->waitForStarted());
    QVERIFY(form->captchaWeb()->process()->processId() != firstId);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.requestsTo("/app/auth/captcha").size(), 2, 60000);
}

// A captcha program that is missing or ends without a word is the program's fault, told as such,
// never as a network that did not load the page.
void TestPhoneRegistration::captchaProgramThatCannotRunSaysSo_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/kelvra-captcha");
    QTest::newRow("ends at once") << QStringLiteral("/bin/false");
}

void TestPhoneRegistration::captchaProgramThatCannotRunSaysSo()
{
    QFETCH(QString, program);
    const QString installed = PhoneCaptchaWeb::program();
    PhoneCaptchaWeb::setProgram(program);
    PhoneCaptchaWeb web(QUrl(QStringLiteral("http://127.0.0.1:9")));
    QSignalSpy failed(&web, &PhoneCaptchaWeb::failed);
    web.resize(320, 240);
    web.show();
    const bool reported = failed.wait(10000) || !failed.isEmpty();
    PhoneCaptchaWeb::setProgram(installed);
    QVERIFY(reported);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(),
             QStringLiteral("人机验证程序无法运行，请重新安装后再试"));
}

int main(int argc, char **argv)
{
    PhoneCaptchaWeb::setProgram(QStringLiteral(KELVRA_CAPTCHA_PROGRAM));
    QApplication app(argc, argv);
    TestPhoneRegistration test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PhoneRegistration.moc"
