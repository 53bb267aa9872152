#pragma once

#include "KitButton.h"

class ScaleEffect;

// A button whose label is any widget, scaled while pressed by one of the press styles.
class PressScaleButton : public KitButton
{
    Q_OBJECT
public:
    enum class Style {
        TaskButtonStyle, // 0.86, spring 0.22 s: small icon buttons
        TaskCardPressStyle, // 0.97, ease-out 0.09 s, hit area a rounded rectangle of radius 28
        PrimaryActionStyle, // 0.97, ease-out 0.09 s
    };

    explicit PressScaleButton(Style style, QWidget *content = nullptr, QWidget *parent = nullptr);

    Style style() const { return m_style; }
    // The press feedback of a style, for buttons that paint their label themselves.
    static double pressedScaleOf(Style style);
    static Motion::Curve curveOf(Style style);
    QWidget *content() const { return m_content; }
    // Takes ownership; the content fills the button.
    void setContent(QWidget *content);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintButton(QPainter &painter) override;
    bool hitButton(const QPoint &pos) const override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
    QWidget *m_content = nullptr;
    ScaleEffect *m_effect = nullptr;
};
