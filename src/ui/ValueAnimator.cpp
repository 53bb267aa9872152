/*
 * Feeds the steps of a QVariantAnimation into one number and asks the widget to repaint after
 * each; animateTo starts a run and jumpTo ends it at once.
 */
#include "ValueAnimator.h"

#include <QVariantAnimation>
#include <QWidget>

ValueAnimator::ValueAnimator(double initial, QWidget *target)
    : QObject(target)
    , m_widget(target)
    , m_animation(new QVariantAnimation(this))
    , m_value(initial)
    , m_target(initial)
{
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_value = value.toDouble();
        m_widget->update();
    });
}

void ValueAnimator::animateTo(double target, const Motion::Curve &curve)
{
    // Compares with the goal, not the shown value, so repeating the goal during a run does not
    // restart it.
    if (target == m_target)
        return;
    if (Motion::reduceMotion() || !m_widget->isVisible()) {
        jumpTo(target);
        return;
    }
    m_target = target;
    m_animation->stop();
    // Starts from the value now shown, so a new goal set midway causes no jump.
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(target);
    m_animation->setDuration(curve.durationMs);
    m_animation->setEasingCurve(curve.easing);
    m_animation->start();
}

void ValueAnimator::jumpTo(double target)
{
    m_animation->stop();
    m_target = target;
    if (m_value != target) {
        m_value = target;
        m_widget->update();
    }
}
