#pragma once

#include <QColor>

class ProgressSpinner;
class QFont;
class QPainter;
class QRectF;
class QString;
class QWidget;

// A button's label with a small busy spinner standing 8 points before it, the two centred
// together as one row. The button holds it, passes its label on every call (the label may have
// changed) and places it again when it is resized.
class BusyLabelRow
{
public:
    static constexpr int spinnerGap = 8;

    BusyLabelRow(QWidget *button, const QColor &tint);

    // Makes the hidden spinner now; otherwise the first setBusy(true) makes it.
    void makeSpinner();
    ProgressSpinner *spinner() const { return m_spinner; }
    void setTint(const QColor &tint);
    bool isBusy() const { return m_busy; }
    // Shows or hides the spinner, placed for `label`.
    void setBusy(bool busy, const QFont &font, const QString &label);
    void place(const QFont &font, const QString &label);
    // Left edge of the label: centred alone, or after the spinner while busy.
    qreal labelLeft(const QFont &font, const QString &label) const;
    // Draws the label with the painter's pen: centred in `bounds`, or after the spinner.
    void drawLabel(QPainter &painter, const QRectF &bounds, const QFont &font,
                   const QString &label) const;

private:
    int spinnerWidth() const;

    QWidget *m_button;
    QColor m_tint;
    ProgressSpinner *m_spinner = nullptr;
    bool m_busy = false;
};
