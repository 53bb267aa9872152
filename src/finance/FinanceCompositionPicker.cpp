/*
 * Paints a two-part switch and turns a mouse press into a choice of side. The flag m_expense
 * decides which half is highlighted, and a press is compared with it. A press that changes the
 * side goes through setExpense() and then emits picked(), while a direct call to setExpense()
 * repaints without a signal.
 */
#include "FinanceCompositionPicker.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "Palette.h"

#include <QMouseEvent>
#include <QPainter>

FinanceCompositionPicker::FinanceCompositionPicker(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(112, 24);
    setCursor(Qt::PointingHandCursor);
    setFont(KelvraFonts::system(12, QFont::Medium));
    LanguageFollower::follow(this, [this] {
        setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "构成类型")));
        // The names are looked up in paintEvent(), so a repaint is enough to show them in the new
        // language.
        update();
    });
}

void FinanceCompositionPicker::setExpense(bool expense)
{
    if (m_expense == expense)
        return;
    m_expense = expense;
    update();
}

void FinanceCompositionPicker::mousePressEvent(QMouseEvent *event)
{
    // The middle belongs to the right half: at a width of 112, x = 56 picks expense.
    const bool expense = event->position().x() >= width() / 2.0;
    event->accept();
    if (expense != m_expense) {
        setExpense(expense);
        emit picked(expense);
    }
}

void FinanceCompositionPicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::withOpacity(Palette::inkColor(), 0.06));
    p.drawRoundedRect(track, 7, 7);
    const double half = track.width() / 2;
    // The track is 111 wide, so each half is 55.5 and the highlight 51.5, starting at 2.5 or 58.
    const QRectF chosen(track.left() + (m_expense ? half : 0) + 2, track.top() + 2, half - 4,
                        track.height() - 4);
    p.setBrush(Qt::white);
    p.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.08), 0.5));
    p.drawRoundedRect(chosen, 5, 5);
    const QString names[2] = {kitText(QT_TRANSLATE_NOOP("Kelvra", "收入")),
                              kitText(QT_TRANSLATE_NOOP("Kelvra", "支出"))};
    for (int i = 0; i < 2; ++i) {
        p.setPen((i == 1) == m_expense ? Palette::inkColor() : Palette::mutedInkColor());
        p.drawText(QRectF(track.left() + i * half, track.top(), half, track.height()),
                   Qt::AlignCenter, names[i]);
    }
}
