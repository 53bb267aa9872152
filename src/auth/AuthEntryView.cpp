/*
 * Builds the sign-in page once, then redraws it from the state of the AuthEntry it owns. Clicks
 * call the entry's methods, and its changed signal runs render(), which sets the layout rules, the
 * fades, the current step and the policy panel. A change of the method also runs
 * animateProgress(), which lets the next render() animate. The lift is a path of its own:
 * applyLift() takes the scroll area out of the layout and placeLiftingPage() positions it by hand.
 * The typing loop runs detached and is held only by its cancel source.
 */
#include "AuthEntryView.h"

#include "AuthInputRules.h"
#include "AuthOverlayPanel.h"
#include "AuthPrimaryButton.h"
#include "AwaitingApprovalView.h"
#include "DetachedTask.h"
#include "EmailFormView.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitAccessibility.h"
#include "KitText.h"
#include "LoginChoices.h"
#include "LoginFloatingIcons.h"
#include "LoginFormEntrance.h"
#include "LoginTypewriter.h"
#include "LoginTypingLoop.h"
#include "LoginTypingProgress.h"
#include "MacOnlinePolicySheetView.h"
#include "Motion.h"
#include "OpacityFade.h"
#include "OrganisationStepView.h"
#include "Palette.h"
#include "PhoneAuthFormView.h"
#include "PlainLabel.h"
#include "PlainTextButton.h"
#include "Scheduler.h"
#include "ShapePaths.h"
#include "SignInPage.h"
#include "StillFadeEffect.h"
#include "SurfaceWidget.h"
#include "Wordmark.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

namespace {

// The sign-in slide: a timing curve with control points (0.2, 0) and (0, 1).
QEasingCurve slideCurve()
{
    return Motion::slideEasing();
}

// Under reduced motion every animation of the entry is this short ease-out.
Motion::Curve reducedEaseOut()
{
    return Motion::reducedEaseOut();
}

// The curve a change of the method runs with.
Motion::Curve methodCurve()
{
    // The 320 ms equal the duration in animateProgress(), so the fades run as long as the slide of
    // the layout.
    return Motion::reduceMotion() ? reducedEaseOut() : Motion::Curve {320, slideCurve()};
}

// The welcome title fades in or out when the choices come or go, a little after them.
constexpr int titleFadeMs = 280;
constexpr int titleFadeDelayMs = 80;

// A rounded white card holding a column (the phone-binding card).
class BindingCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ShapePaths::continuousRoundedRect(QRectF(rect()), 24),
                         Palette::surfaceWhite());
    }
};

} // namespace

