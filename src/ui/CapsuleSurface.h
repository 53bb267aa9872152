#pragma once

#include "SurfaceWidget.h"

// The frosted white pill with a hairline and a soft shadow; its content is not clipped.
class CapsuleSurface : public SurfaceWidget
{
    Q_OBJECT
public:
    explicit CapsuleSurface(QWidget *parent = nullptr);

    QPainterPath outline() const override;

protected:
    CapsuleSurface(bool withShadow, QWidget *parent);
    void paintBackground(QPainter &painter) override;
    void paintOverlay(QPainter &painter) override;
};
