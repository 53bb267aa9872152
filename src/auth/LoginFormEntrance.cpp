/*
 * Drives an opacity effect and a shrinking top margin from one value running from 0 to 1. The
 * column is the parent of the effect and the animation, so they go when it is deleted.
 */
#include "LoginFormEntrance.h"

#include "Motion.h"

#include <QGraphicsOpacityEffect>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

void LoginFormEntrance::apply(QWidget *column, double rise, double delay)
{
    auto *opacity = new QGraphicsOpacityEffect(column);
    opacity->setOpacity(0);
    column->setGraphicsEffect(opacity);
    const bool reduce = Motion::reduceMotion();
    const int lift = reduce ? 0 : qRound(rise);
    column->setContentsMargins(0, lift, 0, 0);
    auto *animation = new QVariantAnimation(column);
    animation->setDuration(reduce ? 80 : 280);
    animation->setEasingCurve(QEasingCurve::OutQuad);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, column,
                     [column, opacity, lift](const QVariant &value) {
                         const double t = value.toDouble();
                         opacity->setOpacity(t);
                         column->setContentsMargins(0, qRound(lift * (1 - t)), 0, 0);
                     });
    QObject::connect(animation, &QVariantAnimation::finished, column, [column] {
        // Removing the effect also deletes it. That has to wait until the animation has finished,
        // because the valueChanged handler uses the captured pointer.
        column->setGraphicsEffect(nullptr);
        column->setContentsMargins(0, 0, 0, 0);
    });
    // The animation is the timer's context object, so deleting the column during the delay also
    // cancels the start.
    QTimer::singleShot(reduce ? 0 : qRound(delay * 1000), animation,
                       [animation] { animation->start(); });
}
