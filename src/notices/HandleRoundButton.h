#pragma once

#include "KitButton.h"

// A round 52-point button of the handle card's footer: the return of a review (a backward
// U-turn arrow on a faint ink circle) or the termination of a dispatch (a red stop square on
// a light circle).
class HandleRoundButton : public KitButton
{
    Q_OBJECT
public:
    enum class Glyph { Return, Stop };

    explicit HandleRoundButton(Glyph glyph, QWidget *parent = nullptr);

    Glyph glyph() const { return m_glyph; }

    QSize sizeHint() const override;

protected:
    void paintButton(QPainter &painter) override;

private:
    Glyph m_glyph;
};
