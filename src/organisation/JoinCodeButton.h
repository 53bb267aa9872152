#pragma once

#include <QAbstractButton>

// The join code capsule of the invitation panel's header: "组织码" and the code (or "已复制",
// or "无"), on the frosted capsule.
class JoinCodeButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit JoinCodeButton(QWidget *parent = nullptr);
    // The text after "组织码", already in the interface language.
    void setCodeText(const QString &text);
    QString codeText() const { return m_code; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_code;
};
