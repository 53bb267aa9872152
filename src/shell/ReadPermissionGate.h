#pragma once

#include <QWidget>

class QPushButton;

// Shown in place of a page the account may not read: a note and a way to sign out.
class ReadPermissionGate : public QWidget
{
    Q_OBJECT
public:
    explicit ReadPermissionGate(QWidget *parent = nullptr);

    QPushButton *signOutButton() const { return m_signOut; }

signals:
    void signOutRequested();

private:
    QPushButton *m_signOut;
};
