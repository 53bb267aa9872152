#include "ProjectChip.h"

#include "KelvraFonts.h"
#include "KitLocale.h"
#include "Localizer.h"
#include "Palette.h"
#include "PressScaleButton.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {

constexpr int insetX = 10;
constexpr int insetY = 9;
constexpr int countNameGap = 5;
constexpr int nameLinesShown = 2;

QFont countFont()
{
    return KelvraFonts::system(20, QFont::DemiBold);
}

QFont nameFont()
{
    return KelvraFonts::system(11, QFont::Medium);
}

// The name broken at `width` into at most two lines; text left over is cut from the second
// line with an ellipsis.
QStringList breakName(const QString &name, int width)
{
    const QFont font = nameFont();
    QTextLayout layout(name, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == nameLinesShown - 1) {
            lines << QFontMetrics(font).elidedText(name.mid(line.textStart()), Qt::ElideRight,
                                                   width);
            break;
        }
        lines << name.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

int ProjectChip::chipHeight()
{
    return insetY + QFontMetrics(countFont()).height() + countNameGap
        + nameLinesShown * QFontMetrics(nameFont()).lineSpacing() + insetY;
}

ProjectChip::ProjectChip(QWidget *parent)
    : KitButton(PressScaleButton::pressedScaleOf(PressScaleButton::Style::TaskButtonStyle),
                PressScaleButton::curveOf(PressScaleButton::Style::TaskButtonStyle), parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(chipHeight());
}

void ProjectChip::setEntry(const ProjectFilterEntry &entry, bool chosen)
{
    if (m_entry == entry && m_chosen == chosen)
        return;
    if (m_entry.name != entry.name)
        m_linesWidth = -1;
    m_entry = entry;
    m_chosen = chosen;
    setChecked(chosen);
    setObjectName(QStringLiteral("taskProjectChip-") + entry.id);
    setAccessibleName(entry.name + QLatin1Char(' ') + QString::number(entry.count)
                      + Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", " 条"))));
    update();
}

QStringList ProjectChip::nameLines() const
{
    const int width = std::max(0, this->width() - 2 * insetX);
    if (m_linesWidth != width) {
        m_nameLines = breakName(m_entry.name, width);
        m_linesWidth = width;
    }
    return m_nameLines;
}

void ProjectChip::paintButton(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(shape, Palette::withOpacity(Palette::inkColor(), m_chosen ? 0.08 : 0.045));
    const QRect inner = rect().adjusted(insetX, insetY, -insetX, -insetY);
    const int countHeight = QFontMetrics(countFont()).height();
    painter.setFont(countFont());
    painter.setPen(Palette::inkColor());
    painter.drawText(QRect(inner.left(), inner.top(), inner.width(), countHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_entry.count));
    const QFont font = nameFont();
    const int lineSpacing = QFontMetrics(font).lineSpacing();
    painter.setFont(font);
    painter.setPen(Palette::mutedInkColor());
    int top = inner.top() + countHeight + countNameGap;
    for (const QString &line : nameLines()) {
        painter.drawText(QRect(inner.left(), top, inner.width(), lineSpacing),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        top += lineSpacing;
    }
}
