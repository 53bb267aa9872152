/*
 * Paints a list entry by hand, with a menu button as its one child widget, and reports a left
 * click or an activating key as clicked(). rowHeight() and paintEvent() measure with the same
 * fonts and gaps, so a change to one needs the same change in the other. Changes that affect the
 * height call updateGeometry(); the others only repaint. Selection is set from outside: a click
 * does not change it here.
 */
#include "ProfilePaneSourceRow.h"

#include "KelvraFonts.h"
#include "KeyboardFocusRing.h"
#include "KitAccessibility.h"
#include "Palette.h"
#include "ProfilePaneMenuButton.h"
#include "ShapePaths.h"
#include "Symbols.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

QFont sourceRowTitleFont()
{
    return KelvraFonts::system(15, QFont::Normal);
}

QFont sourceRowDetailFont()
{
    return KelvraFonts::system(13, QFont::Medium);
}

} // namespace

ProfilePaneSourceRow::ProfilePaneSourceRow(const QString &title, const QString &detail,
                                           const std::optional<QString> &systemImage, double indent,
                                           QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_detail(detail)
    , m_systemImage(systemImage)
    , m_indent(indent)
{
    KitAccessibility::setSelectableRow(this, false);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // A button to the keyboard too: Tab reaches it, Space and Return press it; a click leaves
    // the focus where it was, as a search field beside the rows keeps it.
    setFocusPolicy(Qt::TabFocus);
    KeyboardFocusRing::setOutline(this, 18);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    nameForAccessibility();
}

void ProfilePaneSourceRow::nameForAccessibility()
{
    setAccessibleName(m_detail.isEmpty() ? m_title : m_title + QStringLiteral("，") + m_detail);
}

void ProfilePaneSourceRow::setDetail(const QString &detail)
{
    if (m_detail == detail)
        return;
    // The height changes only when the detail line appears or goes: from empty to "3" needs a new
    // layout, from "3" to "4" just a repaint.
    const bool lines = m_detail.isEmpty() != detail.isEmpty();
    m_detail = detail;
    // A count filled in after the row is made is read out with the title.
    nameForAccessibility();
    if (lines)
        updateGeometry();
    update();
}

void ProfilePaneSourceRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    KitAccessibility::setSelectableRow(this, selected);
    update();
}

void ProfilePaneSourceRow::setMenu(const QString &menuSymbol, const QString &menuLabel)
{
    // The button is made once, so its click is connected once.
    if (!m_menu) {
        m_menu = new ProfilePaneMenuButton(menuSymbol, menuLabel, this);
        connect(m_menu, &QAbstractButton::clicked, this, &ProfilePaneSourceRow::menuClicked);
        // A child made after its parent is on screen stays hidden until it is shown.
        m_menu->show();
    }
    // Making the button does not resize the row, so it is placed by hand; the handler does not use
    // its event, which is why null will do.
    resizeEvent(nullptr);
    updateGeometry();
}

QColor ProfilePaneSourceRow::fillColor() const
{
    // Selection wins over hover, so the tint does not change under the pointer.
    if (m_selected)
        return Palette::selectionTint();
    if (m_hovered)
        return Palette::withOpacity(Palette::inkColor(), 0.05);
    return Qt::transparent;
}

double ProfilePaneSourceRow::contentLeft() const
{
    return 12 + m_indent;
}

double ProfilePaneSourceRow::rowHeight() const
{
    const double title = QFontMetricsF(sourceRowTitleFont()).height();
    const double detail
        = m_detail.isEmpty() ? 0 : 2 + QFontMetricsF(sourceRowDetailFont()).height();
    const double symbol = m_systemImage ? 36 : 0;
    // The tallest of text, symbol and menu button decides, with 12 points above and below. A title
    // of 18 and a detail of 16 make 18 + 2 + 16 = 36, as tall as a symbol, so the row is 60; a
    // lone title of 18 beside a menu button gives 24 + 28 = 52.
    return 24 + std::max({title + detail, symbol, m_menu ? 28.0 : 0.0});
}

QSize ProfilePaneSourceRow::sizeHint() const
{
    // The vertical policy is Fixed, so this height is the one a layout uses, while the width may
    // grow or shrink.
    return {200, qCeil(rowHeight())};
}

void ProfilePaneSourceRow::resizeEvent(QResizeEvent *)
{
    // The button sits 12 points from the right edge, centred in height.
    if (m_menu)
        m_menu->move(width() - 12 - 28, (height() - 28) / 2);
}

void ProfilePaneSourceRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = fillColor();
    if (fill.alpha() > 0)
        p.fillPath(ShapePaths::continuousRoundedRect(QRectF(rect()), 18), fill);
    double x = contentLeft();
    if (m_systemImage) {
        const QRectF box(x, (height() - 36) / 2.0, 36, 36);
        Symbols::paint(p, *m_systemImage, QRectF(box.center() - QPointF(9, 9), QSizeF(18, 18)),
                       Palette::withOpacity(Palette::inkColor(), 0.55));
        x += 36 + 12;
    }
    // The text ends before the menu button and a 4-point gap, or at the 12-point padding without
    // one.
    const double right = m_menu ? width() - 12 - 28 - 4 : width() - 12;
    const QFontMetricsF titleMetrics(sourceRowTitleFont());
    const QFontMetricsF detailMetrics(sourceRowDetailFont());
    const double textHeight
        = titleMetrics.height() + (m_detail.isEmpty() ? 0 : 2 + detailMetrics.height());
    double y = (height() - textHeight) / 2.0;
    // At a width of 300 with a symbol, a menu and no indent, x is 60 and right is 256, which
    // leaves 188. A very narrow row would go below zero, so the width is held at 0.
    const double textWidth = std::max(0.0, right - 8 - x);
    p.setFont(sourceRowTitleFont());
    p.setPen(Palette::inkColor());
    p.drawText(QRectF(x, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
    if (!m_detail.isEmpty()) {
        y += titleMetrics.height() + 2;
        p.setFont(sourceRowDetailFont());
        p.setPen(Palette::withOpacity(Palette::inkColor(), 0.46));
        p.drawText(QRectF(x, y, textWidth, detailMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   detailMetrics.elidedText(m_detail, Qt::ElideRight, textWidth));
    }
}

void ProfilePaneSourceRow::mousePressEvent(QMouseEvent *event)
{
    // A left press on the menu button's shape is accepted by that child and does not arrive here,
    // so opening the menu does not click the row.
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ProfilePaneSourceRow::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    // The press ends with this release wherever it lands, so sliding off the rounded shape before
    // letting go cancels the click.
    m_pressed = false;
    if (wasPressed && event->button() == Qt::LeftButton
        && ShapePaths::continuousRoundedRect(QRectF(rect()), 18).contains(event->position())) {
        event->accept();
        emit clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ProfilePaneSourceRow::keyPressEvent(QKeyEvent *event)
{
    const bool activates = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter;
    // Repeats from a held key are left out, so one long press clicks once.
    if (activates && !event->isAutoRepeat()) {
        event->accept();
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProfilePaneSourceRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
}

// Qt sends the row no leave event when the pointer moves onto a child, so the wash stays while the
// menu button is hovered.
void ProfilePaneSourceRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}
