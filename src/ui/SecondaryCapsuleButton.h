#pragma once

#include "KitButton.h"

// A secondary full-width capsule button, 40 high, 13-point bold ink label.
class SecondaryCapsuleButton : public KitButton
{
    Q_OBJECT
public:
    explicit SecondaryCapsuleButton(const QString &text = QString(), QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintButton(QPainter &painter) override;
};
