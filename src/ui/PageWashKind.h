#pragma once

#include <QColor>
#include <utility>

enum class PageWashKind { Home, Tasks, Notice, Projects, Profile };

// (tint, base) of a page kind.
std::pair<QColor, QColor> pageWashGradientColors(PageWashKind kind);
