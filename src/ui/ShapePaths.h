#pragma once

class QPainterPath;
class QRectF;

// Outlines with continuous (smoothly curved) corners.
class ShapePaths
{
public:
    // Corner radius is clamped to half the shorter side.
    static QPainterPath continuousRoundedRect(const QRectF &rect, double radius);
    static QPainterPath capsule(const QRectF &rect);
    // The rect inset by half the line width, so a stroke of that width lies wholly inside.
    static QRectF insetForBorder(const QRectF &rect, double lineWidth);
};
