#pragma once

#include <QWidget>

class AuthTextRow;
class PlainTextButton;

// The verification-code row: a code input and its send button, which always reads
// "发送验证码" to assistive technology whatever its label shows.
class AuthCodeRow : public QWidget
{
    Q_OBJECT

public:
    explicit AuthCodeRow(bool go, QWidget *parent = nullptr);

    AuthTextRow *row() const { return m_row; }
    PlainTextButton *sendButton() const { return m_send; }
    void setSendLabel(const QString &label);
    void setSendEnabled(bool enabled);

signals:
    void sendRequested();

private:
    AuthTextRow *m_row;
    PlainTextButton *m_send;
};