AuthEntryView::AuthEntryView(AuthEntry *entry, QWidget *parent)
    : QWidget(parent)
    , m_entry(entry)
    , m_legalPages(entry->legalPages())
    , m_progressAnimation(new QVariantAnimation(this))
    , m_liftAnimation(new QVariantAnimation(this))
{
    // As a child, the entry is deleted by the base destructor, after the body of ~AuthEntryView()
    // has made its last call to it.
    m_entry->setParent(this);
    setObjectName(QStringLiteral("authEntry"));
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));

    m_page = new SignInPage;
    m_icons = new LoginFloatingIcons;
    m_wordmark = new Wordmark;
    // Read as a heading: the trait comes before the text, whose change first makes the title
    // known to assistive technology.
    m_title = new PlainLabel(QString(), 28, QFont::DemiBold, Palette::inkColor());
    KitAccessibility::setHeading(m_title);
    m_title->setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "欢迎使用！")));
    m_title->setObjectName(QStringLiteral("welcomeTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_titleFade = new OpacityFade(m_title);
    m_typing = new LoginTypingProgress(this);
    m_typewriter = new LoginTypewriter(m_typing);
    m_typewriter->setPhrases(phrases());
    m_choices = new LoginChoices;
    m_choicesFade = new OpacityFade(m_choices);
    m_page->setChildren({m_icons, m_wordmark, m_title, m_typewriter, nullptr, m_choices});
    // This call turns the page's background fill on, so the reset below has to come after it.
    m_scroll->setWidget(m_page);
    // The gate's wash lies under the page. A scroll area makes the widget it holds fill its
    // background, and Qt paints nothing under an opaque widget, even one inside a fading parent:
    // the lift would fade the page to the window's empty backing (black) instead of to the wash.
    m_page->setAutoFillBackground(false);
    // The page leaves as it stands when the lift starts: one picture of it, not a render of the
    // whole page (its floating icons included) for each frame. Its size is held while it lifts
    // (applyLift), so that the window's change of size beside the lift does not picture it anew.
    m_liftOpacity = new StillFadeEffect(m_scroll);
    m_liftOpacity->setOpacity(1);
    // Switched off, the effect leaves the page to paint itself directly; the lift animation
    // switches it on.
    m_liftOpacity->setEnabled(false);
    m_scroll->setGraphicsEffect(m_liftOpacity);

    m_footer = new QWidget;
    m_footer->setObjectName(QStringLiteral("legalFooter"));
    auto *footerLayout = new QHBoxLayout(m_footer);
    footerLayout->setContentsMargins(0, 12, 0, 12);
    footerLayout->setSpacing(0);
    const QColor grey = Palette::withOpacity(Palette::inkColor(), 0.55);
    const QColor blue(0, 122, 255);
    auto *see
        = new PlainLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "查看")), 11, QFont::Medium, grey);
    see->setContentsMargins(0, 0, 6, 0);
    auto *terms = new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "《用户协议》")));
    terms->setObjectName(QStringLiteral("footerTerms"));
    auto *privacy = new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "《隐私政策》")));
    privacy->setObjectName(QStringLiteral("footerPrivacy"));
    for (PlainTextButton *link : {terms, privacy}) {
        link->setTextFont(KelvraFonts::system(11, QFont::Medium));
        link->setTextColor(blue);
        link->setCursor(Qt::PointingHandCursor);
    }
    footerLayout->addStretch(1);
    footerLayout->addWidget(see);
    footerLayout->addWidget(terms);
    footerLayout->addWidget(new PlainLabel(QStringLiteral(" "), 11, QFont::Medium, grey));
    footerLayout->addWidget(privacy);
    footerLayout->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The page must stay item 0 of this layout: applyLift() swaps it there for a stretch and back.
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_footer);

    m_progressAnimation->setEasingCurve(slideCurve());
    connect(m_progressAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) {
                // Progress runs from 0 (choices showing) to 1 (choices gone). Each frame only lays
                // the page out again; a full render() is not needed for it.
                m_progress = value.toDouble();
                m_page->layoutRules().progress = m_progress;
                m_page->relayout();
            });
    m_liftAnimation->setEasingCurve(slideCurve());
    connect(m_liftAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // t runs from 0 to 1: at 0.5 the page is half transparent and has risen 18 of its 36
        // pixels. At 0 the effect is still off.
        const double t = v.toDouble();
        m_liftOpacity->setEnabled(t > 0);
        m_liftOpacity->setOpacity(1 - t);
        m_liftRise = qRound(36 * t);
        placeLiftingPage();
    });

    connect(m_choices, &LoginChoices::phoneChosen, m_entry,
            [this] { m_entry->chooseMethod(AuthEntry::Method::Phone); });
    connect(m_choices, &LoginChoices::emailChosen, m_entry,
            [this] { m_entry->chooseMethod(AuthEntry::Method::Email); });
    connect(terms, &QAbstractButton::clicked, m_entry,
            [this] { m_entry->setLoginPolicy(MacLegalPolicy::Terms); });
    connect(privacy, &QAbstractButton::clicked, m_entry,
            [this] { m_entry->setLoginPolicy(MacLegalPolicy::Privacy); });
    connect(m_entry, &AuthEntry::changed, this, &AuthEntryView::render);
    connect(m_entry, &AuthEntry::liftedChanged, this, &AuthEntryView::applyLift);
    connect(m_entry, &AuthEntry::methodChanged, this, &AuthEntryView::animateProgress);
    // The filter sits on the application and eventFilter() compares with the current window() each
    // time, so it keeps working when the view moves to another window or the native window is
    // created later.
    if (qApp)
        qApp->installEventFilter(this);

    // The first layout begins at its end state, so opening the page shows no slide.
    m_progress = m_entry->choicesShowing() ? 0 : 1;
    m_page->layoutRules().progress = m_progress;
    render();
}

AuthEntryView::~AuthEntryView()
{
    // The detached loop was given m_typing, a child of this view, so it is told to stop before the
    // children are deleted.
    if (m_typingCancel)
        m_typingCancel->cancel();
    // The pointer is a QPointer, so a panel that is already gone reads as null here and is not
    // deleted twice.
    if (m_policyPanel)
        delete m_policyPanel;
    m_entry->disappear();
}

