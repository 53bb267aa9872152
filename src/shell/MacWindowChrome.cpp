/*
 * Applies the size limits and the frame that belong to the current window mode. setAuth, the
 * watched window events and the end of a mode change all lead to applyChrome, which either applies
 * the limits at once or hands a changed mode to animateModeChange. The wanted mode, the mode last
 * applied and the transition flag live in the shared WindowModeState. While that flag is set
 * applyChrome does nothing, so finishModeChange must clear it before calling applyChrome for the
 * final limits.
 */
#include "MacWindowChrome.h"

#include "Motion.h"
#include "WindowModeState.h"
#include "WindowPlacement.h"
#include "WindowSystem.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

// Empty when no screen can be chosen; animateModeChange then gives up on moving the window.
std::optional<QRectF> visibleFrameOf(const QWidget *window)
{
    const QList<WindowPlacement::Screen> screens = WindowSystem::screens();
    const int index = WindowPlacement::chosenScreen(
        WindowSystem::screenIndexOf(window), WindowSystem::primaryScreenIndex(), screens.size());
    if (index < 0)
        return std::nullopt;
    return screens.at(index).visible;
}

} // namespace

MacWindowChrome::MacWindowChrome(QWidget *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    window->installEventFilter(this);
}

void MacWindowChrome::setAuth(bool auth)
{
    WindowModeState::shared().authWindowMode = auth;
    applyChrome();
}

bool MacWindowChrome::isAnimating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

bool MacWindowChrome::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowActivate:
        case QEvent::ScreenChangeInternal:
            applyChrome();
            break;
        default:
            break;
        }
    }
    // The event is not consumed: the window still handles it, after the chrome has been applied.
    return QObject::eventFilter(watched, event);
}

void MacWindowChrome::applyChrome()
{
    if (!m_window || m_applying)
        return;
    WindowModeState &state = WindowModeState::shared();
    if (!WindowSystem::isPlainWindow(m_window) || state.windowModeTransitionActive
        || WindowSystem::systemPanelIsUp())
        return;
    const bool auth = state.authWindowMode;
    // The first call finds no applied mode and so sets the limits without animation. Later,
    // applied false and wanted true starts one; the new mode is recorded first, so the applyChrome
    // that ends the change takes the plain path below.
    if (state.appliedAuthMode && *state.appliedAuthMode != auth) {
        state.appliedAuthMode = auth;
        animateModeChange(auth);
        return;
    }
    state.appliedAuthMode = auth;
    // Setting limits and frames can send events that come back through eventFilter; this flag
    // stops them from re-entering.
    m_applying = true;
    const std::optional<QRectF> visible = visibleFrameOf(m_window);
    if (auth) {
        const QSize fixed
            = WindowPlacement::clampedMinimum(WindowPlacement::signInSize(), visible).toSize();
        m_window->setMinimumSize(fixed);
        m_window->setMaximumSize(fixed);
    } else {
        // The maximum is lifted before the minimum grows, so the minimum does not pass the old
        // fixed maximum.
        m_window->setMaximumSize(WindowPlacement::unlimitedSize().toSize());
        m_window->setMinimumSize(WindowPlacement::mainMinimumSize(visible).toSize());
    }
    if (m_window->isVisible()
        && !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const std::optional<QRectF> frame = WindowPlacement::fitWindowToScreen(
            auth, QRectF(m_window->geometry()), WindowSystem::screens(),
            WindowSystem::screenIndexOf(m_window), WindowSystem::primaryScreenIndex(),
            WindowSystem::canPlaceWindows());
        if (frame)
            WindowSystem::applyFrame(m_window, *frame);
    }
    m_applying = false;
}

void MacWindowChrome::animateModeChange(bool auth)
{
    WindowModeState &state = WindowModeState::shared();
    state.windowModeTransitionActive = true;
    const std::optional<QRectF> visible = visibleFrameOf(m_window);
    // The limits are opened for the whole change, as the fixed sign-in size or the main minimum
    // would otherwise stop the window on its way to the target.
    m_window->setMinimumSize(
        WindowPlacement::clampedMinimum(WindowPlacement::signInSize(), visible).toSize());
    m_window->setMaximumSize(WindowPlacement::unlimitedSize().toSize());
    if (!visible) {
        // The flag must be released on this path too, or applyChrome would stay blocked.
        state.windowModeTransitionActive = false;
        return;
    }
    if (m_window->windowState() & Qt::WindowMaximized)
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
    const QSizeF target = auth ? WindowPlacement::signInSize() : WindowPlacement::mainSize();
    const bool canPlace = WindowSystem::canPlaceWindows();
    const QRectF frame = WindowPlacement::modeChangeFrame(QRectF(m_window->geometry()), target,
                                                          *visible, canPlace);
    if (Motion::reduceMotion() || !m_window->isVisible()) {
        WindowSystem::applyFrame(m_window, frame);
        finishModeChange();
        return;
    }
    auto *animation = new QPropertyAnimation(m_window, canPlace ? "geometry" : "size", this);
    animation->setDuration(modeChangeMilliseconds);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.2, 0), QPointF(0, 1), QPointF(1, 1));
    animation->setEasingCurve(curve);
    if (canPlace) {
        animation->setStartValue(m_window->geometry());
        // toAlignedRect rounds outwards to whole points: x 10.25 with width 100.5 ends at 110.75,
        // and becomes x 10 with width 101.
        animation->setEndValue(frame.toAlignedRect());
    } else {
        animation->setStartValue(m_window->size());
        animation->setEndValue(frame.toAlignedRect().size());
    }
    connect(animation, &QPropertyAnimation::finished, this, &MacWindowChrome::finishModeChange);
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MacWindowChrome::finishModeChange()
{
    // A setAuth made during the animation only stored its mode, so this applyChrome sees the
    // difference and starts the change back.
    WindowModeState::shared().windowModeTransitionActive = false;
    applyChrome();
}
