#include "ApplicationMenuButton.h"

#include "ApplicationMenu.h"
#include "KeyboardFocusRing.h"
#include "Localizer.h"
#include "Palette.h"
#include "Symbols.h"
#include "ToggleControlLook.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ApplicationMenuButton::ApplicationMenuButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("applicationMenuButton"));
    setFixedSize(28, 20);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Keyboard focus shows as the wash of hover, drawn by the button.
    KeyboardFocusRing::leaveToControl(this);
    setToolTip(Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "应用菜单"))));
    setAccessibleName(toolTip());
    connect(this, &QAbstractButton::clicked, this, [this] { openMenu(); });

    auto *open = new QAction(this);
    open->setShortcut(QKeySequence(Qt::Key_F10));
    open->setShortcutContext(Qt::WindowShortcut);
    connect(open, &QAction::triggered, this, [this] { openMenu(); });
    addAction(open);
}

bool ApplicationMenuButton::openMenu()
{
    QMenu *menu = ApplicationMenu::menu();
    if (!menu || !isVisible())
        return false;
    menu->popup(mapToGlobal(QPoint(0, height() + 4)));
    // From the keyboard, the first item is ready to be chosen.
    if (!menu->actions().isEmpty())
        menu->setActiveAction(menu->actions().constFirst());
    return true;
}

void ApplicationMenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Focus shows only when it came from the keyboard, as the kit's other controls do: focus
    // that falls to the button when an overlay closes is no reason to look hovered.
    const bool focusShown = ToggleControlLook::showsFocusRing(this);
    const double wash = isDown() ? 0.12 : (m_hovering || focusShown) ? 0.07 : 0.0;
    if (wash > 0) {
        QPainterPath capsule;
        capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
        painter.fillPath(capsule, Palette::withOpacity(Palette::inkColor(), wash));
    }
    const QRectF glyph(bounds.center().x() - 7, bounds.center().y() - 7, 14, 14);
    Symbols::paint(painter, QStringLiteral("ellipsis"), glyph,
                   Palette::withOpacity(Palette::inkColor(), 0.55), 1.6);
}

void ApplicationMenuButton::enterEvent(QEnterEvent *event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ApplicationMenuButton::leaveEvent(QEvent *event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ApplicationMenuButton::mousePressEvent(QMouseEvent *event)
{
    // The title band moves the window; the button's own press never does.
    QAbstractButton::mousePressEvent(event);
    event->accept();
}
