/*
 * Draws a rounded, padded row around a widget given by the caller and turns a left click or a key
 * press into a signal pair. Hover, selection and the disabled flag meet in fillColor(), which
 * paintEvent() asks on each repaint, so the setters only store a value and call update(). Mouse
 * and keyboard both end in emitClicked(); the mouse path carries the key stored at press time, the
 * keyboard path the current one.
 */
#include "ProfilePaneHoverRow.h"

#include "KeyboardFocusRing.h"
#include "KitAccessibility.h"
#include "Palette.h"
#include "ShapePaths.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// One radius serves the fill, the hit area and the focus outline, so that all three follow the
// same corners.
constexpr double hoverRowRadius = 12;

} // namespace

ProfilePaneHoverRow::ProfilePaneHoverRow(QWidget *content, bool hasAction, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_hasAction(hasAction)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    // Adding the content to the layout makes the row its parent; a null content leaves an empty
    // padded row.
    if (m_content)
        layout->addWidget(m_content);
    setAttribute(Qt::WA_Hover);
    if (m_hasAction) {
        // Read as a button; without an action the row is not one.
        KitAccessibility::setSelectableRow(this, m_selected);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        KeyboardFocusRing::setOutline(this, hoverRowRadius);
    }
}

void ProfilePaneHoverRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    if (m_hasAction)
        KitAccessibility::setSelectableRow(this, selected);
    update();
}

// Sets a flag of the row's own and leaves QWidget's enabled state alone, so events still arrive
// and the handlers have to check the flag themselves.
void ProfilePaneHoverRow::setDisabled(bool disabled)
{
    if (m_disabled == disabled)
        return;
    m_disabled = disabled;
    update();
}

QColor ProfilePaneHoverRow::fillColor() const
{
    // Selection comes first: a selected row keeps its tint under the pointer and while disabled.
    if (m_selected)
        return Palette::selectionTint();
    if (m_hovered && !m_disabled)
        return Palette::withOpacity(Palette::inkColor(), 0.04);
    return Qt::transparent;
}

void ProfilePaneHoverRow::paintEvent(QPaintEvent *)
{
    const QColor fill = fillColor();
    if (fill.alpha() == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(ShapePaths::continuousRoundedRect(QRectF(rect()), hoverRowRadius), fill);
}

void ProfilePaneHoverRow::mousePressEvent(QMouseEvent *event)
{
    if (m_hasAction && !m_disabled && event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressedKey = m_key;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ProfilePaneHoverRow::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (wasPressed && event->button() == Qt::LeftButton
        && ShapePaths::continuousRoundedRect(QRectF(rect()), hoverRowRadius)
               .contains(event->position())) {
        event->accept();
        emitClicked(m_pressedKey);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ProfilePaneHoverRow::emitClicked(const QString &key)
{
    // A page may take the row down from the first signal.
    const QPointer<ProfilePaneHoverRow> self(this);
    // The key refers to m_key or m_pressedKey, which a slot on clicked() can change or destroy
    // with the row, so it is copied before the first signal.
    const QString clickedKey = key;
    emit clicked();
    if (self)
        emit keyClicked(clickedKey);
}

void ProfilePaneHoverRow::keyPressEvent(QKeyEvent *event)
{
    const bool activates = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter;
    if (m_hasAction && activates && !event->isAutoRepeat()) {
        event->accept();
        // A disabled row still accepts the key, so the press does not travel on to the parent.
        if (!m_disabled)
            emitClicked(m_key);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProfilePaneHoverRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
}

void ProfilePaneHoverRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}
