#include "ProjectChip.h"

#include "KelvraFonts.h"
#include "KitLocale.h"
#include "Localizer.h"
#include "Palette.h"
#include "PressScaleButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

ProjectChip::ProjectChip(QWidget *parent)
    : KitButton(PressScaleButton::pressedScaleOf(PressScaleButton::Style::TaskButtonStyle),
                PressScaleButton::curveOf(PressScaleButton::Style::TaskButtonStyle), parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(chipHeight);
}

void ProjectChip::setEntry(const ProjectFilterEntry &entry, bool chosen)
{
    if (m_entry == entry && m_chosen == chosen)
        return;
    m_entry = entry;
    m_chosen = chosen;
    setChecked(chosen);
    setObjectName(QStringLiteral("taskProjectChip-") + entry.id);
    setAccessibleName(entry.name + QLatin1Char(' ') + QString::number(entry.count)
                      + Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", " 条"))));
    update();
}

void ProjectChip::paintButton(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(shape, Palette::withOpacity(Palette::inkColor(), m_chosen ? 0.08 : 0.045));
    const QRect inner = rect().adjusted(10, 9, -10, -9);
    const QFont countFont = KelvraFonts::system(20, QFont::DemiBold);
    const int countHeight = QFontMetrics(countFont).height();
    painter.setFont(countFont);
    painter.setPen(Palette::inkColor());
    painter.drawText(QRect(inner.left(), inner.top(), inner.width(), countHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_entry.count));
    painter.setFont(KelvraFonts::system(11, QFont::Medium));
    painter.setPen(Palette::mutedInkColor());
    const QRect nameRect(inner.left(), inner.top() + countHeight + 5, inner.width(),
                         inner.bottom() - inner.top() - countHeight - 5);
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_entry.name);
}
