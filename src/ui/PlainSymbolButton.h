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

    QSize sizeHint() const override { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    double m_size;
    QSize m_frame;
    QColor m_color;
};
