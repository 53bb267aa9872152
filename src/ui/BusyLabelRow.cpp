/*
 * Lays out a spinner and a label as one centred row inside a button. place() positions the spinner
 * and labelLeft() the text, each from the same total of spinner, gap and label, so a change to one
 * needs the other. The spinner is a child of the button, made once and then shown or hidden.
 */
#include "BusyLabelRow.h"

#include "ProgressSpinner.h"

#include <QFontMetricsF>
#include <QPainter>

BusyLabelRow::BusyLabelRow(QWidget *button, const QColor &tint)
    : m_button(button)
    , m_tint(tint)
{ }

void BusyLabelRow::makeSpinner()
{
    if (m_spinner)
        return;
    m_spinner = new ProgressSpinner(ProgressSpinner::ControlSize::Small, m_button);
    m_spinner->setTint(m_tint);
    m_spinner->hide();
}

void BusyLabelRow::setTint(const QColor &tint)
{
    m_tint = tint;
    if (m_spinner)
        m_spinner->setTint(tint);
}

void BusyLabelRow::setBusy(bool busy, const QFont &font, const QString &label)
{
    m_busy = busy;
    if (busy)
        makeSpinner();
    if (m_spinner) {
        // Placed before it is shown, so it doesn't appear at an old position.
        place(font, label);
        m_spinner->setVisible(busy);
    }
}

int BusyLabelRow::spinnerWidth() const
{
    return m_busy && m_spinner ? m_spinner->diameter() + spinnerGap : 0;
}

qreal BusyLabelRow::labelLeft(const QFont &font, const QString &label) const
{
    const qreal labelWidth = QFontMetricsF(font).horizontalAdvance(label);
    const int indicator = spinnerWidth();
    // With a button of 200, a label of 60 and a spinner of 16, the label starts at (200 - 24 - 60)
    // / 2 + 24 = 82; place() puts the spinner at 58.
    return (m_button->width() - indicator - labelWidth) / 2 + indicator;
}

void BusyLabelRow::place(const QFont &font, const QString &label)
{
    if (!m_spinner)
        return;
    const int diameter = m_spinner->diameter();
    const qreal labelWidth = QFontMetricsF(font).horizontalAdvance(label);
    const qreal rowLeft = (m_button->width() - diameter - spinnerGap - labelWidth) / 2;
    m_spinner->setGeometry(qRound(rowLeft), (m_button->height() - diameter) / 2, diameter,
                           diameter);
}

void BusyLabelRow::drawLabel(QPainter &painter, const QRectF &bounds, const QFont &font,
                             const QString &label) const
{
    painter.setFont(font);
    if (!m_busy) {
        painter.drawText(bounds, Qt::AlignCenter, label);
        return;
    }
    const qreal left = labelLeft(font, label);
    // `left` is measured from the button's edge, so `bounds` must be in the button's coordinates.
    painter.drawText(QRectF(left, bounds.top(), bounds.right() - left, bounds.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, label);
}
