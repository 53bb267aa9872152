#pragma once

#include <QObject>

#include "Motion.h"

class QVariantAnimation;

// One animated number that repaints its widget on every step; jumps when motion is reduced.
class ValueAnimator : public QObject
{
    Q_OBJECT
public:
    ValueAnimator(double initial, QWidget *target);

    double value() const { return m_value; }
    double targetValue() const { return m_target; }
    void animateTo(double target, const Motion::Curve &curve);
    void jumpTo(double target);
    // The animation under way, for a test to set its time.
    QVariantAnimation *animation() const { return m_animation; }

private:
    QWidget *m_widget;
    QVariantAnimation *m_animation;
    double m_value;
    double m_target;
};
