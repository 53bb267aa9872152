#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class StoreContext;
struct AppFinanceTaskChoice;
struct AppReceiptRecord;
struct FinanceTransactionRequest;

// The organisation's ledger. Every operation accepts its answer only while the session it
// started with holds.
class FinanceOperations
{
public:
    explicit FinanceOperations(StoreContext &context);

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
    StoreContext &m_context;
};
