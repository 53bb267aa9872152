#pragma once

#include <QtGlobal>

class QColor;
class QPainter;
class QPixmap;
class QRectF;
class QString;

// The symbol names the design uses, mapped once onto the bundled icon set (Lucide, ISC).
class Symbols
{
public:
    // The bundled file for a symbol name; empty for a name the table lacks.
    static QString resourcePath(const QString &symbolName);
    static bool contains(const QString &symbolName);

    // Draws the symbol tinted with `color`, fitted into `rect`; `weight` scales the stroke
    // (1 regular, 1.25 semibold, 1.45 bold). An unknown name draws nothing.
    static void paint(QPainter &painter, const QString &symbolName, const QRectF &rect,
                      const QColor &color, double weight = 1.0);
    static QPixmap pixmap(const QString &symbolName, int side, const QColor &color,
                          double devicePixelRatio, double weight = 1.0);
};
