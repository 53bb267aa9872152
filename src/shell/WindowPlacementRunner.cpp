/*
 * Applies WindowPlacement's results to the visible plain windows, repeating on a timer because at
 * launch a window or screen may not be there yet. A pass that finds none, or that meets a mode
 * transition or an open panel, changes nothing and counts as a failed tick.
 */
#include "WindowPlacementRunner.h"

#include "WindowModeState.h"
#include "WindowPlacement.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

WindowPlacementRunner::WindowPlacementRunner(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(intervalMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &WindowPlacementRunner::tick);
}

bool WindowPlacementRunner::isRunning() const
{
    return m_timer->isActive();
}

void WindowPlacementRunner::startWindowPlacement()
{
    if (WindowSystem::systemPanelIsUp())
        return;
    // The result is not used: the timer starts anyway, so a second pass follows 100 ms later even
    // after a successful one. Starting again during a run resets the count.
    placeMainWindows();
    m_timer->stop();
    m_ticks = 0;
    m_timer->start();
}

void WindowPlacementRunner::tick()
{
    ++m_ticks;
    // Thirty ticks of 100 ms end the run after about three seconds.
    if (placeMainWindows() || m_ticks >= maximumTicks)
        m_timer->stop();
}

bool WindowPlacementRunner::placeMainWindows()
{
    const WindowModeState &mode = WindowModeState::shared();
    if (mode.windowModeTransitionActive || WindowSystem::systemPanelIsUp())
        return false;
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (WindowSystem::isPlainWindow(widget) && widget->isVisible())
            windows << widget;
    }
    const QList<WindowPlacement::Screen> screens = WindowSystem::screens();
    if (windows.isEmpty() || screens.isEmpty())
        return false;
    for (QWidget *window : windows) {
        const WindowPlacement::Outcome outcome = WindowPlacement::placeWindow(
            mode.authWindowMode, QRectF(window->geometry()), screens,
            WindowSystem::screenIndexOf(window), WindowSystem::primaryScreenIndex(),
            WindowSystem::canPlaceWindows());
        // The limits go in before the frame, because Qt holds a widget's geometry within them; a
        // window still fixed at the sign-in size could not grow.
        if (outcome.minimumSize)
            window->setMinimumSize(outcome.minimumSize->toSize());
        if (outcome.maximumSize)
            window->setMaximumSize(outcome.maximumSize->toSize());
        if (outcome.frame) {
            WindowSystem::applyFrame(window, *outcome.frame);
            window->setWindowOpacity(1);
        }
    }
    return true;
}
