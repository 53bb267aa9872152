/*
 * Sizes and paints a capsule button in two forms: a menu button with a title and a chevron, and a
 * chip with a title and a count. Each setter ignores an unchanged value, and otherwise asks the
 * layout for a new size and then for a repaint. sizeHint() and paintEvent() share the same
 * paddings, fonts and title width, so a change to one has to be matched in the other or text is
 * cut.
 */
#include "ArchiveCapsuleButton.h"

#include "KelvraFonts.h"
#include "Palette.h"
#include "Symbols.h"
#include "TextMeasures.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr int menuHeight = 36;
constexpr int menuPadding = 12;
constexpr int chipPaddingX = 10;
constexpr int chipPaddingY = 6;
constexpr int gap = 6;
constexpr int chevronSide = 11;

const QFont &countFont()
{
    // Built at the first call, so no QFont exists before main has set up the application.
    static const QFont font = KelvraFonts::system(11, QFont::Medium);
    return font;
}

} // namespace

ArchiveCapsuleButton::ArchiveCapsuleButton(Style style, QWidget *parent)
    : QAbstractButton(parent)
    , m_style(style)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ArchiveCapsuleButton::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    updateGeometry();
    update();
}

void ArchiveCapsuleButton::setCount(qsizetype count)
{
    if (count == m_count)
        return;
    m_count = count;
    updateGeometry();
    update();
}

void ArchiveCapsuleButton::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    // A chosen chip's title is drawn in DemiBold, see titleFont(), so its width can change along
    // with the tint.
    updateGeometry();
    update();
}

QFont ArchiveCapsuleButton::titleFont() const
{
    if (m_style == Style::Menu)
        return KelvraFonts::system(13, QFont::Medium);
    return KelvraFonts::system(11, m_chosen ? QFont::DemiBold : QFont::Medium);
}

// The title's own width, rounded up: the whole-pixel advance may fall short of it, and a button
// given exactly its hint would then cut the title's last letters.
int ArchiveCapsuleButton::titleWidth() const
{
    return qCeil(TextMeasures::advance(titleFont(), m_title));
}

QRectF ArchiveCapsuleButton::menuTitleRect() const
{
    // At a width of 148 the chevron starts at 125 and the title gets 107 pixels, from 12 to 119.
    const double chevronLeft = width() - menuPadding - chevronSide;
    return {double(menuPadding), 0, chevronLeft - gap - menuPadding, double(height())};
}

QSize ArchiveCapsuleButton::sizeHint() const
{
    if (m_style == Style::Menu)
        return {2 * menuPadding + titleWidth() + gap + chevronSide, menuHeight};
    const QFontMetrics title(titleFont());
    const QFontMetrics count(countFont());
    return {2 * chipPaddingX + titleWidth() + gap
                + qCeil(TextMeasures::advance(countFont(), QString::number(m_count))),
            2 * chipPaddingY + std::max(title.height(), count.height())};
}

QString ArchiveCapsuleButton::shownTitle() const
{
    if (m_style != Style::Menu)
        return m_title;
    return TextMeasures::elidedRight(titleFont(), m_title, menuTitleRect().width());
}

void ArchiveCapsuleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps it sharp and
    // inside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = bounds.height() / 2;
    const QColor fill = m_style == Style::Chip && m_chosen
        ? Palette::selectionTint()
        : Palette::withOpacity(Palette::surfaceWhite(), 0.78);
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(bounds, radius, radius);
    // Set after the capsule is drawn, so a disabled button fades its title, count and chevron but
    // not its surface.
    if (!isEnabled())
        painter.setOpacity(0.5);

    const QFont title = titleFont();
    painter.setFont(title);
    painter.setPen(Palette::inkColor());
    if (m_style == Style::Menu) {
        const QRectF chevron(width() - menuPadding - chevronSide, (height() - chevronSide) / 2.0,
                             chevronSide, chevronSide);
        painter.drawText(menuTitleRect(), Qt::AlignVCenter | Qt::AlignLeft, shownTitle());
        Symbols::paint(painter, QStringLiteral("chevron.down"), chevron, Palette::inkColor());
        return;
    }
    const int titleRoom = titleWidth();
    painter.drawText(QRectF(chipPaddingX, 0, titleRoom, height()), Qt::AlignVCenter, m_title);
    painter.setFont(countFont());
    painter.setPen(Palette::withOpacity(Palette::inkColor(), 0.46));
    // The rectangle reaches past the right edge on purpose: the text is left-aligned, so only its
    // start matters, and at the hinted size the count fits.
    painter.drawText(QRectF(chipPaddingX + titleRoom + gap, 0, width(), height()),
                     Qt::AlignVCenter | Qt::AlignLeft, QString::number(m_count));
}
