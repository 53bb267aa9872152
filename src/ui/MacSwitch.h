#pragma once

#include <QAbstractButton>

class ValueAnimator;

// An on/off switch: a capsule track, in the accent colour while on, with a white knob that
// slides to the side of its state (at once when motion is reduced). A label, when the switch
// has text, stands before the track, and a click on it toggles the switch too; so does Space.
// Read by assistive technology as a checkable button.
class MacSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    // Regular on its own in a row; small beside a label in a header.
    enum class Size { Regular, Small };

    explicit MacSwitch(QWidget *parent = nullptr);
    explicit MacSwitch(const QString &label, Size size, QWidget *parent = nullptr);

    Size switchSize() const { return m_size; }
    void setSwitchSize(Size size);

    // Where the knob is drawn now: 0 at the off end, 1 at the on end.
    double knobPosition() const;
    QRectF trackRect() const;
    QRectF knobRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;
    void nextCheckState() override;
    bool hitButton(const QPoint &position) const override;

private:
    QSizeF trackSize() const;
    double knobInset() const;

    Size m_size = Size::Regular;
    ValueAnimator *m_knob;
};
