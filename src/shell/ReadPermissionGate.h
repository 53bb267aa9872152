#pragma once

#include <QWidget>

class QAbstractButton;

// Shown in place of a page the account may not read: a note and a way to sign out.
class ReadPermissionGate : public QWidget
{
    Q_OBJECT
public:
    explicit ReadPermissionGate(QWidget *parent = nullptr);

    QAbstractButton *signOutButton() const { return m_signOut; }

signals:
    void signOutRequested();

private:
    QAbstractButton *m_signOut;
};
