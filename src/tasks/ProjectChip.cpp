/*
 * Draws a checkable chip showing a project's count above its name, which wraps onto at most two
 * lines. setEntry stores the entry and the chosen flag, and painting reads both back. The height
 * is fixed from the same insets, gap and fonts that the painting uses, so these must change
 * together.
 */
#include "ProjectChip.h"

#include "KelvraFonts.h"
#include "KeyboardFocusRing.h"
#include "KitLocale.h"
#include "Localizer.h"
#include "PaintBands.h"
#include "Palette.h"
#include "PressScaleButton.h"
#include "TextMeasures.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double chipRadius = 12;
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

} // namespace

int ProjectChip::chipHeight()
{
    // Reserves both name lines even when the name needs one, so chips keep equal heights whatever
    // their names.
    return insetY + QFontMetrics(countFont()).height() + countNameGap
        + nameLinesShown * QFontMetrics(nameFont()).lineSpacing() + insetY;
}

ProjectChip::ProjectChip(QWidget *parent)
    : KitButton(PressScaleButton::pressedScaleOf(PressScaleButton::Style::TaskButtonStyle),
                PressScaleButton::curveOf(PressScaleButton::Style::TaskButtonStyle), parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    KeyboardFocusRing::setOutline(this, chipRadius);
    setFixedHeight(chipHeight());
}

void ProjectChip::setEntry(const ProjectFilterEntry &entry, bool chosen)
{
    // Skips the work when nothing changed; a new count under the same name must make the entries
    // compare unequal to be shown.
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

QStringList ProjectChip::nameLines() const
{
    // Wraps to the same width that paintButton draws in: a chip 120 wide leaves 100. Below 20 the
    // clamp keeps the width from going negative.
    const int width = std::max(0, this->width() - 2 * insetX);
    return TextMeasures::wrappedLines(nameFont(), m_entry.name, width, nameLinesShown);
}

void ProjectChip::paintButton(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), chipRadius, chipRadius);
    // The tint follows the flag from setEntry, not the button's own checked state.
    PaintBands::fillPath(painter, shape,
                         Palette::withOpacity(Palette::inkColor(), m_chosen ? 0.08 : 0.045));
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
    // With a count 24 high and a line spacing of 14, the names start at 38 and 52 and end at 66;
    // the lower inset brings that to 75, the height chipHeight returns.
    int top = inner.top() + countHeight + countNameGap;
    for (const QString &line : nameLines()) {
        painter.drawText(QRect(inner.left(), top, inner.width(), lineSpacing),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        top += lineSpacing;
    }
}
