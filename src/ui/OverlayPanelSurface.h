#pragma once

#include "SurfaceWidget.h"

// The look of the in-window overlay panel: the panel colour in a 28-point continuous
// outline that clips the content, and a 1-point glass rim inside the edge. The host that
// uses it sets the light chip surface for the panel's content.
class OverlayPanelSurface : public SurfaceWidget
{
    Q_OBJECT
public:
    static constexpr double cornerRadius = 28;

    explicit OverlayPanelSurface(QWidget *parent = nullptr);

    QPainterPath outline() const override;

protected:
    void paintBackground(QPainter &painter) override;
    void paintOverlay(QPainter &painter) override;
    bool clipsContent() const override { return true; }
};
