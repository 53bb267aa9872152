#pragma once

#include <QGraphicsEffect>

// Draws a widget scaled about its centre.
class ScaleEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit ScaleEffect(QObject *parent = nullptr);

    double scale() const { return m_scale; }
    void setScale(double scale);

protected:
    void draw(QPainter *painter) override;

private:
    double m_scale = 1;
};
