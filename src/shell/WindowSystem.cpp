/*
 * Answers the placement code's questions about screens and windows from Qt, and applies the
 * computed frame. Screen indexes refer to the order of QGuiApplication's list, which screens()
 * keeps, so they hold only while that list is unchanged.
 */
#include "WindowSystem.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

QList<WindowPlacement::Screen> WindowSystem::screens()
{
    QList<WindowPlacement::Screen> result;
    for (QScreen *screen : QGuiApplication::screens())
        result << WindowPlacement::Screen {QRectF(screen->geometry()),
                                           QRectF(screen->availableGeometry())};
    return result;
}

int WindowSystem::primaryScreenIndex()
{
    return int(QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
}

int WindowSystem::screenIndexOf(const QWidget *window)
{
    // A widget has no window handle until its native window exists; -1 then lets chosenScreen fall
    // back to the primary screen.
    if (!window || !window->windowHandle())
        return -1;
    return int(QGuiApplication::screens().indexOf(window->windowHandle()->screen()));
}

bool WindowSystem::canPlaceWindows()
{
    // A prefix test, so names such as wayland-egl match too.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool WindowSystem::systemPanelIsUp()
{
    if (QApplication::activeModalWidget())
        return true;
    // A visible file dialog counts even when it is not modal.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *widget) {
        return qobject_cast<const QFileDialog *>(widget) && widget->isVisible();
    });
}

bool WindowSystem::isPlainWindow(const QWidget *widget)
{
    return widget && widget->isWindow() && widget->windowType() == Qt::Window
        && !widget->parentWidget() && !(widget->windowFlags() & Qt::WindowStaysOnTopHint);
}

QWidget *WindowSystem::appMainWindow()
{
    QWidget *active = QApplication::activeWindow();
    if (isPlainWindow(active) && active->isVisible())
        return active;
    QWidget *largest = nullptr;
    qint64 largestArea = -1;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!isPlainWindow(widget) || !widget->isVisible())
            continue;
        // Widened before multiplying so the area cannot overflow an int. Of two equal areas the
        // first found stays.
        const qint64 area = qint64(widget->width()) * widget->height();
        if (area > largestArea) {
            largest = widget;
            largestArea = area;
        }
    }
    return largest;
}

void WindowSystem::applyFrame(QWidget *window, const QRectF &frame)
{
    // Rounds outwards to whole pixels: a left edge of 10.5 with width 100 becomes 10 with width
    // 101.
    const QRect rect = frame.toAlignedRect();
    if (canPlaceWindows())
        window->setGeometry(rect);
    else
        window->resize(rect.size());
}
