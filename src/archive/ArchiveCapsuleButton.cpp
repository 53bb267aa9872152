#include "ArchiveCapsuleButton.h"

#include "KelvraFonts.h"
#include "Palette.h"
#include "Symbols.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int menuHeight = 36;
constexpr int menuPadding = 12;
constexpr int chipPaddingX = 10;
constexpr int chipPaddingY = 6;
constexpr int gap = 6;
constexpr int chevronSide = 11;

const QFont &countFont()
{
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
    updateGeometry();
    update();
}

QFont ArchiveCapsuleButton::titleFont() const
{
    if (m_style == Style::Menu)
        return KelvraFonts::system(13, QFont::Medium);
    return KelvraFonts::system(11, m_chosen ? QFont::DemiBold : QFont::Medium);
}

QSize ArchiveCapsuleButton::sizeHint() const
{
    const QFontMetrics title(titleFont());
    if (m_style == Style::Menu)
        return {2 * menuPadding + title.horizontalAdvance(m_title) + gap + chevronSide, menuHeight};
    const QFontMetrics count(countFont());
    return {2 * chipPaddingX + title.horizontalAdvance(m_title) + gap
                + count.horizontalAdvance(QString::number(m_count)),
            2 * chipPaddingY + std::max(title.height(), count.height())};
}

void ArchiveCapsuleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = bounds.height() / 2;
    const QColor fill = m_style == Style::Chip && m_chosen
        ? Palette::selectionTint()
        : Palette::withOpacity(Palette::surfaceWhite(), 0.78);
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(bounds, radius, radius);
    if (!isEnabled())
        painter.setOpacity(0.5);

    const QFont title = titleFont();
    painter.setFont(title);
    painter.setPen(Palette::inkColor());
    if (m_style == Style::Menu) {
        const QRectF chevron(width() - menuPadding - chevronSide, (height() - chevronSide) / 2.0,
                             chevronSide, chevronSide);
        const QRectF text(menuPadding, 0, chevron.left() - gap - menuPadding, height());
        painter.drawText(
            text, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(title).elidedText(m_title, Qt::ElideRight, int(text.width())));
        Symbols::paint(painter, QStringLiteral("chevron.down"), chevron, Palette::inkColor());
        return;
    }
    const int titleWidth = QFontMetrics(title).horizontalAdvance(m_title);
    painter.drawText(QRectF(chipPaddingX, 0, titleWidth, height()), Qt::AlignVCenter, m_title);
    painter.setFont(countFont());
    painter.setPen(Palette::withOpacity(Palette::inkColor(), 0.46));
    painter.drawText(QRectF(chipPaddingX + titleWidth + gap, 0, width(), height()),
                     Qt::AlignVCenter | Qt::AlignLeft, QString::number(m_count));
}
