#include "AccountRegistry.h"
#include "AuthCodeRow.h"
#include "AuthEntry.h"
#include "AuthEntryView.h"
#include "AuthGate.h"
#include "AuthOverlayPanel.h"
#include "AuthPrimaryButton.h"
#include "AuthTextRow.h"
#include "AwaitingApprovalView.h"
#include "ColourDistance.h"
#include "EmailFormView.h"
#include "FieldShake.h"
#include "KelvraFeedback.h"
#include "LoginChoiceButton.h"
#include "LoginChoices.h"
#include "MacFormActionButton.h"
#include "MacRegistrationConsentSheet.h"
#include "Motion.h"
#include "OpacityFade.h"
#include "OrganisationStepView.h"
#include "PaintCounter.h"
#include "Palette.h"
#include "PhoneAuthFormView.h"
#include "PlainLabel.h"
#include "PlainSymbolButton.h"
#include "PlainTextButton.h"
#include "SettledWindow.h"
#include "SignInFixture.h"
#include "SignInOperations.h"

#include <QAccessible>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QtTest>

namespace {

const QString linEmail = QStringLiteral("lin@xinghe-studio.example");
const QString linPassword = QStringLiteral("local-pass-lin");
const QString linPhone = QStringLiteral("13800000001");

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Typed through the input method, as a person would enter any script.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(edit, &event);
}

// Records the captcha logger's entries while it lives: level and text of each.
class CaptchaLogRecorder
{
public:
    CaptchaLogRecorder()
    {
        s_entries.clear();
        m_previous = qInstallMessageHandler(record);
        s_previous = m_previous;
    }
    ~CaptchaLogRecorder() { qInstallMessageHandler(m_previous); }
    QStringList entries() const { return s_entries; }

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (QByteArray(context.category) == "com.kelvra.app.PhoneCaptcha")
            s_entries << (type == QtInfoMsg ? message : QStringLiteral("wrong level: ") + message);
        else if (s_previous)
            s_previous(type, context, message);
    }
    static inline QStringList s_entries;
    static inline QtMessageHandler s_previous = nullptr;
    QtMessageHandler m_previous = nullptr;
};

template<typename T> T *find(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

} // namespace

class TestSignInPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void choicesOpenTheForms();
    void methodChangeFadesTitleChoicesAndStep();
    void methodChangeUnderReducedMotionIsShort();
    void emailSignIn();
    void liftFadesThePageIntoTheGatesWash();
    void washFollowsTheGradientInEveryRow();
    void revealedEmailRowsRiseAndFadeIn();
    void revealedEmailRowsUnderReducedMotionAreShort();
    void emailRegistrationChecks();
    void emailRegistrationCompletes();
    void consentEscapeRefuses();
    void consentEndingClosesItsDocument();
    void storeMessagesShakeOrShow_data();
    void storeMessagesShakeOrShow();
    void messagesForHiddenRowsStayText();
    void phonePasswordSignIn();
    void phonePasswordLengthChecked();
    void captchaTokenRequestsCode();
    void captchaResultsDiscarded();
    void phoneNoteColourFollowsItsKind();
    void minimisingKeepsThePhoneForm();
    void organisationStep();
    void organisationFieldsFadeWithTheModeAndTheOffer();
    void organisationFieldsUnderReducedMotionAreShort();
    void barredScreenSignsOut();
    void phoneBindingCard();
    void privacyDocumentOverlay();
    void screenshots();

private:
    std::unique_ptr<SignInFixture> m_fixture;
    std::unique_ptr<AuthGate> m_gate;

    SessionStore &store() { return *m_fixture->store; }
    AuthEntryView *view() { return m_gate->entryView(); }
    AuthEntry *entry() { return view()->entry(); }
    // The gate in a window of its own; `translucent` as the main window's is.
    void openGate(bool translucent = false);
    void grab(const QString &name);
    // Types the address and asks for the next step; the fade of `row` that the answer starts is
    // paused at its start, whatever the machine's pace.
    bool revealCaught(EmailFormView *form, OpacityFade *fade, const QString &address,
                      bool consent = false);
    // The gate opened on the phone method: its form.
    PhoneAuthFormView *openPhoneForm();
    // Signs a new phone account in and shows its organisation step.
    OrganisationStepView *openOrganisationStep();
};

void TestSignInPages::initTestCase()
{
    Motion::overrideReduceMotion(true);
}

void TestSignInPages::init()
{
    m_fixture = std::make_unique<SignInFixture>();
}

void TestSignInPages::cleanup()
{
    Motion::overrideReduceMotion(true);
    m_gate.reset();
    m_fixture.reset();
}

void TestSignInPages::openGate(bool translucent)
{
    m_gate = std::make_unique<AuthGate>(new AuthEntry(&store()));
    m_gate->setAttribute(Qt::WA_TranslucentBackground, translucent);
    m_gate->resize(860, 680);
    m_gate->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_gate.get()));
}

