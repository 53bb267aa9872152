/*
 * Computes window frames and size limits from plain rectangles, without touching a window.
 * placeWindow and fitWindowToScreen pick a screen, decide whether the frame needs a change, bound
 * the wanted size by the visible area and centre it; an absent frame means no change. The results
 * go through placed, which gives up the new origin where windows cannot be positioned.
 */
#include "WindowPlacement.h"

#include <algorithm>
#include <cmath>

int WindowPlacement::chosenScreen(int windowScreen, int primaryScreen, qsizetype screenCount)
{
    // Indexes out of range, including -1 for an unknown screen, fall through to the next choice.
    // With two screens, window -1 and primary 1 give 1.
    if (windowScreen >= 0 && windowScreen < screenCount)
        return windowScreen;
    if (primaryScreen >= 0 && primaryScreen < screenCount)
        return primaryScreen;
    return screenCount > 0 ? 0 : -1;
}

bool WindowPlacement::isOnScreen(const QRectF &frame, const QList<Screen> &screens)
{
    if (frame.width() <= 40 || frame.height() <= 40)
        return false;
    // Rectangles that merely share an edge do not intersect, so a window lying exactly beside the
    // visible area counts as off screen.
    return std::any_of(screens.cbegin(), screens.cend(),
                       [&frame](const Screen &screen) { return frame.intersects(screen.visible); });
}

QRectF WindowPlacement::frameAround(const QPointF &centre, const QSizeF &size,
                                    const QRectF &visible)
{
    double x = centre.x() - size.width() / 2;
    double y = centre.y() - size.height() / 2;
    // Expects a size already bounded by the visible area; a wider one would end up left of it. For
    // 860 by 680 centred at (100, 100) in a 1920 by 1040 area at the origin, (-330, -240) becomes
    // (0, 0).
    x = std::min(std::max(x, visible.left()), visible.left() + visible.width() - size.width());
    y = std::min(std::max(y, visible.top()), visible.top() + visible.height() - size.height());
    return QRectF(QPointF(x, y), size);
}

QSizeF WindowPlacement::boundedSize(const QSizeF &size, const QRectF &visible)
{
    return QSizeF(std::min(visible.width(), size.width()),
                  std::min(visible.height(), size.height()));
}

QRectF WindowPlacement::placed(const QRectF &target, const QRectF &current, bool canPlace)
{
    if (canPlace)
        return target;
    return QRectF(current.topLeft(), target.size());
}

WindowPlacement::Outcome WindowPlacement::placeWindow(bool signInMode, const QRectF &frame,
                                                      const QList<Screen> &screens,
                                                      int windowScreen, int primaryScreen,
                                                      bool canPlace)
{
    Outcome outcome;
    const int index = chosenScreen(windowScreen, primaryScreen, screens.size());
    if (index < 0)
        return outcome;
    const QRectF visible = screens.at(index).visible;

    if (signInMode) {
        // Equal minimum and maximum fix the sign-in window's size. They are set even when the
        // frame is kept, and shrink with the screen: an 800 by 600 visible area gives 800 by 600
        // for both.
        const QSizeF target = signInSize();
        const QSizeF limit = clampedMinimum(target, visible);
        outcome.minimumSize = limit;
        outcome.maximumSize = limit;
        const bool onScreen = isOnScreen(frame, screens);
        if (std::abs(frame.width() - target.width()) < 1
            && std::abs(frame.height() - target.height()) < 1 && onScreen)
            return outcome;
        const QSizeF size = boundedSize(target, visible);
        // A window that can be seen keeps its centre; one off screen moves to the middle of the
        // chosen screen.
        const QPointF centre = onScreen ? frame.center() : visible.center();
        outcome.frame = placed(frameAround(centre, size, visible), frame, canPlace);
        return outcome;
    }

    const QSizeF target = mainSize();
    // The main window is left alone, limits included, if it meets a screen's full frame and has at
    // least half the main size, about 640 by 420. The 0.5 absorbs rounding.
    const bool meetsScreen
        = std::any_of(screens.cbegin(), screens.cend(),
                      [&frame](const Screen &screen) { return frame.intersects(screen.frame); });
    if (meetsScreen && frame.width() + 0.5 >= target.width() / 2
        && frame.height() + 0.5 >= target.height() / 2)
        return outcome;
    outcome.maximumSize = unlimitedSize();
    outcome.minimumSize = clampedMinimum(rescuedMinimumSize(), visible);
    // Grows each side to the main size but keeps a larger one, within the visible area. A 500 by
    // 900 frame on a 1920 by 1040 area at the origin becomes 1280 by 900 at (320, 70).
    const QSizeF size(std::min(visible.width(), std::max(frame.width(), target.width())),
                      std::min(visible.height(), std::max(frame.height(), target.height())));
    const QPointF origin(visible.left() + std::max(0.0, (visible.width() - size.width()) / 2),
                         visible.top() + std::max(0.0, (visible.height() - size.height()) / 2));
    outcome.frame = placed(QRectF(origin, size), frame, canPlace);
    return outcome;
}

std::optional<QRectF> WindowPlacement::fitWindowToScreen(bool signInMode, const QRectF &frame,
                                                         const QList<Screen> &screens,
                                                         int windowScreen, int primaryScreen,
                                                         bool canPlace)
{
    const int index = chosenScreen(windowScreen, primaryScreen, screens.size());
    if (index < 0)
        return std::nullopt;
    const QRectF visible = screens.at(index).visible;
    const QSizeF size = boundedSize(signInMode ? signInSize() : mainSize(), visible);
    const bool onScreen = isOnScreen(frame, screens);

    std::optional<QPointF> centre;
    if (signInMode) {
        // Compared with the bounded size, so an 800 by 600 sign-in window filling an 800 by 600
        // visible area is already right.
        if (std::abs(frame.width() - size.width()) < 1) {
            if (!onScreen)
                centre = visible.center();
            else if (std::abs(frame.height() - size.height()) >= 1)
                centre = frame.center();
        } else {
            centre = onScreen ? frame.center() : visible.center();
        }
    } else if (!onScreen) {
        // In main mode the size acts as a lower bound: a visible window at least that large both
        // ways is kept, and one too small in either direction gets the size around its own centre.
        centre = visible.center();
    } else if (!(size.width() <= frame.width() + 0.5 && size.height() <= frame.height() + 0.5)) {
        centre = frame.center();
    }
    if (!centre)
        return std::nullopt;
    return placed(frameAround(*centre, size, visible), frame, canPlace);
}

QRectF WindowPlacement::modeChangeFrame(const QRectF &frame, const QSizeF &target,
                                        const QRectF &visible, bool canPlace)
{
    // Keeps the centre where the visible area allows. An 860 by 680 frame at (500, 200) going to
    // 1280 by 840 in a 1920 by 1040 area at the origin lands at (290, 120).
    const QSizeF size = boundedSize(target, visible);
    return placed(frameAround(frame.center(), size, visible), frame, canPlace);
}

QSizeF WindowPlacement::clampedMinimum(const QSizeF &minimum, const std::optional<QRectF> &visible)
{
    if (!visible)
        return minimum;
    return boundedSize(minimum, *visible);
}

QSizeF WindowPlacement::mainMinimumSize(const std::optional<QRectF> &visible)
{
    return clampedMinimum(mainSize(), visible);
}
