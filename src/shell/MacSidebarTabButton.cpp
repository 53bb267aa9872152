#include "MacSidebarTabButton.h"

#include "AppTabRawValue.h"
#include "Localizer.h"
#include "MacSidebarGlyph.h"
#include "NoticeDot.h"
#include "Palette.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

MacSidebarTabButton::MacSidebarTabButton(AppTab item, QWidget *parent)
    : QAbstractButton(parent)
    , m_item(item)
{
    setObjectName(QStringLiteral("sidebarTab-") + AppTabRawValue::of(item));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(48, 48);
    setFocusPolicy(Qt::TabFocus);
    refreshTexts();
}

QString MacSidebarTabButton::titleKey(AppTab item, bool showsDot)
{
    if (showsDot && item == AppTab::Notice)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "处理中心，有待处理"));
    return AppTabRawValue::titleKey(item);
}

QString MacSidebarTabButton::title() const
{
    return Localizer::text(titleKey(m_item, m_showsDot), locale());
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
    update();
}

void MacSidebarTabButton::setShowsDot(bool showsDot)
{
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
    update();
}

QSize MacSidebarTabButton::sizeHint() const
{
    return QSize(48, 48);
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

bool MacSidebarTabButton::hitButton(const QPoint &pos) const
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 14, 14);
    return shape.contains(QPointF(pos));
}

void MacSidebarTabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    if (m_selected) {
        QPainterPath shape;
        shape.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        painter.fillPath(shape, Palette::withOpacity(Palette::inkColor(), 0.06));
        painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.12), 1));
        painter.drawPath(shape);
    } else if (m_hovered) {
        QPainterPath shape;
        shape.addRoundedRect(bounds, 14, 14);
        painter.fillPath(shape, Palette::withOpacity(Palette::inkColor(), 0.05));
    }
    const QRectF glyph(bounds.center() - QPointF(20, 20), QSizeF(40, 40));
    MacSidebarGlyph::paint(painter, m_item, m_selected || m_hovered, glyph);
    if (m_showsDot) {
        const QPointF dot = glyph.topLeft() + QPointF(2 + 6, 2 + 6);
        NoticeDot::paint(painter,
                         QRectF(dot - QPointF(NoticeDot::side / 2.0, NoticeDot::side / 2.0),
                                QSizeF(NoticeDot::side, NoticeDot::side)));
    }
}
