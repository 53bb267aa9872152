#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;
struct PageDescriptor;

// The layered icon of a sidebar page, made of the page's images: glass in the shape of its wash
// and mark, the page's layers tinted over it and a soft shadow under the whole, in the page's
// colours when coloured and in greys otherwise. The notice page shows its handle mark alone.
class MacSidebarGlyph
{
public:
    // One image of the glyph: a template drawn in `tint` (its alpha is the layer's opacity), or,
    // with `ownColours`, the image as it is drawn.
    struct Layer
    {
        QString assetName;
        QColor tint;
        bool ownColours = false;

        bool operator==(const Layer &other) const = default;
    };

    // The film studies' image whatever the suffix; otherwise "sidebar-", the page's raw word and
    // the suffix ("-wash", "-mark").
    static QString assetName(const PageDescriptor &page, const QString &suffix);
    static QColor markTint(const PageDescriptor &page, bool colored);
    // Absent for a page without a wash of its own.
    static std::optional<QColor> washTint(const PageDescriptor &page, bool colored);
    // The images whose union is the glass's shape; none for a page whose mark stands alone.
    static QStringList glassMask(const PageDescriptor &page);
    // The page's images over the glass, bottom to top.
    static QList<Layer> layers(const PageDescriptor &page, bool colored);

    // The whole glyph with its shadow, `side` by `side` logical pixels at `devicePixelRatio`.
    // Kept once made: the sidebar repaints its few glyphs often.
    static QImage render(const PageDescriptor &page, bool colored, double side,
                         double devicePixelRatio);
    static void paint(QPainter &painter, const PageDescriptor &page, bool colored,
                      const QRectF &square);

    // The side of a mark that stands alone.
    static constexpr double aloneMarkSide = 24;
};
