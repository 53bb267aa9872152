#pragma once

#include <QWidget>

// The look of an overlay panel: the panel grey in a 28-point rounded rectangle with a 1-point
// glass rim; its content fills it.
class MacOverlayPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr double cornerRadius = 28;

    explicit MacOverlayPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
