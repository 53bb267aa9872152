#pragma once

#include <QWidget>

// The soft box of the handle card's field rows: a rounded rectangle of radius 12 with a faint
// ink fill and a hairline of ink inside its edge.
class HandleFieldBox : public QWidget
{
    Q_OBJECT
public:
    HandleFieldBox(double fillOpacity, double borderOpacity, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fillOpacity;
    double m_borderOpacity;
};
