#pragma once

#include "KelvraAccount.h"

#include <QWidget>

#include <optional>

class KelvraAvatar;
class QLabel;

// The signed-in member on the home info bar: avatar, greeting word and name in a capsule.
class HomeAccountCapsule : public QWidget
{
    Q_OBJECT
public:
    explicit HomeAccountCapsule(QWidget *parent = nullptr);

    void setAccount(const std::optional<KelvraAccount> &account);
    void setGreetingWord(const QString &word);
    QString nameText() const;
    KelvraAvatar *avatar() const { return m_avatar; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KelvraAvatar *m_avatar;
    QLabel *m_greeting;
    QLabel *m_name;
};
