/*
 * Shows a confirmation box while an item is held and the object is enabled, and runs the action on
 * that item if the action button is clicked. setItem and setEnabled change the state and then call
 * sync, which opens or closes the box to match presence. Either answer clears the item before any
 * action runs, so the action may set the next one.
 */
#include "PendingItemConfirmation.h"

#include "KitText.h"

#include <QMessageBox>
#include <QPushButton>

PendingItemConfirmation::PendingItemConfirmation(const QString &title, const QString &actionTitle,
                                                 bool isDestructive, const QString &message,
                                                 std::function<void(const QVariant &)> action,
                                                 QWidget *parent)
    : QObject(parent)
    , m_title(title)
    , m_actionTitle(actionTitle)
    , m_destructive(isDestructive)
    , m_message(message)
    , m_action(std::move(action))
    , m_parent(parent)
{ }

void PendingItemConfirmation::setItem(const QVariant &item)
{
    // The new item is stored before the signal, and slots connected directly run before the box is
    // opened or closed.
    m_item = item;
    emit itemChanged();
    sync();
}

void PendingItemConfirmation::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    sync();
}

bool PendingItemConfirmation::presence() const
{
    return m_enabled && m_item.isValid();
}

void PendingItemConfirmation::setPresence(bool presented)
{
    // True has no effect, since presence follows from the item and the enabled flag.
    if (!presented && m_item.isValid())
        setItem(QVariant());
}

QString PendingItemConfirmation::confirmationMessage(const QString &message)
{
    return kitText(message);
}

void PendingItemConfirmation::addConfirmationButtons(QMessageBox *box, const QString &actionTitle,
                                                     bool isDestructive)
{
    QPushButton *action = box->addButton(
        actionTitle, isDestructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    action->setObjectName(QStringLiteral("confirmationAction"));
    action->setProperty("destructive", isDestructive);
    QPushButton *cancel
        = box->addButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "取消")), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("confirmationCancel"));
    box->setEscapeButton(cancel);
    // Return, pressed as the dialog appears, must not delete: a destructive action is taken only
    // by its own button, and Return cancels; another action is the default.
    box->setDefaultButton(isDestructive ? cancel : action);
}

void PendingItemConfirmation::sync()
{
    if (!presence()) {
        // Hidden, also when only the enabled flag went off; the item stays.
        if (m_dialog) {
            QMessageBox *box = m_dialog;
            // Cleared before the box hides, so a signal it still sends fails the handlers'
            // m_dialog check and cannot clear the kept item.
            m_dialog.clear();
            box->hide();
            box->deleteLater();
        }
        return;
    }
    if (m_dialog)
        return;
    auto *box = new QMessageBox(m_parent);
    box->setWindowModality(Qt::WindowModal);
    box->setText(m_title); // shown as given
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(confirmationMessage(m_message));
    addConfirmationButtons(box, m_actionTitle, m_destructive);
    // Copied for the handler, because m_item has already been emptied when the action runs.
    const QVariant presented = m_item;
    m_dialog = box;
    connect(box, &QMessageBox::buttonClicked, this, [this, box, presented](QAbstractButton *b) {
        // A click on Cancel can arrive both here and through rejected; whichever comes first
        // clears m_dialog, and the other returns.
        if (m_dialog != box)
            return;
        const bool isAction = b->objectName() == QLatin1String("confirmationAction");
        m_dialog.clear();
        box->deleteLater();
        // Cleared first, so an item the action sets again stays pending.
        setPresence(false);
        if (isAction && m_action)
            m_action(presented);
    });
    connect(box, &QDialog::rejected, this, [this, box] {
        if (m_dialog != box)
            return;
        m_dialog.clear();
        box->deleteLater();
        setPresence(false);
    });
    // Returns at once; the answer comes through the two connections above.
    box->open();
}
