#pragma once

#include "KitButton.h"

// A small inline capsule button: 28 high, as wide as its label plus 24.
class MacCompactActionButton : public KitButton
{
    Q_OBJECT
public:
    explicit MacCompactActionButton(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintButton(QPainter &painter) override;
};
