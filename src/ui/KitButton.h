#pragma once

#include "Motion.h"

#include <QAbstractButton>

class ValueAnimator;

// A button that shrinks about its centre while pressed; subclasses paint it in paintButton()
// with the scale already applied. Disabled while it has the focus, it lets go of the focus
// rather than passing it on.
class KitButton : public QAbstractButton
{
    Q_OBJECT
public:
    KitButton(double pressedScale, const Motion::Curve &curve, QWidget *parent = nullptr);

    // The scale drawn now (1 at rest).
    double currentScale() const;
    double pressedScale() const { return m_pressedScale; }

protected:
    virtual void paintButton(QPainter &painter) = 0;
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    ValueAnimator *scaleAnimator() const { return m_scale; }

private:
    double m_pressedScale;
    Motion::Curve m_curve;
    ValueAnimator *m_scale;
};