QStringList AuthEntryView::phrases()
{
    // Only the source keys are static. The look-up runs on each call, so a call after a language
    // change returns the new texts.
    static const char *const keys[] = {
        QT_TRANSLATE_NOOP("Kelvra", "短视频管理工具"),
        QT_TRANSLATE_NOOP("Kelvra", "多账号运营，进度一眼看清"),
        QT_TRANSLATE_NOOP("Kelvra", "谁在做、做到哪，一眼看清"),
        QT_TRANSLATE_NOOP("Kelvra", "选题到发布，进度看得见"),
        QT_TRANSLATE_NOOP("Kelvra", "多个账号，一个工作台"),
        QT_TRANSLATE_NOOP("Kelvra", "每条内容卡在哪，一眼看清"),
        QT_TRANSLATE_NOOP("Kelvra", "派单、审核、发布，全程可追踪"),
    };
    QStringList list;
    for (const char *key : keys)
        list << kitText(key);
    return list;
}

// Brings the whole page to the entry's present state. It runs on each change and each show, so it
// has to be repeatable: fades jump only if their state differs, and the step is kept while the
// entry stays on it.
void AuthEntryView::render()
{
    const AuthEntry &e = *m_entry;
    const bool choices = e.choicesShowing();
    LoginLayout &rules = m_page->layoutRules();
    rules.formIsOpen = e.formIsOpen();
    rules.includesWelcome = e.includesWelcome();
    rules.reduceMotion = Motion::reduceMotion();
    rules.viewport = m_scroll->viewport()->size();
    m_icons->setFormIsOpen(e.formIsOpen());
    // Only a change of the method animates; any other change of the flow shows its end state.
    const bool animated = m_rendered && m_methodChanging && isVisible();
    // The title needs a chosen method, so it is hidden while none is chosen. The phone step after
    // the email form hides it too, as that column brings a title of its own.
    const bool titleShown = e.method() && e.isSignInPhase() && !e.emailPhoneStep();
    // Comparing with the last state keeps the title still when the method changes but the choices
    // neither come nor go.
    if (animated && choices != m_choicesWereShowing) {
        if (Motion::reduceMotion())
            m_titleFade->fadeTo(titleShown, reducedEaseOut());
        else
            m_titleFade->fadeTo(titleShown, {titleFadeMs, QEasingCurve(QEasingCurve::OutQuad)},
                                titleFadeDelayMs);
    } else if (titleShown != m_titleFade->isShown() || !m_rendered) {
        m_titleFade->jumpTo(titleShown);
    }
    m_typewriter->setVisible(e.isSignInPhase() && !e.emailPhoneStep());
    if (animated)
        m_choicesFade->fadeTo(choices, methodCurve());
    else if (choices != m_choicesFade->isShown() || !m_rendered)
        m_choicesFade->jumpTo(choices);
    // Disabled at once, the choices take no click or key while they are still fading out.
    m_choices->setEnabled(choices);
    m_choicesWereShowing = choices;
    m_footer->setVisible(e.isSignInPhase());
    // A running animation owns m_progress, so the value is set here only when the state is
    // Stopped, which is 0. If the choices went without a change of the method, progress jumps from
    // 0 to 1 here.
    if (!m_progressAnimation->state() && m_progress != (choices ? 0 : 1)) {
        m_progress = choices ? 0 : 1;
        rules.progress = m_progress;
    }
    // Building the step again would throw away its fields and what was typed in them, so a change
    // within the same step leaves the widget alone.
    if (!m_stepBuilt || e.step() != m_shownStep)
        rebuildStep(animated);
    m_rendered = true;
    // One render() uses the flag up; a further change during the slide shows its end state at
    // once.
    m_methodChanging = false;
    m_page->relayout();
    refreshTypewriter();
    renderPolicy();
}

// Slides from wherever progress stands now. If the user goes back when it has reached 0.4, the new
// run goes from 0.4 to 0 with no jump to 1 first.
void AuthEntryView::animateProgress()
{
    const double target = m_entry->choicesShowing() ? 0 : 1;
    m_methodChanging = true;
    m_progressAnimation->stop();
    m_progressAnimation->setDuration(Motion::reduceMotion() ? 80 : 320);
    m_progressAnimation->setStartValue(m_progress);
    m_progressAnimation->setEndValue(target);
    m_progressAnimation->start();
}

