#pragma once

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>

// Runs the event loop until the window of the widget has done its layouts and none of the
// animations it holds runs; false when that takes longer than the time given.
inline bool waitUntilSettled(QWidget *widget, int milliseconds = 5000)
{
    return QTest::qWaitFor(
        [widget] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QList<QAbstractAnimation *> animations
                = widget->window()->findChildren<QAbstractAnimation *>();
            return std::none_of(animations.begin(), animations.end(),
                                [](const QAbstractAnimation *animation) {
                                    return animation->state() == QAbstractAnimation::Running;
                                });
        },
        milliseconds);
}
