#pragma once

class QColor;
class QPainter;
class QPointF;
class QRectF;

// Soft drop shadows of rounded shapes, blurred once per size and kept in a cache.
class ShadowPainter
{
public:
    // `blurRadius` in points as the design gives it; `cornerRadius` of the continuous outline.
    static void drawRoundedShadow(QPainter &painter, const QRectF &rect, double cornerRadius,
                                  const QColor &color, double blurRadius, const QPointF &offset);
    static void drawCapsuleShadow(QPainter &painter, const QRectF &rect, const QColor &color,
                                  double blurRadius, const QPointF &offset);
    static void drawCircleShadow(QPainter &painter, const QRectF &rect, const QColor &color,
                                 double blurRadius, const QPointF &offset);
};
