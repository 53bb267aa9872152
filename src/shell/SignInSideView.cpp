/*
 * Lays the sign-in flow over the whole widget and keeps the window buttons and the menu button
 * above it. The children have no layout, so resizeEvent() places them.
 */
#include "SignInSideView.h"

#include "ApplicationMenu.h"
#include "ApplicationMenuButton.h"
#include "AuthGate.h"
#include "MacTrafficLights.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

SignInSideView::SignInSideView(AuthEntry *entry, QWidget *parent)
    : QWidget(parent)
    , m_gate(new AuthGate(entry, this))
    , m_lights(new MacTrafficLights(this))
    , m_menuButton(new ApplicationMenuButton(this))
{
    setObjectName(QStringLiteral("signInSide"));
    m_lights->raise();
}

void SignInSideView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_gate->setGeometry(rect());
    m_lights->move(24 - 4, 18 - 4);
    // right() is x + width - 1: lights 60 wide at x = 20 end at 79, which puts the button at 89.
    m_menuButton->move(m_lights->geometry().right() + 10, 18 - 4);
    m_menuButton->raise();
}

void SignInSideView::mousePressEvent(QMouseEvent *event)
{
    // A press that starts no move goes to the default handler, which ignores it so that the parent
    // can have it.
    if (!ApplicationMenu::startMove(this, event))
        QWidget::mousePressEvent(event);
}

void SignInSideView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!ApplicationMenu::popup(event))
        QWidget::contextMenuEvent(event);
}