void TestSignInPages::grab(const QString &name)
{
    const QString dir = qEnvironmentVariable("KELVRA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        m_gate->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void TestSignInPages::choicesOpenTheForms()
{
    openGate();
    QCOMPARE(view()->shownStep(), AuthEntry::Step::Choices);
    QVERIFY(view()->choices()->isVisible());
    QVERIFY(!view()->welcomeTitle()->isVisible());
    QVERIFY(view()->footer()->isVisible());

    QVERIFY(SignInFixture::click(view()->choices()->emailButton()));
    QCOMPARE(view()->shownStep(), AuthEntry::Step::EmailMethod);
    QTRY_VERIFY(!view()->choices()->isVisible());
    QVERIFY(view()->welcomeTitle()->isVisible());
    // The welcome title is read as a heading, by its text.
    QAccessibleInterface *title = QAccessible::queryAccessibleInterface(view()->welcomeTitle());
    QVERIFY(title);
    QCOMPARE(title->role(), QAccessible::Heading);
    QCOMPARE(title->text(QAccessible::Name), QStringLiteral("欢迎使用！"));

    auto *form = find<EmailFormView>(view(), "emailForm");
    QVERIFY(form);
    typeInto(form->emailRow()->lineEdit(), QString::fromUtf8("Lin 林@X.cn"));
    // Spaces and Chinese are dropped at once; capitals stay.
    QCOMPARE(form->emailRow()->lineEdit()->text(), QStringLiteral("Lin@X.cn"));

    auto *back = find<PlainTextButton>(view(), "backToLoginChoices");
    QVERIFY(back);
    // The back button leads with its chevron.
    QCOMPARE(back->leadingSymbol(), QStringLiteral("chevron.left"));
    QVERIFY(SignInFixture::click(back));
    QCOMPARE(view()->shownStep(), AuthEntry::Step::Choices);
    // Returning keeps the typed address.
    QVERIFY(SignInFixture::click(view()->choices()->emailButton()));
    form = find<EmailFormView>(view(), "emailForm");
    QCOMPARE(form->emailRow()->lineEdit()->text(), QStringLiteral("Lin@X.cn"));
}

// With motion on, choosing a method fades the method buttons out and, a moment later, the
// welcome title in; going back fades the form out where it was and the buttons back in.
void TestSignInPages::methodChangeFadesTitleChoicesAndStep()
{
    Motion::overrideReduceMotion(false);
    openGate();
    OpacityFade *title = view()->welcomeTitleFade();
    OpacityFade *choices = view()->choicesFade();
    QVERIFY(!view()->welcomeTitle()->isVisible());
    QCOMPARE(choices->opacity(), 1.0);

    QVERIFY(SignInFixture::click(view()->choices()->emailButton()));
    // The buttons take no more clicks while they fade; the title waits for its delay.
    QVERIFY(!view()->choices()->isEnabled());
    QVERIFY(view()->choices()->isVisible());
    QVERIFY(choices->isRunning() && title->isRunning());
    QCOMPARE(title->opacity(), 0.0);
    QTRY_VERIFY(choices->opacity() > 0.05 && choices->opacity() < 0.95);
    QTRY_VERIFY(title->opacity() > 0.05 && title->opacity() < 0.95);
    QVERIFY(view()->welcomeTitle()->isVisible());
    grab(QStringLiteral("sign-in-method-fading"));
    QTRY_VERIFY(!view()->choices()->isVisible());
    QTRY_VERIFY(!title->isRunning());
    QCOMPARE(title->opacity(), 1.0);
    QVERIFY(view()->welcomeTitle()->isVisible());
    QVERIFY(!view()->welcomeTitle()->graphicsEffect());

    QWidget *form = view()->stepWidget();
    QVERIFY(form);
    QTRY_VERIFY(!form->graphicsEffect());
    // The page's slide starts once the step is built, which on a loaded machine can be after
    // the title's fade has begun: the form stands where it stays once the slide is over.
    QTRY_COMPARE(view()->progress(), 1.0);
    const QRect formFrame = form->geometry();
    QVERIFY(SignInFixture::click(find<PlainTextButton>(view(), "backToLoginChoices")));
    QCOMPARE(view()->shownStep(), AuthEntry::Step::Choices);
    QPointer<QWidget> leaving = view()->leavingStep();
    QVERIFY(leaving && leaving->isVisible());
    QCOMPARE(leaving->geometry(), formFrame);
    QVERIFY(leaving->testAttribute(Qt::WA_TransparentForMouseEvents));
    auto *leavingFade = leaving->findChild<OpacityFade *>();
    QVERIFY(leavingFade);
    QTRY_VERIFY(leavingFade->opacity() > 0.05 && leavingFade->opacity() < 0.95);
    QVERIFY(view()->choices()->isVisible() && view()->choices()->isEnabled());
    QTRY_VERIFY(!leaving);
    QTRY_COMPARE(choices->opacity(), 1.0);
    QTRY_VERIFY(!view()->welcomeTitle()->isVisible());
    QVERIFY(!view()->choices()->graphicsEffect());
}

// Under reduced motion the same fades are a short ease-out with no delay.
void TestSignInPages::methodChangeUnderReducedMotionIsShort()
{
    openGate();
    OpacityFade *title = view()->welcomeTitleFade();
    QVERIFY(SignInFixture::click(view()->choices()->emailButton()));
    // With motion on the title alone takes 0.36 s from the click (its delay and its fade).
    QVERIFY2(title->lastFadeMs() > 0 && title->lastFadeMs() < 340,
             qPrintable(QString::number(title->lastFadeMs())));
    QTRY_VERIFY(title->opacity() > 0);
    QTRY_VERIFY(!view()->choices()->isVisible() && title->opacity() == 1.0);
    QVERIFY(view()->welcomeTitle()->isVisible());
}

void TestSignInPages::emailSignIn()
{
    openGate();
    entry()->chooseMethod(AuthEntry::Method::Email);
    auto *form = find<EmailFormView>(view(), "emailForm");
    QVERIFY(form);

    // An invalid address shakes its row and sends nothing.
    typeInto(form->emailRow()->lineEdit(), "lin@example");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QVERIFY(entry()->shakeToken(AuthField::Email) > 0);
    QVERIFY(m_fixture->service.requests().isEmpty());

    typeInto(form->emailRow()->lineEdit(), "LIN@xinghe-studio.example");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QTRY_VERIFY(entry()->revealed());
    QTRY_VERIFY(form->signInPasswordRow()->isVisible());
    const QList<RecordedRequest> lookups = m_fixture->requestsTo("/app/auth/email");
    QCOMPARE(lookups.size(), 1);
    QCOMPARE(SignInFixture::bodyOf(lookups.first()).value("email").toString(), linEmail);
    QVERIFY(!form->codeRow()->isVisible());

    // An empty password shakes; a wrong one is the store's message.
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QVERIFY(entry()->shakeToken(AuthField::Password) > 0);
    QVERIFY(m_fixture->requestsTo("/app/auth/login").isEmpty());

    typeInto(form->signInPasswordRow()->lineEdit(), linPassword);
    QTest::keyClick(form->signInPasswordRow()->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(store().isSignedIn());
    const QList<RecordedRequest> logins = m_fixture->requestsTo("/app/auth/login");
    QCOMPARE(logins.size(), 1);
    QVERIFY(!logins.first().headers.contains("authorization"));
    QCOMPARE(SignInFixture::bodyOf(logins.first()).value("password").toString(), linPassword);
    QTRY_VERIFY(entry()->isLifted());
}

// The page lifts away over the gate's wash, as one picture: halfway through the lift, with the
// window grown as the change to the main window's size grows it, a stretch of the page that
// holds nothing shows the wash as it did before, not the window's new and empty backing under
// the page.
void TestSignInPages::liftFadesThePageIntoTheGatesWash()
{
    Motion::overrideReduceMotion(false);
    openGate(true);
    const auto shown = [this] {
        QCoreApplication::processEvents();
        return m_gate->screen()->grabWindow(m_gate->winId()).toImage();
    };
    // A plain stretch between the welcome and the choices, the same colour around it.
    const auto plain = [this] { return QPoint(m_gate->width() / 2, m_gate->height() * 58 / 100); };
    const QImage atRest = shown();
    const QColor wash = atRest.pixelColor(plain());
    QCOMPARE(atRest.pixelColor(plain() + QPoint(24, 0)), wash);
    QVERIFY(qGray(wash.rgb()) > 200 && wash.alpha() == 255);

    // The lift is caught as it starts (the view starts it on the same notice, connected
    // first): a slow machine may otherwise finish its 0.32 s between two polls.
    QVariantAnimation *lift = nullptr;
    const QMetaObject::Connection catches
        = connect(entry(), &AuthEntry::liftedChanged, this, [&](bool lifted) {
              if (!lifted || lift)
                  return;
              for (QVariantAnimation *animation : view()->findChildren<QVariantAnimation *>()) {
                  if (animation->duration() == 320
                      && animation->state() == QAbstractAnimation::Running)
                      lift = animation;
              }
              if (lift)
                  lift->pause();
          });
    QVERIFY(m_fixture->signIn());
    QTRY_VERIFY(entry()->isLifted());
    disconnect(catches);
    QVERIFY(lift);
    lift->setCurrentTime(160);
    auto *page = view()->findChild<QScrollArea *>();
    QVERIFY(page);
    const QSize pageSize = page->size();
    shown();
    // The page leaves as one picture: the window's growth neither lays it out again nor
    // paints it again, and it stays in the middle of the room.
    PaintCounter counter;
    counter.watchTree(page);
    m_gate->resize(m_gate->width() + 40, m_gate->height() + 40);
    const QColor halfway = shown().pixelColor(plain());
    QCOMPARE(page->size(), pageSize);
    QCOMPARE(page->geometry().center().x(), view()->rect().center().x());
    QCOMPARE(counter.count, 0);
    QVERIFY2(colourDistance(halfway.rgb(), wash.rgb()) <= 2 && halfway.alpha() == 255,
             qPrintable(QStringLiteral("%1 against %2")
                            .arg(halfway.name(QColor::HexArgb), wash.name(QColor::HexArgb))));
}

// The gate's wash, without what lies on it, against Qt's own vertical gradient of its two
// colours: every row between the rounded ends is one colour across, within a level of the
// gradient's, whether the whole gate is painted or a band that starts and ends inside runs of one colour.
void TestSignInPages::washFollowsTheGradientInEveryRow()
{
    openGate();
    const QSize size = m_gate->size();
    QImage gradient(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&gradient);
        QLinearGradient wash(0, 0, 0, size.height());
        wash.setColorAt(0, QColor(0xF7, 0xF6, 0xF3));
        wash.setColorAt(1, QColor(0xEE, 0xEE, 0xEC));
        painter.fillRect(gradient.rect(), wash);
    }
    const auto drawn = [this, size](const QRegion &part) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        // The part is drawn where it lies in the gate.
        m_gate->render(&image, part.boundingRect().topLeft(), part, QWidget::DrawWindowBackground);
        return image;
    };
    const QImage whole = drawn(QRegion());
    const QRect band(0, size.height() / 3 + 1, size.width(), size.height() / 5);
    const QImage part = drawn(QRegion(band));
    const int ends = 40;
    for (int y = ends; y < size.height() - ends; ++y) {
        const QRgb row = whole.pixel(size.width() / 2, y);
        const QRgb expected = gradient.pixel(size.width() / 2, y);
        QVERIFY2(colourDistance(row, expected) <= 1 && qAlpha(row) == 255,
                 qPrintable(QStringLiteral("row %1: %2 against %3")
                                .arg(y)
                                .arg(QColor(row).name(), QColor(expected).name())));
        for (const int x : {0, 1, size.width() / 3, size.width() - 2, size.width() - 1})
            QCOMPARE(whole.pixel(x, y), row);
        if (band.contains(band.left(), y)) {
            QCOMPARE(part.pixel(0, y), row);
            QCOMPARE(part.pixel(size.width() - 1, y), row);
        } else {
            QCOMPARE(part.pixel(size.width() / 2, y), qRgb(0, 0, 0));
        }
    }
}

bool TestSignInPages::revealCaught(EmailFormView *form, OpacityFade *fade, const QString &address,
                                   bool consent)
{
    bool caught = false;
    const QMetaObject::Connection catcher = connect(entry(), &AuthEntry::changed, this, [&] {
        if (!caught && fade->isRunning()) {
            fade->run()->pause();
            caught = true;
        }
    });
    typeInto(form->emailRow()->lineEdit(), address);
    const bool clicked = SignInFixture::click(form->primaryButton());
    const bool agreed = !consent || m_fixture->answerConsent(true);
    const bool revealed = QTest::qWaitFor([&] { return entry()->revealed(); });
    disconnect(catcher);
    return clicked && agreed && revealed && caught;
}

// With motion on, the rows the lookup reveals come up from 10 points below while they fade in,
// along the sign-in's slide of 0.28 s; editing the address hides them at once.
void TestSignInPages::revealedEmailRowsRiseAndFadeIn()
{
    Motion::overrideReduceMotion(false);
    openGate();
    entry()->chooseMethod(AuthEntry::Method::Email);
    auto *form = find<EmailFormView>(view(), "emailForm");
    QVERIFY(form);
    QTRY_VERIFY(form->isVisible());
    // The method change settles first.
    QTRY_VERIFY(!view()->choices()->isVisible());
    QTRY_VERIFY(view()->stepWidget() && !view()->stepWidget()->graphicsEffect());
    OpacityFade *fade = form->signInPasswordFade();
    QWidget *row = fade->parent() ? static_cast<QWidget *>(fade->parent()) : nullptr;
    QVERIFY(row && !row->isVisible());

    QVERIFY(revealCaught(form, fade, QStringLiteral("LIN@xinghe-studio.example")));
    QCOMPARE(fade->lastFadeMs(), 280);
    QVERIFY(row->isVisible() && row->graphicsEffect());
    QCOMPARE(fade->opacity(), 0.0);
    QCOMPARE(fade->offset(), EmailFormView::revealRise);
    // Half-way along the slide: part faded in, part risen.
    fade->run()->setCurrentTime(140);
    QVERIFY2(fade->opacity() > 0.3 && fade->opacity() < 0.99,
             qPrintable(QString::number(fade->opacity())));
    QVERIFY(fade->offset() > 0.05 && fade->offset() < 7);
    QVERIFY(form->signInPasswordRow()->isVisible());
    // Laid out (the fade stands still meanwhile) before the picture is taken.
    QCoreApplication::processEvents();
    grab(QStringLiteral("email-row-rising"));
    fade->run()->resume();
    QTRY_VERIFY(!fade->isRunning());
    QCOMPARE(fade->opacity(), 1.0);
    QCOMPARE(fade->offset(), 0.0);
    QVERIFY(!row->graphicsEffect());
    QVERIFY(form->signInPasswordRow()->isVisible());
    QVERIFY(!form->codeRow()->isVisible());
    QVERIFY(!form->codeFade()->isRunning());

    // Editing the address hides the rows at once: only the reveal animates.
    typeInto(form->emailRow()->lineEdit(), QStringLiteral("LIN@xinghe-studio.exampl"));
    QVERIFY(!entry()->revealed());
    QVERIFY(!fade->isRunning());
    QVERIFY(!form->signInPasswordRow()->isVisible());

    // A new address reveals the three registration rows together.
    QVERIFY(revealCaught(form, form->codeFade(), QStringLiteral("new-person@example.com"), true));
    QVERIFY(form->codeFade()->isRunning());
    QVERIFY(form->codeRow()->isVisible());
    form->codeFade()->run()->resume();
    QTRY_VERIFY(!form->codeFade()->isRunning());
    QVERIFY(form->newPasswordRow()->isVisible() && form->repeatRow()->isVisible());
    QVERIFY(!form->signInPasswordRow()->isVisible());
}

// Under reduced motion the reveal is an ease-out of 0.08 s.
void TestSignInPages::revealedEmailRowsUnderReducedMotionAreShort()
{
    openGate();
    entry()->chooseMethod(AuthEntry::Method::Email);
    auto *form = find<EmailFormView>(view(), "emailForm");
    QVERIFY(form);
    QTRY_VERIFY(form->isVisible());
    OpacityFade *fade = form->signInPasswordFade();
    QVERIFY(revealCaught(form, fade, QStringLiteral("LIN@xinghe-studio.example")));
    QCOMPARE(fade->lastFadeMs(), 80);
    fade->run()->resume();
    QTRY_VERIFY(!fade->isRunning());
    QCOMPARE(fade->opacity(), 1.0);
    QVERIFY(form->signInPasswordRow()->isVisible());
}

void TestSignInPages::emailRegistrationChecks()
{
    openGate();
    entry()->chooseMethod(AuthEntry::Method::Email);
    auto *form = find<EmailFormView>(view(), "emailForm");
    typeInto(form->emailRow()->lineEdit(), "new.person@example.com");
    QVERIFY(SignInFixture::click(form->primaryButton()));

    // An unknown address asks for consent in a panel over the page.
    QTRY_VERIFY(m_gate->findChild<AuthOverlayPanel *>("registrationConsentPanel"));
    auto *sheet = m_gate->findChild<MacRegistrationConsentSheet *>();
    QVERIFY(sheet);
    QVERIFY(!sheet->confirmButton()->isEnabled());
    grab("consent-sheet");
    // A stray click beside the panel neither refuses nor closes it.
    auto *consentPanel = m_gate->findChild<AuthOverlayPanel *>("registrationConsentPanel");
    QTest::mouseClick(consentPanel, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(!consentPanel->panelRect().contains(QPoint(8, 8)));
    QCoreApplication::processEvents();
    QCOMPARE(m_gate->findChild<AuthOverlayPanel *>("registrationConsentPanel"), consentPanel);
    QVERIFY(consentPanel->isVisible());
    QVERIFY(sheet->isVisible());
    QTest::mouseClick(sheet->checkBox(), Qt::LeftButton, {},
                      QPoint(4, sheet->checkBox()->height() / 2));
    QVERIFY(sheet->confirmButton()->isEnabled());
    QVERIFY(SignInFixture::click(sheet->confirmButton()));

    QTRY_VERIFY(form->codeRow()->isVisible());
    QVERIFY(form->newPasswordRow()->isVisible());
    QVERIFY(form->repeatRow()->isVisible());
    QTRY_VERIFY(!m_gate->findChild<AuthOverlayPanel *>("registrationConsentPanel"));
    // The send button becomes live once the rows have moved in.
    QTRY_VERIFY(form->codeRow()->sendButton()->isEnabled());
    QVERIFY(SignInFixture::click(form->codeRow()->sendButton()));
    QTRY_COMPARE(m_fixture->requestsTo("/app/auth/email-code").size(), 1);
    QTRY_COMPARE(form->codeRow()->sendButton()->text(), QString::fromUtf8("60秒"));
    QVERIFY(!form->codeRow()->sendButton()->isEnabled());

    const int before = m_fixture->service.requests().size();
    // Empty code first, even with bad passwords.
    typeInto(form->newPasswordRow()->lineEdit(), "12345");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QCOMPARE(entry()->shaken(), AuthFieldSet {AuthField::Code});

    typeInto(form->codeRow()->row()->lineEdit(), "135790");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QCOMPARE(entry()->shaken(), AuthFieldSet {AuthField::Password});

    typeInto(form->newPasswordRow()->lineEdit(), QString(129, 'a'));
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QCOMPARE(entry()->shaken(), AuthFieldSet {AuthField::Password});

    typeInto(form->newPasswordRow()->lineEdit(), "pass word1");
    QCOMPARE(form->newPasswordRow()->lineEdit()->text(), QStringLiteral("password1"));
    typeInto(form->repeatRow()->lineEdit(), "password2");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QCOMPARE(entry()->shaken(), (AuthFieldSet {AuthField::Password, AuthField::PasswordAgain}));
    // Nothing was sent by the checks.
    QCOMPARE(m_fixture->service.requests().size(), before);

    typeInto(form->repeatRow()->lineEdit(), "password1");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QTRY_COMPARE(view()->shownStep(), AuthEntry::Step::EmailPhoneStep);
    QVERIFY(!view()->welcomeTitle()->isVisible());
    auto *phoneForm = find<PhoneAuthFormView>(view(), "phoneAuthForm");
    QVERIFY(phoneForm);
    QCOMPARE(phoneForm->model()->mode(), PhoneAuthForm::Mode::Registration);
    QCOMPARE(phoneForm->model()->inputs().registrationEmail,
             QStringLiteral("new.person@example.com"));
    QCOMPARE(phoneForm->model()->inputs().registrationPassword, QStringLiteral("password1"));

    // Back to the e-mail form with everything filled in.
    QVERIFY(SignInFixture::click(find<PlainTextButton>(view(), "backToEmail")));
    QCOMPARE(view()->shownStep(), AuthEntry::Step::EmailMethod);
    form = find<EmailFormView>(view(), "emailForm");
    QCOMPARE(form->codeRow()->row()->lineEdit()->text(), QStringLiteral("135790"));
    QCOMPARE(form->repeatRow()->lineEdit()->text(), QStringLiteral("password1"));

    // Editing the address hides the rows and empties them.
    typeInto(form->emailRow()->lineEdit(), "other@example.com");
    QVERIFY(!entry()->revealed());
    QVERIFY(entry()->code().isEmpty());
    QVERIFY(entry()->password().isEmpty());
}

void TestSignInPages::emailRegistrationCompletes()
{
    openGate();
    entry()->chooseMethod(AuthEntry::Method::Email);
    auto *form = find<EmailFormView>(view(), "emailForm");
    typeInto(form->emailRow()->lineEdit(), "Ann.Lee@Example.com");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QTRY_VERIFY(m_gate->findChild<MacRegistrationConsentSheet *>());
    auto *sheet = m_gate->findChild<MacRegistrationConsentSheet *>();
    sheet->checkBox()->click();
    // The terms open over the consent sheet; closing them keeps the box ticked.
    QVERIFY(SignInFixture::click(sheet->findChild<PlainTextButton *>("consentTerms")));
    QVERIFY(sheet->policyPanel());
    QTRY_VERIFY(sheet->policyPanel()->findChild<QWidget *>("legalDocumentBody"));
    QTest::keyClick(sheet->policyPanel(), Qt::Key_Escape);
    QTRY_VERIFY(!sheet->policyPanel());
    QVERIFY(sheet->checkBox()->isChecked());
    QVERIFY(store().registrationConsent().target().has_value());
    QVERIFY(SignInFixture::click(sheet->confirmButton()));
    QTRY_VERIFY(form->codeRow()->isVisible());

    typeInto(form->codeRow()->row()->lineEdit(), " 135790 ");
    typeInto(form->newPasswordRow()->lineEdit(), "secret-1");
    typeInto(form->repeatRow()->lineEdit(), "secret-1");
    QTest::keyClick(form->repeatRow()->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(view()->shownStep(), AuthEntry::Step::EmailPhoneStep);

    auto *phone = find<PhoneAuthFormView>(view(), "phoneAuthForm");
    typeInto(phone->phoneRow()->lineEdit(), "13912345600");
    typeInto(phone->codeRow()->row()->lineEdit(), "246810");
    QVERIFY(SignInFixture::click(phone->primaryButton()));
    // Consent was given for this address: no second sheet; the account is created.
    QTRY_COMPARE(view()->shownStep(), AuthEntry::Step::Organisation);
    const QList<RecordedRequest> registered = m_fixture->requestsTo("/app/auth/register");
    QCOMPARE(registered.size(), 1);
    QVERIFY(!registered.first().headers.contains("authorization"));
    const QJsonObject body = SignInFixture::bodyOf(registered.first());
    QCOMPARE(body.value("email").toString(), "ann.lee@example.com");
    QCOMPARE(body.value("code").toString(), "135790");
    QCOMPARE(body.value("password").toString(), "secret-1");
    QCOMPARE(body.value("name").toString(), "ann.lee");
    QCOMPARE(body.value("username").toString(), QString());
    QCOMPARE(body.value("phone").toString(), "13912345600");
    QCOMPARE(body.value("phoneCode").toString(), "246810");
}

void TestSignInPages::consentEndingClosesItsDocument()
{
    openGate();
    entry()->chooseMethod(AuthEntry::Method::Email);
    auto *form = find<EmailFormView>(view(), "emailForm");
    typeInto(form->emailRow()->lineEdit(), "docs.open@example.com");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QTRY_VERIFY(m_gate->findChild<MacRegistrationConsentSheet *>());
    auto *sheet = m_gate->findChild<MacRegistrationConsentSheet *>();
    QVERIFY(SignInFixture::click(sheet->findChild<PlainTextButton *>("consentTerms")));
    const QPointer<AuthOverlayPanel> document = sheet->policyPanel();
    QVERIFY(document);
    // The request ends without an answer from the sheet (a sign-out, say): nothing stays open.
    store().registrationConsent().invalidate();
    QTRY_VERIFY(!m_gate->findChild<MacRegistrationConsentSheet *>());
    QTRY_VERIFY(!document);
}

void TestSignInPages::consentEscapeRefuses()
{
    openGate();
    entry()->chooseMethod(AuthEntry::Method::Email);
    auto *form = find<EmailFormView>(view(), "emailForm");
    typeInto(form->emailRow()->lineEdit(), "someone.new@example.com");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QTRY_VERIFY(m_gate->findChild<MacRegistrationConsentSheet *>());
    auto *sheet = m_gate->findChild<MacRegistrationConsentSheet *>();
    // Confirming without the box is refused with a message; the sheet stays.
    store().registrationConsent().confirm();
    QVERIFY(store().registrationConsent().target().has_value());
    QTRY_VERIFY(sheet->findChild<KelvraFeedback *>("consentMessage")->isVisible());
    QTest::keyClick(sheet->checkBox(), Qt::Key_Escape);
    QVERIFY(!store().registrationConsent().target().has_value());
    QTRY_VERIFY(!entry()->isLooking());
    // Refused: only the e-mail row, nothing more sent.
    QVERIFY(!entry()->revealed());
    QVERIFY(!form->codeRow()->isVisible());
}

void TestSignInPages::storeMessagesShakeOrShow_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<AuthFieldSet>("shaken");
    QTest::newRow("passwords differ")
        << QString::fromUtf8("两次输入不一样") << false
        << AuthFieldSet {AuthField::Password, AuthField::PasswordAgain};
    QTest::newRow("code sent") << QString::fromUtf8("验证码已发出") << true << AuthFieldSet {};
    QTest::newRow("code alone") << QString::fromUtf8("验证码不对") << false
                                << AuthFieldSet {AuthField::Code};
    QTest::newRow("sign-in failed")
        << QString::fromUtf8("登录失败，请重试") << true << AuthFieldSet {};
}

void TestSignInPages::storeMessagesShakeOrShow()
{
    QFETCH(QString, message);
    QFETCH(bool, shown);
    QFETCH(AuthFieldSet, shaken);
    openGate();
    entry()->chooseMethod(AuthEntry::Method::Email);
    auto *form = find<EmailFormView>(view(), "emailForm");
    entry()->revealFields(true, QString::fromUtf8(AuthEntry::registerMode));
    const int before = entry()->shakeID();
    store().setErrorMessage(message);
    QCOMPARE(form->messageLabel()->isVisible(), shown);
    if (shown) {
        QCOMPARE(form->messageLabel()->text(), message);
        QCOMPARE(entry()->shakeID(), before);
    } else {
        QVERIFY(!store().errorMessage());
        QCOMPARE(entry()->shaken(), shaken);
        QCOMPARE(entry()->shakeID(), before + 1);
    }
}

void TestSignInPages::messagesForHiddenRowsStayText()
{
    // The phone step of an e-mail registration shows no password row: a password message from
    // the service is said in the note, not shaken out of sight.
    PhoneAuthForm::Inputs inputs;
    inputs.registrationEmail = QStringLiteral("new@example.com");
    PhoneAuthForm registration(&store(), inputs);
    registration.showProblem(QString::fromUtf8("密码需6\u2013128位"));
    QCOMPARE(registration.note(), QString::fromUtf8("密码需6\u2013128位"));
    QVERIFY(registration.shaken().isEmpty());
    registration.showProblem(QString::fromUtf8("验证码错误"));
    QVERIFY(registration.note().isEmpty());
    QCOMPARE(registration.shaken(), AuthFieldSet {AuthField::Code});

    // In the password sign-in the row shows, so it shakes.
    PhoneAuthForm::Inputs passwordInputs;
    passwordInputs.passwordAuth = true;
    PhoneAuthForm signIn(&store(), passwordInputs);
    signIn.appear();
    signIn.setPhone(linPhone);
    QVERIFY(awaitOutcome(signIn.submitPassword(linPhone)).succeeded);
    QCOMPARE(signIn.passwordStep(), QStringLiteral("login"));
    signIn.showProblem(QString::fromUtf8("手机号或密码错误"));
    QVERIFY(signIn.note().isEmpty());
    QCOMPARE(signIn.shaken(), AuthFieldSet {AuthField::Password});

    // The entry keeps a message whose rows are not on screen.
    openGate();
    entry()->chooseMethod(AuthEntry::Method::Phone);
    store().setErrorMessage(QString::fromUtf8("两次密码不一样"));
    QCOMPARE(store().errorMessage(), std::optional<QString>(QString::fromUtf8("两次密码不一样")));
    entry()->chooseMethod(AuthEntry::Method::Email);
    store().setErrorMessage(QString::fromUtf8("密码错误"));
    QVERIFY(store().errorMessage());
    store().setErrorMessage(std::nullopt);
    entry()->revealFields(true, QString::fromUtf8(AuthEntry::signInMode));
    store().setErrorMessage(QString::fromUtf8("密码错误"));
    QVERIFY(!store().errorMessage());
    QCOMPARE(entry()->shaken(), AuthFieldSet {AuthField::Password});
    store().setErrorMessage(QString::fromUtf8("请填写姓名"));
    QCOMPARE(store().errorMessage(), std::optional<QString>(QString::fromUtf8("请填写姓名")));
}

void TestSignInPages::phonePasswordSignIn()
{
    openGate();
    QVERIFY(SignInFixture::click(view()->choices()->phoneButton()));
    auto *form = find<PhoneAuthFormView>(view(), "phoneAuthForm");
    QVERIFY(form);
    QVERIFY(!form->codeRow()->isVisible());
    QVERIFY(!form->passwordRow()->isVisible());

    typeInto(form->phoneRow()->lineEdit(), "12800000001");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QVERIFY(form->model()->shakeToken(AuthField::Phone) > 0);
    QVERIFY(m_fixture->service.requests().isEmpty());

    typeInto(form->phoneRow()->lineEdit(), "+86 138-0000-0001");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QTRY_VERIFY(form->passwordRow()->isVisible());
    QVERIFY(!form->repeatRow()->isVisible());
    QVERIFY(find<PlainTextButton>(form, "forgotPassword")->isVisible());
    QCOMPARE(SignInFixture::bodyOf(m_fixture->requestsTo("/app/auth/phone").first())
                 .value("phone")
                 .toString(),
             linPhone);

    // A wrong password shakes the password row instead of a note.
    typeInto(form->passwordRow()->lineEdit(), "wrong-pass");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QTRY_VERIFY(form->model()->shakeToken(AuthField::Password) > 0);
    QTRY_VERIFY(!form->model()->isBusy());
    QVERIFY(form->noteLabel()->isHidden());

    typeInto(form->passwordRow()->lineEdit(), linPassword);
    QTest::keyClick(form->passwordRow()->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(store().isSignedIn());
    const RecordedRequest login = m_fixture->requestsTo("/app/auth/phone/password").last();
    QVERIFY(!login.headers.contains("authorization"));
    QCOMPARE(SignInFixture::bodyOf(login).value("code").toString(), QString());
}

void TestSignInPages::phonePasswordLengthChecked()
{
    openGate();
    entry()->chooseMethod(AuthEntry::Method::Phone);
    auto *form = find<PhoneAuthFormView>(view(), "phoneAuthForm");
    typeInto(form->phoneRow()->lineEdit(), "13912345678");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    // A new number asks for consent before the password can be set.
    QVERIFY(m_fixture->answerConsent(true));
    QTRY_VERIFY(form->repeatRow()->isVisible());
    QVERIFY(form->codeRow()->isVisible());
    const int before = m_fixture->service.requests().size();

    typeInto(form->passwordRow()->lineEdit(), QString(129, 'x'));
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QCOMPARE(form->model()->shaken(), AuthFieldSet {AuthField::Password});
    typeInto(form->passwordRow()->lineEdit(), QString(128, 'x'));
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QCOMPARE(form->model()->shaken(), AuthFieldSet {AuthField::Code});
    typeInto(form->codeRow()->row()->lineEdit(), "246810");
    typeInto(form->repeatRow()->lineEdit(), QString(127, 'x'));
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QCOMPARE(form->model()->shaken(),
             (AuthFieldSet {AuthField::Password, AuthField::PasswordAgain}));
    QCOMPARE(m_fixture->service.requests().size(), before);

    // Editing the number returns to the first step.
    form->phoneRow()->focusField();
    QTest::keyClick(form->phoneRow()->lineEdit(), Qt::Key_Backspace);
    QVERIFY(!form->passwordRow()->isVisible());
    QVERIFY(form->model()->loginPassword().isEmpty());
}

void TestSignInPages::captchaTokenRequestsCode()
{
    CaptchaLogRecorder log;
    PhoneAuthForm form(&store(), {});
    form.appear();
    form.setPhone("13912345678");
    QCOMPARE(form.sendLabel(), QString::fromUtf8("发送"));
    QVERIFY(form.isSendEnabled());
    form.openCaptcha();
    QVERIFY(form.isCaptchaShown());
    const PhoneAuthForm::CaptchaTicket ticket = form.captchaTicket();
    QCOMPARE(ticket.number, QStringLiteral("13912345678"));
    // A second press finds the captcha open.
    const QUuid attempt = form.captchaAttempt();
    form.openCaptcha();
    QCOMPARE(form.captchaAttempt(), attempt);

    form.acceptCaptchaToken("token-1", ticket);
    QVERIFY(!form.isCaptchaShown());
    QTRY_COMPARE(form.note(), QString::fromUtf8("验证码已发送"));
    QVERIFY(!form.isBusy());
    const QList<RecordedRequest> sent = m_fixture->requestsTo("/app/auth/phone/code");
    QCOMPARE(sent.size(), 1);
    QVERIFY(!sent.first().headers.contains("authorization"));
    QCOMPARE(SignInFixture::bodyOf(sent.first()).value("captchaToken").toString(), "token-1");
    QCOMPARE(SignInFixture::bodyOf(sent.first()).value("phone").toString(), "13912345678");
    QCOMPARE(form.sendLabel(), QString::fromUtf8("60秒"));
    QVERIFY(!form.isSendEnabled());

    // The countdown reads whole seconds rounded up.
    const QDateTime now = m_fixture->clock.now();
    QCOMPARE(PhoneAuthForm::sendLabel(PhoneAuthForm::remainingSeconds(now.addMSecs(59200), now)),
             QString::fromUtf8("60秒"));
    QCOMPARE(PhoneAuthForm::sendLabel(PhoneAuthForm::remainingSeconds(now.addMSecs(400), now)),
             QString::fromUtf8("1秒"));
    QCOMPARE(PhoneAuthForm::sendLabel(PhoneAuthForm::remainingSeconds(now.addMSecs(-1), now)),
             QString::fromUtf8("发送"));

    // A failed request shows the service's text and no countdown.
    PhoneAuthForm other(&store(), {});
    other.appear();
    other.setPhone("13912345679");
    m_fixture->service.addFault({.path = "/app/auth/phone/code",
                                 .status = 429,
                                 .message = QString::fromUtf8("发送太频繁")});
    other.openCaptcha();
    other.acceptCaptchaToken("token-2", other.captchaTicket());
    QTRY_COMPARE(other.note(), QString::fromUtf8("发送太频繁"));
    QVERIFY(other.isSendEnabled());

    // The logger's fixed entries, at the default level, without the number or the token.
    const QStringList oneAttempt {"Challenge opened", "Challenge result accepted; closing dialog",
                                  "Requesting SMS code"};
    QCOMPARE(log.entries(),
             oneAttempt + QStringList {"SMS request succeeded"} + oneAttempt
                 + QStringList {"SMS request failed"});
    for (const QString &entry : log.entries())
        QVERIFY(!entry.contains("1391234567") && !entry.contains("token"));
}

void TestSignInPages::phoneNoteColourFollowsItsKind()
{
    auto *form = openPhoneForm();
    QVERIFY(form);
    PhoneAuthForm *model = form->model();
    model->setPhone("13912345678");

    // The confirmation that a code went out is not a problem: success colour.
    QCoro::Task<void> sent = model->requestSmsCode("token-1", "13912345678");
    QTRY_COMPARE(form->noteLabel()->text(), QString::fromUtf8("验证码已发送"));
    QVERIFY(model->noteIsSuccess());
    QCOMPARE(form->noteLabel()->palette().color(QPalette::WindowText), Palette::statusGreen());

    // A failure after it replaces the note and its colour.
    m_fixture->service.addFault({.path = "/app/auth/phone/code",
                                 .status = 429,
                                 .message = QString::fromUtf8("发送太频繁")});
    QCoro::Task<void> refused = model->requestSmsCode("token-2", "13912345678");
    QTRY_COMPARE(form->noteLabel()->text(), QString::fromUtf8("发送太频繁"));
    QVERIFY(!model->noteIsSuccess());
    QCOMPARE(form->noteLabel()->palette().color(QPalette::WindowText), Palette::dangerRed());
}

PhoneAuthFormView *TestSignInPages::openPhoneForm()
{
    openGate();
    entry()->chooseMethod(AuthEntry::Method::Phone);
    return find<PhoneAuthFormView>(view(), "phoneAuthForm");
}

// A minimised window is still the same page: the form stays active (a code that arrives
// meanwhile still starts its countdown), and only leaving the page ends it.
void TestSignInPages::minimisingKeepsThePhoneForm()
{
    auto *form = openPhoneForm();
    QVERIFY(form);
    PhoneAuthForm *model = form->model();
    QVERIFY(model->isActive());
    QWidget *window = form->window();
    window->setWindowState(Qt::WindowMinimized);
    QVERIFY(model->isActive());
    window->setWindowState(Qt::WindowNoState);
    QVERIFY(model->isActive());
    form->hide();
    QVERIFY(!model->isActive());
}

void TestSignInPages::captchaResultsDiscarded()
{
    CaptchaLogRecorder log;
    PhoneAuthForm form(&store(), {});
    form.appear();
    form.setPhone("13912345678");
    form.openCaptcha();
    const PhoneAuthForm::CaptchaTicket ticket = form.captchaTicket();

    // Another account signed in meanwhile: discarded, the sheet stays open.
    PhoneAuthForm::CaptchaTicket stale = ticket;
    stale.generation += 1;
    form.acceptCaptchaToken("t", stale);
    QVERIFY(form.isCaptchaShown());

    // Editing the number closes the sheet; a late token is discarded.
    form.setPhone("13912345670");
    QVERIFY(!form.isCaptchaShown());
    form.acceptCaptchaToken("t", ticket);

    // "关闭" closes without a note; the old attempt's token is then discarded.
    form.openCaptcha();
    const PhoneAuthForm::CaptchaTicket closed = form.captchaTicket();
    form.closeCaptcha();
    QVERIFY(form.note().isEmpty());
    form.acceptCaptchaToken("t", closed);

    // A captcha failure of the current attempt closes the sheet with its text.
    form.openCaptcha();
    form.captchaFailed(QString::fromUtf8("验证加载失败，请检查网络"), closed.attempt);
    QVERIFY(form.isCaptchaShown());
    form.captchaFailed(QString::fromUtf8("验证加载失败，请检查网络"), form.captchaAttempt());
    QVERIFY(!form.isCaptchaShown());
    QCOMPARE(form.note(), QString::fromUtf8("验证加载失败，请检查网络"));

    // An accepted token would have started the code request at once.
    QVERIFY(!form.isBusy());
    QVERIFY(m_fixture->requestsTo("/app/auth/phone/code").isEmpty());
    const QString opened = "Challenge opened";
    const QString discarded = "Discarded result for an inactive challenge";
    QCOMPARE(log.entries(), QStringList({opened, discarded, discarded, opened, discarded, opened}));
}

void TestSignInPages::organisationStep()
{
    // A new phone account needs an organisation.
    const auto signIn = [this]() -> QCoro::Task<void> {
        co_await store().signIn().loginWithPhoneCode("13912345678", "246810", false);
    };
    auto running = signIn();
    QVERIFY(m_fixture->answerConsent(true));
    QTRY_VERIFY(store().account() && store().account()->needsOrg);

    openGate();
    QCOMPARE(view()->shownStep(), AuthEntry::Step::Organisation);
    QVERIFY(!view()->footer()->isVisible());
    auto *step = find<OrganisationStepView>(view(), "organisationStep");
    QVERIFY(step);
    QTRY_VERIFY(!m_fixture->requestsTo("/app/auth/join-offers").isEmpty());
    m_fixture->service.clearRequests();

    // The person's name is checked first, then the join code.
    QVERIFY(SignInFixture::click(step->primaryButton()));
    QCOMPARE(entry()->shaken(), AuthFieldSet {AuthField::PersonName});
    typeInto(step->personRow()->lineEdit(), QString::fromUtf8("  小周 "));
    QVERIFY(SignInFixture::click(step->primaryButton()));
    QCOMPARE(entry()->shaken(), AuthFieldSet {AuthField::Invite});
    QVERIFY(m_fixture->service.requests().isEmpty());

    // The avatar picker refuses what is not a picture and keeps a real one small.
    QTemporaryDir dir;
    QFile junk(dir.filePath("junk.png"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not an image");
    junk.close();
    QImage big(1200, 800, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    QVERIFY(big.save(dir.filePath("big.png")));
    QString picked = junk.fileName();
    step->setFilePicker([&picked](QWidget *) { return picked; });
    step->pickAvatar();
    QVERIFY(entry()->avatarDataURL().isEmpty());
    QVERIFY(step->clearAvatarButton()->isHidden());
    picked = dir.filePath("big.png");
    step->pickAvatar();
    QVERIFY(entry()->avatarDataURL().startsWith("data:image/jpeg;base64,"));
    const QImage sent = QImage::fromData(
        QByteArray::fromBase64(entry()->avatarDataURL().mid(23).toLatin1()), "JPEG");
    // 1200 × 800 at 256 on the longer side: 170.67 rounds to 171.
    QCOMPARE(sent.size(), QSize(256, 171));
    QVERIFY(step->clearAvatarButton()->isVisible());
    grab("organisation-step");

    entry()->setOrgMode(QString::fromUtf8(AuthEntry::createMode));
    QVERIFY(step->orgNameRow()->isVisible());
    QVERIFY(!step->inviteRow()->isVisible());
    QVERIFY(SignInFixture::click(step->primaryButton()));
    QCOMPARE(entry()->shaken(), AuthFieldSet {AuthField::OrgName});
    typeInto(step->orgNameRow()->lineEdit(), QString::fromUtf8("新工作室"));
    QTest::keyClick(step->personRow()->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(store().isSignedIn());
    const QList<RecordedRequest> created = m_fixture->requestsTo("/app/auth/org");
    QCOMPARE(created.size(), 1);
    QVERIFY(created.first().headers.value("authorization").startsWith("Bearer "));
    const QJsonObject body = SignInFixture::bodyOf(created.first());
    QCOMPARE(body.value("orgName").toString(), QString::fromUtf8("新工作室"));
    QCOMPARE(body.value("personName").toString(), QString::fromUtf8("小周"));
    QVERIFY(body.value("avatarUrl").toString().startsWith("data:image/jpeg;base64,"));
    QTRY_VERIFY(entry()->isLifted());
}

OrganisationStepView *TestSignInPages::openOrganisationStep()
{
    const auto signIn = [this]() -> QCoro::Task<void> {
        co_await store().signIn().loginWithPhoneCode("13912345678", "246810", false);
    };
    auto running = signIn();
    if (!m_fixture->answerConsent(true))
        return nullptr;
    if (!QTest::qWaitFor([this] { return store().account() && store().account()->needsOrg; })
        || !QTest::qWaitFor([&running] { return running.isReady(); }))
        return nullptr;
    openGate();
    auto *step = find<OrganisationStepView>(view(), "organisationStep");
    if (!step || !QTest::qWaitFor([step] { return step->isVisible(); }))
        return nullptr;
    return step;
}

// With motion on, a change of the mode fades the organisation-name card in where the code card
// fades out (ease-in-out 0.16 s); choosing an offer fades the code card out along the offers'
// spring (0.4 s), cancelling it fades the card back in.
void TestSignInPages::organisationFieldsFadeWithTheModeAndTheOffer()
{
    OrganisationStepView *step = openOrganisationStep();
    QVERIFY(step);
    Motion::overrideReduceMotion(false);
    QVERIFY(step->inviteRow()->isVisible());
    QVERIFY(!step->orgNameRow()->isVisible());
    const QRect inviteFrame = step->inviteFade()->parent()
        ? static_cast<QWidget *>(step->inviteFade()->parent())->geometry()
        : QRect();

    entry()->setOrgMode(QString::fromUtf8(AuthEntry::createMode));
    OpacityFade *orgName = step->orgNameFade();
    QVERIFY(orgName->isRunning());
    orgName->run()->pause();
    QCOMPARE(orgName->lastFadeMs(), 160);
    QCOMPARE(OrganisationStepView::modeCurve().easing.type(), QEasingCurve::InOutQuad);
    QVERIFY(step->orgNameRow()->isVisible());
    QVERIFY(!step->inviteRow()->isVisible());
    // The code card leaves a picture of itself where it stood, fading out.
    auto *leaving = step->findChild<QWidget *>(QStringLiteral("leavingPicture"));
    QVERIFY(leaving && leaving->isVisible());
    QCOMPARE(leaving->geometry(), inviteFrame);
    QVERIFY(leaving->testAttribute(Qt::WA_TransparentForMouseEvents));
    auto *leavingFade = leaving->findChild<OpacityFade *>();
    QVERIFY(leavingFade && leavingFade->isRunning());
    leavingFade->run()->pause();
    orgName->run()->setCurrentTime(80);
    leavingFade->run()->setCurrentTime(80);
    QVERIFY2(orgName->opacity() > 0.2 && orgName->opacity() < 0.8,
             qPrintable(QString::number(orgName->opacity())));
    QVERIFY(leavingFade->opacity() > 0.2 && leavingFade->opacity() < 0.8);
    // Laid out (the fades stand still meanwhile) before the picture is taken.
    QCoreApplication::processEvents();
    grab(QStringLiteral("organisation-mode-crossfade"));
    QPointer<QWidget> picture = leaving;
    orgName->run()->resume();
    leavingFade->run()->resume();
    QTRY_VERIFY(!orgName->isRunning());
    QTRY_VERIFY(!picture);
    QCOMPARE(orgName->opacity(), 1.0);
    QVERIFY(!static_cast<QWidget *>(orgName->parent())->graphicsEffect());

    // Back to joining, then an offer chosen: the code card fades out along the spring.
    entry()->setOrgMode(QString::fromUtf8(AuthEntry::joinMode));
    QTRY_VERIFY(!step->inviteFade()->isRunning());
    QTRY_VERIFY(!step->findChild<QWidget *>(QStringLiteral("leavingPicture")));
    entry()->chooseOffer(QStringLiteral("org-offered"));
    QVERIFY(!step->inviteRow()->isVisible());
    leaving = step->findChild<QWidget *>(QStringLiteral("leavingPicture"));
    QVERIFY(leaving);
    leavingFade = leaving->findChild<OpacityFade *>();
    QVERIFY(leavingFade);
    QCOMPARE(leavingFade->lastFadeMs(), Motion::stateSpring().durationMs);
    entry()->cancelOffer();
    QVERIFY(step->inviteFade()->isRunning());
    QCOMPARE(step->inviteFade()->lastFadeMs(), Motion::stateSpring().durationMs);
    QTRY_VERIFY(!step->inviteFade()->isRunning());
    QVERIFY(step->inviteRow()->isVisible());
}

// Under reduced motion both changes are an ease-out of 0.08 s.
void TestSignInPages::organisationFieldsUnderReducedMotionAreShort()
{
    OrganisationStepView *step = openOrganisationStep();
    QVERIFY(step);
    entry()->setOrgMode(QString::fromUtf8(AuthEntry::createMode));
    QCOMPARE(step->orgNameFade()->lastFadeMs(), 80);
    QCOMPARE(OrganisationStepView::modeCurve().easing.type(), QEasingCurve::OutQuad);
    QTRY_VERIFY(!step->orgNameFade()->isRunning());
    QVERIFY(step->orgNameRow()->isVisible());
    entry()->setOrgMode(QString::fromUtf8(AuthEntry::joinMode));
    entry()->chooseOffer(QStringLiteral("org-offered"));
    entry()->cancelOffer();
    QCOMPARE(step->inviteFade()->lastFadeMs(), 80);
    QTRY_VERIFY(!step->inviteFade()->isRunning());
    QVERIFY(step->inviteRow()->isVisible());
}

void TestSignInPages::barredScreenSignsOut()
{
    // An account of the service outside any organisation, waiting for a studio's approval.
    AccountRegistry &accounts = m_fixture->service.state().accounts();
    AccountRegistry::Account waiting = accounts.registerOutsider(
        QString::fromUtf8("小等"), QStringLiteral("13900000009"),
        QStringLiteral("waiting@example.com"), QStringLiteral("pass-123456"));
    waiting.outsider.insert("awaitingAllow", true);
    accounts.put(waiting);
    m_fixture->service.state().addSession(QStringLiteral("token-waiting"), waiting.openId);
    QVERIFY(signInWithToken(store(), m_fixture->service, QStringLiteral("token-waiting"), false));
    QVERIFY(store().account()->awaitingAllow && store().account()->needsOrg);
    openGate();
    QCOMPARE(view()->shownStep(), AuthEntry::Step::Barred);
    auto *barred = find<AwaitingApprovalView>(view(), "awaitingApproval");
    QVERIFY(barred);
    store().setErrorMessage(QString::fromUtf8("这个部门还不能登录"));
    QVERIFY(barred->messageLabel()->isVisible());
    grab("awaiting-approval");
    QVERIFY(SignInFixture::click(barred->signOutButton()));
    QVERIFY(!store().account());
    QCOMPARE(view()->shownStep(), AuthEntry::Step::Choices);
}

void TestSignInPages::phoneBindingCard()
{
    // An account of the service without a phone number and without an organisation.
    m_fixture->service.state().accounts().registerOutsider(QString::fromUtf8("小新"), QString(),
                                                           QStringLiteral("nophone@example.com"),
                                                           QStringLiteral("pass-123456"));
    QVERIFY(awaitOutcome(store().signIn().loginWithPassword("nophone@example.com", "pass-123456"))
                .succeeded);
    QVERIFY(store().account() && store().account()->needsPhone && store().account()->needsOrg);
    openGate();
    // The binding comes before the organisation; no legal footer, no welcome title.
    QCOMPARE(view()->shownStep(), AuthEntry::Step::PhoneBinding);
    QVERIFY(!view()->footer()->isVisible());
    QVERIFY(!view()->welcomeTitle()->isVisible());
    auto *form = find<PhoneAuthFormView>(view(), "phoneAuthForm");
    QVERIFY(form);
    QCOMPARE(form->primaryButton()->title(), QString::fromUtf8("验证并绑定"));
    grab("phone-binding");
    m_fixture->service.clearRequests();

    typeInto(form->phoneRow()->lineEdit(), "13912340000");
    typeInto(form->codeRow()->row()->lineEdit(), "12345");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QCOMPARE(form->model()->shaken(), AuthFieldSet {AuthField::Code});
    QVERIFY(m_fixture->service.requests().isEmpty());

    // The service's "验证码错误" shakes the code row instead of a note.
    typeInto(form->codeRow()->row()->lineEdit(), "111111");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    QTRY_VERIFY(!form->model()->isBusy());
    QCOMPARE(form->model()->shaken(), AuthFieldSet {AuthField::Code});
    QVERIFY(form->model()->note().isEmpty());

    typeInto(form->codeRow()->row()->lineEdit(), "246810");
    QVERIFY(SignInFixture::click(form->primaryButton()));
    // Bound: the account still needs an organisation, so that step follows.
    QTRY_COMPARE(view()->shownStep(), AuthEntry::Step::Organisation);
    const RecordedRequest bind = m_fixture->requestsTo("/app/auth/phone/bind").last();
    QVERIFY(bind.headers.value("authorization").startsWith("Bearer "));
    QCOMPARE(SignInFixture::bodyOf(bind).value("phone").toString(), QStringLiteral("13912340000"));
}

void TestSignInPages::privacyDocumentOverlay()
{
    openGate();
    entry()->chooseMethod(AuthEntry::Method::Email);
    auto *form = find<EmailFormView>(view(), "emailForm");
    typeInto(form->emailRow()->lineEdit(), "kept@example.com");
    QVERIFY(SignInFixture::click(find<PlainTextButton>(view(), "footerPrivacy")));
    QVERIFY(view()->policyPanel());
    QVERIFY(view()->policyPanel()->panelRect().width() <= 640);
    QTRY_VERIFY(view()->policyPanel()->findChild<QWidget *>("legalDocumentBody"));
    grab("privacy-overlay");
    QTest::keyClick(view()->policyPanel(), Qt::Key_Escape);
    QVERIFY(!view()->policyPanel());
    QCOMPARE(form->emailRow()->lineEdit()->text(), QStringLiteral("kept@example.com"));
    QVERIFY(m_fixture->requestsTo("/legal/privacy").size() == 1);
}

void TestSignInPages::screenshots()
{
    if (qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR"))
        QSKIP("screenshots only when KELVRA_SCREENSHOT_DIR is set");
    openGate();
    grab("choices");
    entry()->chooseMethod(AuthEntry::Method::Phone);
    QVERIFY(waitUntilSettled(m_gate.get()));
    grab("phone-method");
    entry()->chooseMethod(AuthEntry::Method::Email);
    QVERIFY(waitUntilSettled(m_gate.get()));
    grab("email-method");
}

QTEST_MAIN(TestSignInPages)
#include "tst_SignInPages.moc"
