#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The arithmetic of window placement and sizing: which frame a window gets in each mode, on
// which screen. Qt's screen coordinates (y grows downwards); the clamping is the same either
// way. Where the window system does not let a client place its window (Wayland), only sizes
// apply: the origin stays as it is.
class WindowPlacement
{
public:
    struct Screen
    {
        QRectF frame;
        QRectF visible;
    };

    // What one placement pass does to one window.
    struct Outcome
    {
        std::optional<QRectF> frame; // absent: the window is left where and as it is
        std::optional<QSizeF> minimumSize;
        std::optional<QSizeF> maximumSize;
    };

    static constexpr QSizeF signInSize() { return {860, 680}; }
    static constexpr QSizeF mainSize() { return {1280, 840}; }
    static constexpr QSizeF rescuedMinimumSize() { return {640, 480}; }
    static constexpr QSizeF unlimitedSize() { return {10000, 10000}; }

    // The window's screen, else the primary one, else the first; -1 without screens.
    static int chosenScreen(int windowScreen, int primaryScreen, qsizetype screenCount);
    // Wider and taller than 40 and meeting some screen's visible frame.
    static bool isOnScreen(const QRectF &frame, const QList<Screen> &screens);
    // `size` with its centre at `centre`, then kept inside `visible` axis by axis.
    static QRectF frameAround(const QPointF &centre, const QSizeF &size, const QRectF &visible);
    // The size bounded by the visible frame.
    static QSizeF boundedSize(const QSizeF &size, const QRectF &visible);

    // One pass of the launch and activation placement for one window.
    static Outcome placeWindow(bool signInMode, const QRectF &frame, const QList<Screen> &screens,
                               int windowScreen, int primaryScreen, bool canPlace);
    // The chrome's check that keeps a window at its mode's size on a screen.
    static std::optional<QRectF> fitWindowToScreen(bool signInMode, const QRectF &frame,
                                                   const QList<Screen> &screens, int windowScreen,
                                                   int primaryScreen, bool canPlace);
    // The target frame of an animated change between the two modes.
    static QRectF modeChangeFrame(const QRectF &frame, const QSizeF &target, const QRectF &visible,
                                  bool canPlace);
    // The main mode's minimum size: 1280 by 840, within the visible frame when there is one.
    static QSizeF mainMinimumSize(const std::optional<QRectF> &visible);
    // A minimum size no larger than the available geometry.
    static QSizeF clampedMinimum(const QSizeF &minimum, const std::optional<QRectF> &visible);

private:
    static QRectF placed(const QRectF &target, const QRectF &current, bool canPlace);
};
