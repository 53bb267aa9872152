#pragma once

#include <QWidget>

class LoginChoiceButton;

// The two method buttons at the foot of the sign-in start page.
class LoginChoices : public QWidget
{
    Q_OBJECT

public:
    explicit LoginChoices(QWidget *parent = nullptr);

    LoginChoiceButton *phoneButton() const { return m_phone; }
    LoginChoiceButton *emailButton() const { return m_email; }
    QSize sizeHint() const override;

signals:
    void phoneChosen();
    void emailChosen();

private:
    LoginChoiceButton *m_phone;
    LoginChoiceButton *m_email;
};