// Puts a form and the button back to the choices into one column. The caller gets it without a
// parent and hands it on through buildStep().
QWidget *AuthEntryView::methodColumn(QWidget *form, int spacing)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(form);
    auto *back = new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "返回登录选项")));
    back->setObjectName(QStringLiteral("backToLoginChoices"));
    back->setTextFont(KelvraFonts::system(13, QFont::Medium));
    back->setTextColor(Palette::mutedInkColor());
    back->setLeadingSymbol(QStringLiteral("chevron.left"));
    back->setMinimumHeight(44);
    back->setCursor(Qt::PointingHandCursor);
    // No method means the choices again.
    connect(back, &QAbstractButton::clicked, m_entry,
            [this] { m_entry->chooseMethod(std::nullopt); });
    auto refresh
        = [this, back] { back->setEnabled(!m_entry->phoneFormBusy() && !m_entry->isBusy()); };
    // The button is the context of the connection, so the connection ends with the step. The
    // direct call below sets the first state, as no signal may come before the user sees the
    // button.
    connect(m_entry, &AuthEntry::changed, back, refresh);
    refresh();
    layout->addWidget(back, 0, Qt::AlignHCenter);
    LoginFormEntrance::apply(column, 12, 0.14);
    return column;
}

// Returns a new widget without a parent, which rebuildStep() gives to the page. Choices yields
// null, since those buttons belong to the page itself and are faded by render().
QWidget *AuthEntryView::buildStep(AuthEntry::Step step)
{
    switch (step) {
    case AuthEntry::Step::Choices:
        return nullptr;
    case AuthEntry::Step::PhoneBinding: {
        auto *card = new BindingCard;
        card->setObjectName(QStringLiteral("phoneBindingCard"));
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->setSpacing(20);
        auto *title = new PlainLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "绑定手机号")), 22,
                                     QFont::DemiBold, Palette::inkColor());
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
        PhoneAuthForm::Inputs inputs;
        inputs.binding = true;
        layout->addWidget(new PhoneAuthFormView(m_entry->makePhoneForm(inputs, nullptr)));
        auto *message = KelvraFeedback::failureLine(QStringLiteral("phoneBindingMessage"), nullptr);
        message->setAlignment(Qt::AlignCenter);
        layout->addWidget(message);
        auto *signOut = new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "退出登录")));
        signOut->setObjectName(QStringLiteral("phoneBindingSignOut"));
        signOut->setTextColor(Palette::inkColor());
        layout->addWidget(signOut, 0, Qt::AlignHCenter);
        connect(signOut, &QAbstractButton::clicked, m_entry, &AuthEntry::signOut);
        auto refresh = [this, message, signOut] {
            const std::optional<QString> text = m_entry->errorMessage();
            // An absent error clears the text and hides the line, so an old message does not
            // linger after a new try.
            message->setMessage(text.value_or(QString()));
            message->setVisible(text.has_value());
            signOut->setEnabled(!m_entry->isLoggingIn());
        };
        connect(m_entry, &AuthEntry::changed, card, refresh);
        refresh();
        return card;
    }
    case AuthEntry::Step::Barred:
        return new AwaitingApprovalView(m_entry);
    case AuthEntry::Step::Organisation:
        return new OrganisationStepView(m_entry);
    case AuthEntry::Step::EmailPhoneStep: {
        auto *column = new QWidget;
        column->setObjectName(QStringLiteral("emailPhoneStep"));
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(20);
        auto *title = new PlainLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "绑定手机号")), 28,
                                     QFont::DemiBold, Palette::inkColor());
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
        PhoneAuthForm::Inputs inputs;
        // The registration values are read once, as the step is built. The code loses its outer
        // spaces, but the password goes on exactly as typed, since spaces can be part of it.
        inputs.registrationEmail = AuthInputRules::normalizedEmail(m_entry->email());
        inputs.registrationCode = m_entry->code().trimmed();
        inputs.registrationPassword = m_entry->password();
        layout->addWidget(new PhoneAuthFormView(m_entry->makePhoneForm(inputs, nullptr)));
        auto *back = new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "返回填写邮箱")));
        back->setObjectName(QStringLiteral("backToEmail"));
        back->setTextColor(Palette::inkColor());
        connect(back, &QAbstractButton::clicked, m_entry, &AuthEntry::leaveEmailPhoneStep);
        layout->addWidget(back, 0, Qt::AlignHCenter);
        return column;
    }
    case AuthEntry::Step::PhoneMethod: {
        PhoneAuthForm::Inputs inputs;
        inputs.passwordAuth = true;
        auto *form = new PhoneAuthFormView(m_entry->makePhoneForm(inputs, nullptr));
        // The form's busy state goes to the entry, where the back button made by methodColumn()
        // reads it to block leaving in the middle of a request.
        connect(form->model(), &PhoneAuthForm::busyChanged, m_entry, &AuthEntry::setPhoneFormBusy);
        return methodColumn(form, 8);
    }
    case AuthEntry::Step::EmailMethod:
        return methodColumn(new EmailFormView(m_entry), 16);
    }
    // The switch has no default, so the compiler can warn when a new step is not handled; this
    // return covers a value outside the enum.
    return nullptr;
}

