#pragma once

#include "AppTab.h"

#include <QRectF>

class QPainter;

// The layered icon of a sidebar tab: a soft wash under the tab's mark, in the tab's colours
// when coloured and in greys otherwise; the notice tab shows its handle mark alone.
class MacSidebarGlyph
{
public:
    static void paint(QPainter &painter, AppTab tab, bool colored, const QRectF &square);
    // The symbol drawn as the tab's mark.
    static QString markSymbol(AppTab tab);
};
