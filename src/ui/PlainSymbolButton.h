#pragma once

#include <QAbstractButton>
#include <QColor>

// A button without chrome whose label is one symbol centred in the button.
class PlainSymbolButton : public QAbstractButton
{
    Q_OBJECT
public:
    PlainSymbolButton(const QString &symbolName, double symbolSize, const QSize &frame,
                      QWidget *parent = nullptr);

    QString symbolName() const { return m_symbol; }
    void setSymbolColor(const QColor &color);
    // The stroke scale of Symbols::paint (1.15 unless set).
    void setSymbolWeight(double weight);
    // A circle filled with `color` behind the symbol, as wide as the frame's shorter side; an
    // invalid colour draws none.
    void setBackdropColor(const QColor &color);
    QColor backdropColor() const { return m_backdrop; }

    QSize sizeHint() const override { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    double m_size;
    QSize m_frame;
    QColor m_color;
    double m_weight = 1.15;
    QColor m_backdrop;
};
