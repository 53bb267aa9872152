/*
 * Keeps one full-size child view in step with the side the root model reports: main window,
 * restore wait or sign-in. The constructor and the model's `changed` signal both lead to render(),
 * which compares the new side with m_side, builds the matching view, retires the old one and then
 * refreshes the size limits and the window chrome. Going from sign-in to the main window passes
 * through reveal(), which fades a still of the old side away. m_content is the view in place;
 * m_leaving and m_veil are set for a reveal and turn null when their widgets die.
 */
#include "RootView.h"

#include "AuthGate.h"
#include "AuthOverlayPanel.h"
#include "LegalPages.h"
#include "MacWindowChrome.h"
#include "MainWindowModel.h"
#include "Motion.h"
#include "RegistrationConsentPresenter.h"
#include "RestoreWaitView.h"
#include "RevealVeil.h"
#include "SignInSideView.h"
#include "TodayView.h"
#include "WindowPlacement.h"
#include "WindowSystem.h"

#include <QEasingCurve>
#include <QPropertyAnimation>

// `model` must not be null, since it is read here at once; if it goes later, the guarded pointer
// lets render() return early. render() already runs here, so when the model starts on the main
// side todayViewCreated fires before the caller can connect; todayModel() gives the model then.
RootView::RootView(RootModel *model, const Clock &clock, MacWindowChrome *chrome,
                   std::optional<NotificationServices> notifications, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_clock(clock)
    , m_chrome(chrome)
    , m_notifications(notifications)
    , m_side(model->side())
{
    setObjectName(QStringLiteral("rootView"));
    // Made before the first render(), which may have to raise its panel. m_consent stays null when
    // the model offers no consent.
    if (RegistrationConsent *consent = model->registrationConsent())
        m_consent = new RegistrationConsentPresenter(consent, this, model->legalPages());
    connect(model, &RootModel::changed, this, &RootView::render);
    render();
}

TodayView *RootView::todayView() const
{
    // Null while another side is shown, as the cast fails.
    return qobject_cast<TodayView *>(m_content);
}

void RootView::render()
{
    if (!m_model)
        return;
    const RootModel::Side side = m_model->side();
    // m_side already holds the model's side from the constructor, so m_hasSide is what makes the
    // first call build a view.
    const bool sideChanged = !m_hasSide || side != m_side;
    // Wait and failed share one RestoreWaitView: going from one to the other keeps the widget, and
    // setFailure() below hands it the new message.
    const bool restoreSides
        = (side == RootModel::Side::RestoreWait || side == RootModel::Side::RestoreFailed)
        && (m_side == RootModel::Side::RestoreWait || m_side == RootModel::Side::RestoreFailed);
    if (sideChanged && !(m_hasSide && restoreSides)) {
        QWidget *previous = m_content;
        // Remembered before the switch overwrites m_todayModel, so that the old model can still be
        // dropped after its view.
        QPointer<MainWindowModel> previousModel = m_todayModel;
        // Each case must put a new widget in m_content: `previous` is scheduled for deletion
        // below, so a side without a case would lose the widget still in use.
        switch (side) {
        case RootModel::Side::Main: {
            auto *todayModel = m_model->makeMainModel(m_clock, m_notifications, this);
            m_todayModel = todayModel;
            m_content = new TodayView(todayModel, this);
            emit todayViewCreated(todayModel);
            break;
        }
        case RootModel::Side::RestoreWait:
        case RootModel::Side::RestoreFailed: {
            auto *wait = new RestoreWaitView(this);
            connect(wait, &RestoreWaitView::retryRequested, m_model.data(),
                    &RootModel::retryRestore);
            m_content = wait;
            m_todayModel = nullptr;
            break;
        }
        case RootModel::Side::SignIn: {
            auto *signIn = new SignInSideView(m_model->makeAuthEntry(), this);
            signIn->gate()->leaveConsentToRoot();
            m_content = signIn;
            m_todayModel = nullptr;
            break;
        }
        }
        m_content->setGeometry(rect());
        m_content->show();
        // A consent sheet already shown stays above the new side.
        if (m_consent && m_consent->panel())
            m_consent->panel()->raise();
        // So does the update sheet, over both sides alike.
        if (QWidget *update
            = findChild<QWidget *>(QStringLiteral("appUpdateHost"), Qt::FindDirectChildrenOnly))
            update->raise();
        // The main window's reveal after sign-in: the new side fades in while the sign-in side
        // fades out rising 36 points, in 0.16 seconds. Every other change happens at once.
        const bool reveal = m_hasSide && m_side == RootModel::Side::SignIn
            && side == RootModel::Side::Main && !Motion::reduceMotion();
        // A change during a reveal ends it: the veil and the side under it go at once.
        if (m_veil) {
            // Deleting the veil takes its child animation along without a `finished` signal, so
            // the leaving side has to be deleted here too.
            m_veil->deleteLater();
            if (m_leaving)
                m_leaving->deleteLater();
        }
        if (previous && reveal)
            this->reveal(previous);
        else if (previous)
            previous->deleteLater();
        // Posted after the view's own deletion, so the view goes before the model it was built on.
        if (previousModel)
            previousModel->deleteLater();
    }
    if (auto *wait = qobject_cast<RestoreWaitView *>(m_content))
        wait->setFailure(side == RootModel::Side::RestoreFailed ? m_model->restoreMessage()
                                                                : QString());
    // Set after the block above, which still needs m_side as the side being left.
    m_side = side;
    m_hasSide = true;
    applyLimits();
    if (m_chrome)
        m_chrome->setAuth(m_model->chromeAuth());
}

void RootView::reveal(QWidget *previous)
{
    // The leaving side is drawn once into a still and hidden; it goes when the veil has gone.
    // Neither side gets an effect of its own: effects inside an effect make Qt paint one device
    // with two painters.
    const QPixmap still = previous->grab();
    // The still has to be taken before this point, because a disabled widget can be drawn
    // differently.
    previous->setAttribute(Qt::WA_TransparentForMouseEvents);
    previous->setEnabled(false);
    previous->hide();
    m_leaving = previous;
    auto *veil = new RevealVeil(still, revealRise, this);
    veil->setGeometry(rect());
    veil->show();
    veil->raise();
    m_veil = veil;
    // The animation looks `progress` up by name at run time, so renaming that property in
    // RevealVeil would still compile but stop the fade. With InOutQuad, 40 of the 160 ms give t =
    // 0.25 and a progress of 2 * 0.25 * 0.25 = 0.125.
    auto *fade = new QPropertyAnimation(veil, "progress", veil);
    fade->setDuration(revealMilliseconds);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    connect(fade, &QPropertyAnimation::finished, veil, &QObject::deleteLater);
    connect(fade, &QPropertyAnimation::finished, previous, &QObject::deleteLater);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void RootView::applyLimits()
{
    // Relies on render() having checked m_model.
    const RootModel::FrameLimits limits = m_model->frameLimits();
    const QList<WindowPlacement::Screen> screens = WindowSystem::screens();
    const int index = WindowPlacement::chosenScreen(
        WindowSystem::screenIndexOf(window()), WindowSystem::primaryScreenIndex(), screens.size());
    // Stays empty when the chosen index is negative; the minimum is then clamped without a screen
    // area.
    std::optional<QRectF> visible;
    if (index >= 0)
        visible = screens.at(index).visible;
    setMinimumSize(WindowPlacement::clampedMinimum(limits.minimum, visible).toSize());
    setMaximumSize(limits.maximum.toSize());
}

void RootView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The children are placed by hand, as there is no layout. The leaving side is hidden but keeps
    // following the window's size until it is deleted.
    if (m_content)
        m_content->setGeometry(rect());
    if (m_leaving)
        m_leaving->resize(size());
    if (m_veil)
        m_veil->setGeometry(rect());
}
