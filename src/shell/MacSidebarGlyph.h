#pragma once

#include <QColor>
#include <QRectF>

#include <optional>

class QPainter;
struct PageDescriptor;

// The layered icon of a sidebar page: a soft wash under the page's mark, in the page's colours
// when coloured and in greys otherwise; a page whose mark stands alone shows it without one.
class MacSidebarGlyph
{
public:
    static void paint(QPainter &painter, const PageDescriptor &page, bool colored,
                      const QRectF &square);
    static QColor markTint(const PageDescriptor &page, bool colored);
    // Absent for a page without a wash of its own.
    static std::optional<QColor> washTint(const PageDescriptor &page, bool colored);
};