void AuthEntryView::rebuildStep(bool animated)
{
    m_stepBuilt = true;
    m_shownStep = m_entry->step();
    if (m_step) {
        // The picture has to be taken before the step is hidden, and a step with no size or not on
        // screen has nothing to show.
        if (animated && m_step->isVisible() && !m_step->size().isEmpty())
            fadeOutLeavingStep();
        m_step->hide();
        // Deletion waits for the event loop because the call may come from a widget inside the
        // step, such as the click on its back button.
        m_step->deleteLater();
    }
    m_step = buildStep(m_shownStep);
    // Only a step without a name gets the common one: the binding card stays "phoneBindingCard",
    // while a method column becomes "authStep".
    if (m_step)
        m_step->setObjectName(m_step->objectName().isEmpty() ? QStringLiteral("authStep")
                                                             : m_step->objectName());
    m_page->setForm(m_step);
}

void AuthEntryView::fadeOutLeavingStep()
{
    // The step that leaves is gone at once (its fields and models with it); a picture of it
    // stays where it was and fades out.
    delete m_leavingStep;
    auto *picture = new QLabel(m_page);
    picture->setObjectName(QStringLiteral("leavingStep"));
    // Clicks pass through the fading picture to the new step beneath it.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setPixmap(m_step->grab());
    picture->setGeometry(m_step->geometry());
    picture->show();
    m_leavingStep = picture;
    auto *fade = new OpacityFade(picture);
    // When the fade ends the picture deletes itself, and the QPointer m_leavingStep turns null
    // with it.
    connect(fade, &OpacityFade::finished, picture, &QObject::deleteLater);
    fade->fadeTo(false, methodCurve());
}

bool AuthEntryView::sceneActive() const
{
    // The native window is null until the top-level widget has been created, so it is checked
    // before isExposed().
    const QWidget *top = window();
    const QWindow *handle = top->windowHandle();
    return top->isActiveWindow() && !(top->windowState() & Qt::WindowMinimized) && handle
        && handle->isExposed();
}

void AuthEntryView::refreshTypewriter()
{
    // With assistive technology active the text stands still, as a line changing letter by letter
    // is hard to read out.
    const bool voiceOver = QAccessible::isActive();
    const bool animates = isVisible() && !voiceOver
        && m_entry->typewriterAnimates(sceneActive(), Motion::reduceMotion());
    m_typewriter->setAnimates(animates);
    // The loop is touched only when the answer changes, so frequent calls from render() and the
    // event filter do not restart the phrases.
    if (animates == m_typingRuns)
        return;
    m_typingRuns = animates;
    if (m_typingCancel)
        m_typingCancel->cancel();
    m_typingCancel.reset();
    if (animates) {
        // Each loop gets a source of its own, so cancelling an earlier loop cannot stop this one.
        m_typingCancel = std::make_unique<CancelSource>();
        runDetached(
            runTypingLoop(phrases(), m_typing, Scheduler::system(), m_typingCancel->token()),
            "AuthEntryView: runTypingLoop");
    }
}

