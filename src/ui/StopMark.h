#pragma once

class QColor;
class QPainter;
class QPointF;
class QRectF;

// The filled stop symbol, drawn in code: a square with softened corners.
class StopMark
{
public:
    // The square of a symbol `points` high centred on `centre`: about four fifths of the
    // symbol on whole points.
    static QRectF square(const QPointF &centre, double points);
    // A fifth of the square's side, on half points.
    static double cornerRadius(double points);
    static void paint(QPainter &painter, const QPointF &centre, double points, const QColor &color);
};
