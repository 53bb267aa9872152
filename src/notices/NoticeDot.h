#pragma once

#include <QWidget>

// The sidebar's notice dot: 8 × 8, danger red with a white 1.5-point ring; not read out.
class NoticeDot : public QWidget
{
    Q_OBJECT
public:
    static constexpr int side = 8;

    explicit NoticeDot(QWidget *parent = nullptr);

    // Paints the dot into a rectangle of any widget.
    static void paint(QPainter &painter, const QRectF &rect);

protected:
    void paintEvent(QPaintEvent *event) override;
};
