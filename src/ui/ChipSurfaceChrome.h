#pragma once

#include "ChipSurface.h"
#include "SurfaceWidget.h"

class QPointF;
class QRectF;

// The capsule fill, rim and shadow shared by chip-like views, chosen by the chip surface.
class ChipSurfaceChrome : public SurfaceWidget
{
    Q_OBJECT
public:
    explicit ChipSurfaceChrome(QWidget *parent = nullptr);

    QPainterPath outline() const override;

    static QColor fillColor(ChipSurface surface);
    static QColor rimColor();
    static bool hasShadow(ChipSurface surface);
    static QColor shadowColor();
    static constexpr double shadowBlurRadius = 3;
    static QPointF shadowOffset();
    static void paintFill(QPainter &painter, const QRectF &rect, ChipSurface surface);
    static void paintRim(QPainter &painter, const QRectF &rect);
    // Shadow (light surfaces only) and the outer half of the rim, drawn by `caster`.
    static void configureCaster(ShadowCaster *caster, ChipSurface surface);

protected:
    bool event(QEvent *event) override;
    void paintBackground(QPainter &painter) override;
    void paintOverlay(QPainter &painter) override;
};