void AuthEntryView::renderPolicy()
{
    const std::optional<MacLegalPolicy> policy = m_entry->loginPolicy();
    // A panel is made only when none is open; an open one stays through further renders.
    if (policy && !m_policyPanel) {
        auto *view = new MacOnlinePolicySheetView(*policy, m_legalPages);
        m_policyPanel = new AuthOverlayPanel(view, 640, this);
        m_policyPanel->setObjectName(QStringLiteral("loginPolicyPanel"));
        // Both ways to close only clear the policy in the entry; the panel itself is removed by a
        // later render().
        connect(view, &MacOnlinePolicySheetView::closeRequested, m_entry,
                [this] { m_entry->setLoginPolicy(std::nullopt); });
        connect(m_policyPanel, &AuthOverlayPanel::closeRequested, m_entry,
                [this] { m_entry->setLoginPolicy(std::nullopt); });
    } else if (!policy && m_policyPanel) {
        // The request to close can come from the panel itself, so it is hidden now and deleted
        // later. The pointer is cleared at once so that the next policy gets a new panel.
        m_policyPanel->hide();
        m_policyPanel->deleteLater();
        m_policyPanel = nullptr;
    }
}

// Starts the lift, or undoes it at once without an animation. A valid m_liftSize means that the
// page is out of the layout and a stretch holds its place.
void AuthEntryView::applyLift(bool lifted)
{
    m_liftAnimation->stop();
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (!lifted) {
        m_liftOpacity->setEnabled(false);
        m_liftOpacity->setOpacity(1);
        m_liftOpacity->retake();
        m_liftRise = 0;
        if (m_liftSize.isValid()) {
            m_liftSize = QSize();
            // takeAt() hands over the stretch, which has to be deleted here, and the page returns
            // to index 0 with its old stretch factor.
            delete column->takeAt(0);
            column->insertWidget(0, m_scroll, 1);
        }
        return;
    }
    // The lifting page keeps its size: the window's change to the main window's size runs
    // beside the lift, and a page laid out again for each frame of it would be pictured again
    // for each frame too. It stays in the middle of the room the window gives it.
    if (!m_liftSize.isValid()) {
        // A second lift without a return keeps the first size and does not insert a second
        // stretch.
        m_liftSize = m_scroll->size();
        // The footer keeps its place under the room the page leaves.
        column->removeWidget(m_scroll);
        column->insertStretch(0, 1);
    }
    m_liftRise = 0;
    m_liftOpacity->retake();
    m_liftAnimation->setDuration(Motion::reduceMotion() ? 80 : 320);
    m_liftAnimation->setStartValue(0.0);
    m_liftAnimation->setEndValue(1.0);
    m_liftAnimation->start();
}

void AuthEntryView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The typewriter restarts from the first phrase in the new language.
    m_typewriter->setPhrases(phrases());
    // With the flag cleared, refreshTypewriter() sees a difference if the text should animate: it
    // cancels the loop with the old phrases and starts one with the new.
    m_typingRuns = false;
    refreshTypewriter();
}

bool AuthEntryView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::WindowStateChange:
        // The filter sees the events of every object in the application, so those of other windows
        // are sorted out here.
        if (watched == window())
            refreshTypewriter();
        break;
    case QEvent::Expose:
        // Expose goes to the QWindow and not to the widget, hence the comparison with the handle.
        if (watched == window()->windowHandle())
            refreshTypewriter();
        break;
    default:
        break;
    }
    // The base returns false, so no event is held back from its receiver.
    return QWidget::eventFilter(watched, event);
}

void AuthEntryView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Visibility decides whether the typewriter may run, so the state is worked out again on each
    // show.
    render();
}

void AuthEntryView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    refreshTypewriter();
}

void AuthEntryView::placeLiftingPage()
{
    // Outside a lift the layout places the page, and a geometry set here would work against it.
    if (!m_liftSize.isValid())
        return;
    const int footer = m_footer->isVisible() ? m_footer->height() : 0;
    const QSize room(width(), height() - footer);
    // In a room of 1000 by 700 a page of 800 by 600 that has risen 18 lands at x 100, y 50 - 18 =
    // 32. If the window is smaller than the page, the offsets turn negative and the page is cut
    // evenly on both sides.
    m_scroll->setGeometry(QRect(QPoint((room.width() - m_liftSize.width()) / 2,
                                       (room.height() - m_liftSize.height()) / 2 - m_liftRise),
                                m_liftSize));
}

void AuthEntryView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLiftingPage();
    // Qt lets the layout handle a resize before this handler, so the viewport already has its new
    // size. During a lift it keeps the old one, and the page's layout with it.
    m_page->layoutRules().viewport = m_scroll->viewport()->size();
    m_page->relayout();
}
