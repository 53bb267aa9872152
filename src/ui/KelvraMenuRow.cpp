/*
 * Paints a menu row by hand over a button that supplies clicks and keyboard handling. Selection is
 * kept twice, in m_selected for painting and in the button's checked state for accessibility, and
 * setSelected changes both together. The avatar is a child widget placed by resizeEvent, while
 * titleLeft moves the text aside for it, so both must use the same column widths.
 */
#include "KelvraMenuRow.h"

#include "AvatarPalette.h"
#include "KelvraAvatar.h"
#include "KelvraFonts.h"
#include "KeyboardFocusRing.h"
#include "KitMetrics.h"
#include "Palette.h"
#include "ShapePaths.h"
#include "Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double menuRowPadding = 8;
constexpr double menuRowCheckWidth = 14;
constexpr double menuRowSpacing = 8;
constexpr double menuRowAvatar = 22;

} // namespace

KelvraMenuRow::KelvraMenuRow(const QString &title, bool selected, QWidget *parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_selected(selected)
{
    // Checkable only so that assistive technology reads the mark; clicks never toggle it.
    setCheckable(true);
    // Has to follow setCheckable, since Qt ignores setChecked on a button that is not checkable.
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    KeyboardFocusRing::setOutline(this, KitMetrics::menuItemRadius);
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(minimumRowHeight);
    setAccessibleName(title);
}

// Overwrites the accessible name too, so a caller with its own wording must set that again
// afterwards.
void KelvraMenuRow::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    setAccessibleName(title);
    update();
}

void KelvraMenuRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    setChecked(selected);
    update();
}

void KelvraMenuRow::setAvatar(const std::optional<QString> &url, const std::optional<QString> &name,
                              const QString &colorName, const QString &seed)
{
    // A missing name removes the avatar even when a URL is given.
    if (!name) {
        delete m_avatar;
        m_avatar = nullptr;
        update();
        return;
    }
    const QColor fallback
        = AvatarPalette::avatarPaletteColor(seed.isEmpty() ? *name : seed, colorName);
    if (!m_avatar) {
        m_avatar
            = new KelvraAvatar(url, KelvraAvatar::initialOf(*name), menuRowAvatar, fallback, this);
        // Lets clicks on the picture reach the row beneath.
        m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child created under a parent already on screen stays hidden until it is shown.
        m_avatar->show();
    } else {
        m_avatar->setUrl(url);
        m_avatar->setInitial(KelvraAvatar::initialOf(*name));
        m_avatar->setFallback(fallback);
    }
    // Adding an avatar does not resize the row, so the placement is run directly; the handler
    // never reads its event, which makes null acceptable here.
    resizeEvent(nullptr);
    update();
}

double KelvraMenuRow::titleLeft() const
{
    // Without an avatar the title starts at 8 + 14 + 8 = 30, with one at 30 + 22 + 8 = 60.
    double x = menuRowPadding + menuRowCheckWidth + menuRowSpacing;
    if (m_avatar)
        x += menuRowAvatar + menuRowSpacing;
    return x;
}

QSize KelvraMenuRow::sizeHint() const
{
    // Measured in the weight of a selected row, so marking a row leaves its hint unchanged.
    const QFontMetricsF m(KelvraFonts::system(13, QFont::DemiBold));
    return {qCeil(titleLeft() + m.horizontalAdvance(m_title) + menuRowPadding), minimumRowHeight};
}

void KelvraMenuRow::resizeEvent(QResizeEvent *)
{
    if (m_avatar) {
        const double x = menuRowPadding + menuRowCheckWidth + menuRowSpacing;
        // In a row 32 high the avatar sits at x 30, y (32 − 22) / 2 = 5.
        m_avatar->setGeometry(qRound(x), qRound((height() - menuRowAvatar) / 2),
                              qRound(menuRowAvatar), qRound(menuRowAvatar));
    }
}

void KelvraMenuRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hovered) {
        p.fillPath(ShapePaths::continuousRoundedRect(QRectF(rect()), 6),
                   Palette::withOpacity(Palette::inkColor(), 0.08));
    }
    if (m_selected) {
        const QRectF check(menuRowPadding, (height() - 11) / 2.0, 11, 11);
        // The shift of 1.5 centres the 11-wide mark in its 14-wide column.
        Symbols::paint(p, QStringLiteral("checkmark"), check.translated(1.5, 0),
                       Palette::inkColor(), 1.45);
    }
    const QFont font = KelvraFonts::system(13, m_selected ? QFont::DemiBold : QFont::Normal);
    p.setFont(font);
    p.setPen(Palette::inkColor());
    const double left = titleLeft();
    // Held at zero for a row narrower than its columns, where the subtraction turns negative.
    const QRectF textRect(left, 0, std::max(0.0, width() - left - menuRowPadding), height());
    const QString shown = QFontMetricsF(font).elidedText(m_title, Qt::ElideRight, textRect.width());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// Qt calls this on a click. The empty body keeps the checked state in step with m_selected until
// the owner calls setSelected.
void KelvraMenuRow::nextCheckState()
{ }

void KelvraMenuRow::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    if (!m_hovered) {
        m_hovered = true;
        update();
    }
}

void KelvraMenuRow::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    if (m_hovered) {
        m_hovered = false;
        update();
    }
}
