#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

#include <QMessageBox>
class QWidget;

// A confirmation dialog bound to a page's pending item: up while an item is pending and the
// page allows it; the action runs with the presented item; any dismissal clears the item.
class PendingItemConfirmation : public QObject
{
    Q_OBJECT
public:
    PendingItemConfirmation(const QString &title, const QString &actionTitle, bool isDestructive,
                            const QString &message, std::function<void(const QVariant &)> action,
                            QWidget *parent);

    // An invalid QVariant means no item.
    QVariant item() const { return m_item; }
    void setItem(const QVariant &item);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // True exactly while enabled with an item; writing false clears the item, true does nothing.
    bool presence() const;
    void setPresence(bool presented);

    // The dialog while presented.
    QMessageBox *dialog() const { return m_dialog; }

    // The pieces: the message looked up as a key; the action button then "取消".
    static QString confirmationMessage(const QString &message);
    static void addConfirmationButtons(QMessageBox *box, const QString &actionTitle,
                                       bool isDestructive);

signals:
    void itemChanged();

private:
    void sync();

    QString m_title;
    QString m_actionTitle;
    bool m_destructive;
    QString m_message;
    std::function<void(const QVariant &)> m_action;
    QPointer<QWidget> m_parent;
    QVariant m_item;
    bool m_enabled = true;
    QPointer<QMessageBox> m_dialog;
};
