/*
 * Runs the stored action on mouse release and swallows that event, so the widget's own handler
 * does not see it; the widget owns the relay.
 */
#include "ChipClickRelay.h"

#include <QEvent>
#include <QWidget>

ChipClickRelay::ChipClickRelay(QWidget *widget, std::function<void()> action)
    : QObject(widget)
    , m_action(std::move(action))
{
    widget->installEventFilter(this);
    widget->setCursor(Qt::PointingHandCursor);
}

bool ChipClickRelay::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::MouseButtonRelease && widget->isEnabled()) {
        m_action();
        return true;
    }
    return false;
}
