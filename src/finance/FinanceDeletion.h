#pragma once

#include "AppReceiptRecord.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class FinanceLedgerModel;
class SessionStore;

// The ledger's deletions, one at a time: the record awaiting the single confirmation, the batch
// of selected records, the running deletion and its failure text. Records go to the service's
// trash; those it took leave the page at once, then the ledger is read again (not after an
// account change). A reset (the page shown afresh, another account) leaves a running deletion
// without effect on the page.
class FinanceDeletion : public QObject
{
    Q_OBJECT
public:
    // What a deletion reads and changes of the page.
    struct Page
    {
        std::function<QString()> hint;
        std::function<void(const QString &hint)> setHint;
        std::function<void(const QStringList &ids)> removeRows;
        std::function<QCoro::Task<void>()> reload;
        std::function<QSet<QString>()> rowIds;
    };

    FinanceDeletion(SessionStore *store, FinanceLedgerModel &ledger, Page page,
                    QObject *parent = nullptr);

    bool isDeleting() const { return m_isDeleting; }
    const std::optional<AppReceiptRecord> &pendingDelete() const { return m_pendingDelete; }
    // The single confirmation is up: a record pending and nothing running.
    bool showsConfirmation() const { return m_pendingDelete.has_value() && !m_isDeleting; }

    // The row menu's "删除": not for derived records, nor while a deletion runs.
    void requestDelete(const AppReceiptRecord &record);
    void cancel();
    // The confirmation's "删除" for the record it was shown for (it has closed, and dropped the
    // pending record, by the time its button acts).
    void confirm(const QString &recordId);
    // The batch confirmation's "删除".
    void confirmBatch();

    QCoro::Task<void> deleteRecord(AppReceiptRecord record);
    QCoro::Task<void> deleteSelectedRecords();
    void reset();

signals:
    void changed();

private:
    QCoro::Task<void> run(QStringList ids, bool batch);

    QPointer<SessionStore> m_store;
    FinanceLedgerModel &m_ledger;
    Page m_page;
    bool m_isDeleting = false;
    std::optional<AppReceiptRecord> m_pendingDelete;
    quint64 m_epoch = 0;
};
