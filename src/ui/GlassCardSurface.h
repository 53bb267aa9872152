#pragma once

#include "SurfaceWidget.h"

// The large glass panel with a 28-point outline and a gradient rim; content is clipped to it.
class GlassCardSurface : public SurfaceWidget
{
    Q_OBJECT
public:
    explicit GlassCardSurface(QWidget *parent = nullptr);

    QPainterPath outline() const override;

protected:
    void paintBackground(QPainter &painter) override;
    void paintOverlay(QPainter &painter) override;
    bool clipsContent() const override { return true; }
};
