/*
 * Paints a filter capsule and tracks two states apart from each other: on, which the owner sets
 * through setOn, and hovered, which pointer events set. A click only emits the button's signal and
 * leaves the on state as it was. Hover changes run through m_hover, whose value paintEvent reads
 * by way of hoverAmount. The size is worked out once, in the constructor, after the text is set.
 */
#include "NoticeFilterTab.h"

#include "KelvraFonts.h"
#include "KitAccessibility.h"
#include "Localizer.h"
#include "Motion.h"
#include "PaintBands.h"
#include "Palette.h"
#include "ShadowPainter.h"
#include "ShapePaths.h"
#include "ValueAnimator.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

NoticeFilterTab::NoticeFilterTab(const QString &title, bool isOn, QWidget *parent)
    : QAbstractButton(parent)
    , m_on(isOn)
    , m_hover(new ValueAnimator(0, this))
{
    // Read as a button that carries the selected trait while on; set before the name, whose
    // change first makes the tab known to assistive technology.
    KitAccessibility::setSelectableRow(this, m_on);
    setText(Localizer::text(title));
    setAccessibleName(text());
    setCheckable(false);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize NoticeFilterTab::sizeHint() const
{
    const QFontMetricsF metrics(KelvraFonts::system(11, QFont::Bold));
    // Rounded up so that the title is not cut: an advance of 30.2 gives 31 + 20 = 51, and a widget
    // 57 wide and 35 high with the shadow room.
    const int width = int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * sidePadding;
    return {width + 2 * shadowRoom, height + 2 * shadowRoom};
}

QRectF NoticeFilterTab::capsuleRect() const
{
    return QRectF(rect()).adjusted(shadowRoom, shadowRoom, -shadowRoom, -shadowRoom);
}

void NoticeFilterTab::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    KitAccessibility::setSelectableRow(this, on);
    update();
}

double NoticeFilterTab::hoverAmount() const
{
    // The animator keeps following the pointer while the tab is on, so a tab switched off under
    // the pointer shows its hover fill again.
    return m_on ? 0 : m_hover->value();
}

void NoticeFilterTab::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    if (Motion::reduceMotion())
        m_hover->jumpTo(hovered ? 1 : 0);
    else
        m_hover->animateTo(hovered ? 1 : 0, Motion::hoverSpring());
    update();
}

void NoticeFilterTab::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void NoticeFilterTab::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void NoticeFilterTab::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = capsuleRect();
    const QPainterPath shape = ShapePaths::capsule(capsule);
    if (m_on) {
        PaintBands::fillPath(p, shape, Palette::inkColor());
    } else {
        // Painted back to front: shadow, light fill, hover tint, hairline.
        ShadowPainter::drawCapsuleShadow(p, capsule, QColor(0, 0, 0, int(0.035 * 255)), 3,
                                         QPointF(0, 1.5));
        PaintBands::fillPath(p, shape, Palette::withOpacity(Qt::white, 0.78));
        PaintBands::fillPath(p, shape,
                             Palette::withOpacity(Palette::inkColor(), 0.08 * hoverAmount()));
        p.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
        // Half a point in, the 1-point line lies wholly within the capsule's edge.
        PaintBands::drawPath(p, ShapePaths::capsule(capsule.adjusted(0.5, 0.5, -0.5, -0.5)));
    }
    p.setFont(KelvraFonts::system(11, QFont::Bold));
    p.setPen(m_on ? QColor(Qt::white) : Palette::withOpacity(Palette::inkColor(), 0.62));
    p.drawText(capsule, Qt::AlignCenter, text());
}
