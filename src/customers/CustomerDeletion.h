#pragma once

#include "AppCustomerRecord.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class SessionStore;

// The customers page's deletions, one at a time: the customer awaiting the single confirmation,
// the running deletion, and what each end tells the page. A deletion captures the session it
// starts with; once the token or the account changes, no further request goes out and its end
// changes nothing of the page.
class CustomerDeletion : public QObject
{
    Q_OBJECT
public:
    // What a deletion changes of the page.
    struct Page
    {
        // The failure line; empty clears it.
        std::function<void(const QString &hint)> setHint;
        // The customers the service trashed, after a whole success.
        std::function<void(const QStringList &ids, bool batch)> removed;
        // The list read again after a failed batch.
        std::function<QCoro::Task<void>()> reload;
    };

    CustomerDeletion(SessionStore *store, Page page, QObject *parent = nullptr);

    bool isDeleting() const { return m_isDeleting; }
    const std::optional<AppCustomerRecord> &pendingDelete() const { return m_pendingDelete; }
    // The single confirmation is up: a customer pending and nothing running.
    bool showsConfirmation() const { return m_pendingDelete.has_value() && !m_isDeleting; }

    // The row menu's "删除": asks for confirmation unless a deletion runs.
    void requestDelete(const AppCustomerRecord &customer);
    // Any dismissal of the confirmation.
    void cancel();
    // The confirmation's "删除" for the customer it was shown for.
    void confirm(const QString &customerId);

    QCoro::Task<void> deleteCustomer(AppCustomerRecord customer);
    // The ids as given, in order; nothing for none or while a deletion runs.
    QCoro::Task<void> deleteSelected(QStringList ids);
    // Back to nothing pending; a deletion in flight ends without touching the page.
    void reset();

signals:
    void changed();

private:
    QCoro::Task<void> run(QStringList ids, bool batch);

    QPointer<SessionStore> m_store;
    Page m_page;
    bool m_isDeleting = false;
    std::optional<AppCustomerRecord> m_pendingDelete;
    // Counts resets: a deletion from before one is no longer the page's.
    quint64 m_epoch = 0;
};
