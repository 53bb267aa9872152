#pragma once

#include "AppFinanceTaskChoice.h"
#include "AppReceiptRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class StoreContext;
struct FinanceTransactionRequest;

// The organisation's ledger: the records, categories and task choices last read, and the writes
// that change them. Every operation accepts its answer only while the session it started with
// holds; a sign-out empties the area.
class FinanceOperations
{
public:
    explicit FinanceOperations(StoreContext &context);

    // None before the first read.
    const std::optional<QList<AppReceiptRecord>> &transactions() const { return m_transactions; }
    const QStringList &categories() const { return m_categories; }
    const QList<AppFinanceTaskChoice> &taskChoices() const { return m_taskChoices; }
    // Counts every change of the area's state.
    quint64 revision() const { return m_revision; }
    void clear();

    QCoro::Task<QList<AppReceiptRecord>> loadFinanceTransactions();
    // Saves a new record (no id) or an edit, then refreshes the account's lists; the saved
    // record is not merged.
    QCoro::Task<void> saveFinanceTransaction(std::optional<QString> id,
                                             FinanceTransactionRequest request);
    QCoro::Task<QList<AppFinanceTaskChoice>> loadFinanceTaskChoices();
    // Reads the categories, or adds one when a name is given.
    QCoro::Task<QStringList> loadFinanceCategories(std::optional<QString> name);
    // Moves each record to the trash in turn, then refreshes.
    QCoro::Task<void> trashFinanceTransaction(QStringList ids);

private:
    void changed();

    StoreContext &m_context;
    std::optional<QList<AppReceiptRecord>> m_transactions;
    QStringList m_categories;
    QList<AppFinanceTaskChoice> m_taskChoices;
    quint64 m_revision = 0;
};
