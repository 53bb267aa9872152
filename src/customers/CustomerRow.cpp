/*
 * Paints a customer record as one row and holds no child widgets. setCustomer and setSelection
 * store what is to be shown and ask for a repaint when something differs. paintEvent then lays the
 * row out from the stored values and the current width, and sizeHint gives the height for the same
 * two fonts, so a change of fonts or gaps has to be made in both.
 */
#include "CustomerRow.h"

#include "KelvraFonts.h"
#include "KitLocale.h"
#include "KitText.h"
#include "Palette.h"
#include "ProfileSelectMark.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const char *const rowNoneMark = QT_TRANSLATE_NOOP("Kelvra", "无");
constexpr int itemGap = 12;
constexpr int lineGap = 2;
constexpr int minimumGap = 8;

// Built on the first call and then shared by the rows, so binding many of them creates no further
// fonts.
const QFont &nameFont()
{
    static const QFont font = KelvraFonts::system(15);
    return font;
}

const QFont &detailFont()
{
    static const QFont font = KelvraFonts::system(13);
    return font;
}

} // namespace

CustomerRow::CustomerRow(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString CustomerRow::displayText(const QString &text)
{
    return text.isEmpty() ? QString::fromUtf8(rowNoneMark) : text;
}

QString CustomerRow::accessibleLabel(const AppCustomerRecord &customer)
{
    return KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "%@，%@")),
                                {displayText(customer.name), kitText(displayText(customer.kind))});
}

void CustomerRow::setCustomer(const AppCustomerRecord &customer)
{
    // A list may bind the same record again and again; an equal one costs no repaint.
    if (m_customer == customer)
        return;
    m_customer = customer;
    setAccessibleName(accessibleLabel(customer));
    update();
}

void CustomerRow::setSelection(bool selecting, bool selected)
{
    if (m_selecting == selecting && m_selected == selected)
        return;
    m_selecting = selecting;
    m_selected = selected;
    update();
}

QSize CustomerRow::sizeHint() const
{
    const int height
        = QFontMetrics(nameFont()).height() + lineGap + QFontMetrics(detailFont()).height();
    // The taller of the two text lines and the check mark, whether or not select mode is on, so
    // switching it leaves the row height as it is.
    return {200, std::max(height, ProfileSelectMark::side)};
}

void CustomerRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect();
    int left = 0;
    if (m_selecting) {
        ProfileSelectMark::paintMark(
            painter, QPointF(0, (area.height() - ProfileSelectMark::side) / 2.0), m_selected, true);
        // The name and the phone start after the mark; outside select mode they start at 0.
        left = ProfileSelectMark::side + itemGap;
    }
    const QColor muted = Palette::withOpacity(Palette::inkColor(), 0.46);
    const QString kind = kitText(displayText(m_customer.kind));
    const QFontMetrics detailMetrics(detailFont());
    // A long kind gets at most a third of the row: at width 300 a kind of 40 keeps 40, one of 150
    // is cut to 100 and elided.
    const int kindWidth = std::min(detailMetrics.horizontalAdvance(kind), area.width() / 3);
    painter.setFont(detailFont());
    painter.setPen(muted);
    painter.drawText(QRect(area.width() - kindWidth, 0, kindWidth, area.height()),
                     Qt::AlignRight | Qt::AlignVCenter,
                     detailMetrics.elidedText(kind, Qt::ElideRight, kindWidth));

    // At width 300 with a kind of 40 and no mark, 300 - 40 - 8 - 0 leaves 252. A very narrow row
    // would go below zero, so the width stops at 0.
    const int textWidth = std::max(0, area.width() - kindWidth - minimumGap - left);
    const QFontMetrics nameMetrics(nameFont());
    const int blockHeight = nameMetrics.height() + lineGap + detailMetrics.height();
    const int top = (area.height() - blockHeight) / 2;
    painter.setFont(nameFont());
    painter.setPen(Palette::inkColor());
    painter.drawText(
        QRect(left, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(displayText(m_customer.name), Qt::ElideRight, textWidth));
    painter.setFont(detailFont());
    painter.setPen(muted);
    painter.drawText(
        QRect(left, top + nameMetrics.height() + lineGap, textWidth, detailMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        detailMetrics.elidedText(displayText(m_customer.phone), Qt::ElideRight, textWidth));
}
