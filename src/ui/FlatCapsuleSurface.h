#pragma once

#include "CapsuleSurface.h"

// The capsule without shadow; its hairline takes clicks like any view.
class FlatCapsuleSurface : public CapsuleSurface
{
    Q_OBJECT
public:
    explicit FlatCapsuleSurface(QWidget *parent = nullptr);

protected:
    QRegion overlayHitRegion() const override;
};
