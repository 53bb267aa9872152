/*
 * A square button that paints its page's glyph and blends between idle, hovered and selected
 * looks. The setters return early when nothing changes, otherwise store the state and send an
 * animator towards 0 or 1; paintEvent() mixes the looks from the animators' current values. The
 * title depends on the dot and the locale, so a change of either runs refreshTexts(). A click does
 * not select the button: that takes a call to setSelected().
 */
#include "MacSidebarTabButton.h"

#include "KeyboardFocusRing.h"
#include "KitAccessibility.h"
#include "KitMetrics.h"
#include "Localizer.h"
#include "MacSidebarGlyph.h"
#include "NoticeDot.h"
#include "PageDescriptor.h"
#include "PaintBands.h"
#include "Palette.h"
#include "ValueAnimator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The pointer's arrival and departure: ease-out 0.12 s.
Motion::Curve hoverEaseOut()
{
    return {120, QEasingCurve(QEasingCurve::OutQuad)};
}

} // namespace

MacSidebarTabButton::MacSidebarTabButton(const PageDescriptor &page, QWidget *parent)
    : QAbstractButton(parent)
    , m_page(page)
    , m_hoverAmount(new ValueAnimator(0, this))
    , m_selectedAmount(new ValueAnimator(0, this))
{
    // Read as a button that carries the selected trait while its page is open; set before the
    // name, whose change first makes the button known to assistive technology.
    KitAccessibility::setSelectableRow(this, m_selected);
    setObjectName(QStringLiteral("sidebarTab-") + page.id);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(KitMetrics::sidebarButtonSide, KitMetrics::sidebarButtonSide);
    // Focus comes by the Tab key only; a click leaves it where it was.
    setFocusPolicy(Qt::TabFocus);
    KeyboardFocusRing::setOutline(this, KitMetrics::sidebarButtonRadius);
    refreshTexts();
}

AppTab MacSidebarTabButton::item() const
{
    return m_page.tab;
}

QString MacSidebarTabButton::title() const
{
    const bool attention = m_showsDot && !m_page.attentionTitleKey.isEmpty();
    // Looked up in the widget's own locale, which is why changeEvent() has to refresh the texts.
    return Localizer::text(attention ? m_page.attentionTitleKey : m_page.titleKey, locale());
}

void MacSidebarTabButton::refreshTexts()
{
    setToolTip(title());
    setAccessibleName(title());
}

void MacSidebarTabButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    // Assistive technology gets the new state at once, while the look takes the length of the
    // spring.
    KitAccessibility::setSelectableRow(this, selected);
    m_selectedAmount->animateTo(selected ? 1 : 0, Motion::sidebarSpring());
    update();
}

double MacSidebarTabButton::selectedAmount() const
{
    return m_selectedAmount->value();
}

void MacSidebarTabButton::setShowsDot(bool showsDot)
{
    // Only a page with a name for its waiting state carries a dot.
    showsDot = showsDot && !m_page.attentionTitleKey.isEmpty();
    // Compared after the narrowing above: for a page without an attention title true and false
    // both come out false, so a notice causes no needless refresh.
    if (m_showsDot == showsDot)
        return;
    m_showsDot = showsDot;
    refreshTexts();
    update();
}

void MacSidebarTabButton::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    m_hoverAmount->animateTo(hovered ? 1 : 0, hoverEaseOut());
}

QSize MacSidebarTabButton::sizeHint() const
{
    return QSize(KitMetrics::sidebarButtonSide, KitMetrics::sidebarButtonSide);
}

void MacSidebarTabButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void MacSidebarTabButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void MacSidebarTabButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::LanguageChange)
        refreshTexts();
}

// QAbstractButton asks this for presses and releases, so clicks count only inside the rounded
// shape; the corner point (0, 0) lies outside the curve.
bool MacSidebarTabButton::hitButton(const QPoint &pos) const
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), KitMetrics::sidebarButtonRadius,
                         KitMetrics::sidebarButtonRadius);
    return shape.contains(QPointF(pos));
}

void MacSidebarTabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    // How far the selected look and the hover look have come in: the selection chrome or the
    // faint tint, and the colours over the greys.
    const double selectedAmount = m_selectedAmount->value();
    const double hoverAmount = m_hoverAmount->value();
    // The larger of the two, so a selected button keeps its colours when the pointer leaves: 1 and
    // 0 give 1.
    const double hover = std::max(selectedAmount, hoverAmount);
    // The hover tint gives way as the selection comes in: fully hovered and half selected, it is
    // 0.05 * 1 * 0.5 = 0.025. The first test also keeps the last factor from turning negative
    // should the value pass 1.
    if (selectedAmount < 1 && hoverAmount > 0) {
        QPainterPath shape;
        shape.addRoundedRect(bounds, KitMetrics::sidebarButtonRadius,
                             KitMetrics::sidebarButtonRadius);
        PaintBands::fillPath(
            painter, shape,
            Palette::withOpacity(Palette::inkColor(), 0.05 * hoverAmount * (1 - selectedAmount)));
    }
    if (selectedAmount > 0) {
        QPainterPath shape;
        // Half a point inwards, so that the outline of width 1 is not cut at the widget's edge.
        shape.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), KitMetrics::sidebarButtonRadius,
                             KitMetrics::sidebarButtonRadius);
        PaintBands::fillPath(painter, shape,
                             Palette::withOpacity(Palette::inkColor(), 0.06 * selectedAmount));
        painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.12 * selectedAmount), 1));
        PaintBands::drawPath(painter, shape);
    }
    constexpr double glyphSide = KitMetrics::sidebarGlyphSide;
    const QRectF glyph(bounds.center() - QPointF(glyphSide / 2, glyphSide / 2),
                       QSizeF(glyphSide, glyphSide));
    // The grey glyph stays at full opacity beneath the coloured one until that covers it. Fading
    // both, at 0.6 and 0.4, would leave solid parts only 0.76 opaque midway.
    if (hover < 1)
        MacSidebarGlyph::paint(painter, m_page, false, glyph);
    if (hover > 0) {
        painter.setOpacity(hover);
        MacSidebarGlyph::paint(painter, m_page, true, glyph);
        // Opacity is painter state; without the reset the dot would fade along with the glyph.
        painter.setOpacity(1);
    }
    if (m_showsDot) {
        // This is the dot's centre, 8 right of and 8 below the glyph's corner. Taking off half the
        // side gives the top left corner, so a change of NoticeDot::side leaves the centre in
        // place.
        const QPointF dot = glyph.topLeft() + QPointF(2 + 6, 2 + 6);
        NoticeDot::paint(painter,
                         QRectF(dot - QPointF(NoticeDot::side / 2.0, NoticeDot::side / 2.0),
                                QSizeF(NoticeDot::side, NoticeDot::side)));
    }
}
