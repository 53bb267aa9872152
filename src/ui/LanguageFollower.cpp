#include "LanguageFollower.h"

#include <QEvent>
#include <QWidget>

LanguageFollower::LanguageFollower(QWidget *widget, std::function<void()> apply)
    : QObject(widget)
    , m_apply(std::move(apply))
{
    widget->installEventFilter(this);
}

void LanguageFollower::follow(QWidget *widget, std::function<void()> apply)
{
    if (!widget || !apply)
        return;
    apply();
    new LanguageFollower(widget, std::move(apply));
}

bool LanguageFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && watched == parent())
        m_apply();
    return QObject::eventFilter(watched, event);
}
