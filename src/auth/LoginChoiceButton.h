#pragma once

#include <QAbstractButton>

// A method button of the sign-in start page: a white capsule 52 high with a symbol and title,
// drawn at 0.64 opacity while pressed.
class LoginChoiceButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Symbol { Phone, Envelope };

    LoginChoiceButton(const QString &titleKey, Symbol symbol, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintSymbol(QPainter &painter, const QRectF &box) const;

    Symbol m_symbol;
};
