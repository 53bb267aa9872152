#pragma once

#include "ChipSurface.h"

#include <functional>

class QObject;
class QWidget;

// Values a container hands down to every widget under it; a widget that sets none sees its
// nearest ancestor's value.
class KitEnvironment
{
public:
    // Light where no ancestor has set it.
    static ChipSurface chipSurface(const QWidget *widget);
    // Sets the value for `widget` and its subtree; every widget of the subtree then receives
    // an event of chipSurfaceChangeEvent() and is repainted.
    static void setChipSurface(QWidget *widget, ChipSurface surface);
    static int chipSurfaceChangeEvent();

    // Dark appearance, read from the widget's palette.
    static bool isDarkAppearance(const QWidget *widget);

    static std::function<void()> closeOverlay(const QWidget *widget);
    static void setCloseOverlay(QWidget *widget, std::function<void()> action);
    static std::function<void()> closeTaskDetail(const QWidget *widget);
    static void setCloseTaskDetail(QWidget *widget, std::function<void()> action);

    // The registry of open overlays, set by the main page.
    static QObject *pageOverlayBridge(const QWidget *widget);
    static void setPageOverlayBridge(QWidget *widget, QObject *bridge);
};
