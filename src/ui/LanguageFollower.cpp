/*
 * Runs a widget's callback once straight away and again on each LanguageChange event that reaches
 * the widget, through an event filter the widget owns; a language switch gives the windows the
 * locale before announcing the change.
 */
#include "LanguageFollower.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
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
    // Comes after the call above because a moved-from std::function may be empty.
    new LanguageFollower(widget, std::move(apply));
}

void LanguageFollower::switchAllWindows(const QLocale &locale)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        window->setLocale(locale);
    // Delivered to the windows when the event loop next runs.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

bool LanguageFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && watched == parent())
        m_apply();
    return QObject::eventFilter(watched, event);
}
