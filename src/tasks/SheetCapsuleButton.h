#pragma once

#include "BusyLabelRow.h"
#include "KitButton.h"
#include "Motion.h"

#include <optional>

class ValueAnimator;

// A capsule with a word: the kind chips of the new-task sheet (white on ink when on, faint ink
// when off) and its full-width "添加" button, drawn faint while it may not be sent.
class SheetCapsuleButton : public KitButton
{
    Q_OBJECT
public:
    enum class Look { Chip, Primary };

    SheetCapsuleButton(Look look, const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool isOn() const { return m_on; }
    // A chip's colours change along `curve` when there is one (and motion is not reduced),
    // else at once.
    void setOn(bool on, const std::optional<Motion::Curve> &curve = std::nullopt);
    // How far the chip's look has come to on: 0 off, 1 on.
    double onAmount() const;
    ValueAnimator *onAnimator() const { return m_onAmount; }
    // The primary button's faint fill and its progress mark.
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busyRow.isBusy(); }
    // The progress indicator shown before the word while busy.
    ProgressSpinner *spinner() const { return m_busyRow.spinner(); }

    QSize sizeHint() const override;

protected:
    void paintButton(QPainter &painter) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QFont font() const;

    Look m_look;
    QString m_text;
    bool m_on = false;
    bool m_dimmed = false;
    BusyLabelRow m_busyRow;
    ValueAnimator *m_onAmount;
};
