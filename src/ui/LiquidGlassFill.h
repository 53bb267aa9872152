#pragma once

#include <QWidget>

// A whitish glass fill: a thin frosted layer, a white wash fading downwards and a soft top
// highlight in screen blending.
class LiquidGlassFill : public QWidget
{
    Q_OBJECT
public:
    explicit LiquidGlassFill(QWidget *parent = nullptr);

    static void paint(QPainter &painter, const QRectF &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
};
