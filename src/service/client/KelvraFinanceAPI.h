#pragma once

#include "CancelToken.h"
#include "KelvraAPI.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class QDateTime;
struct AppReceiptRecord;
struct AppFinanceTaskChoice;
struct FinanceTransactionRequest;

// The finance ledger under "app/finance/". Amounts are integer cents.
// Each is one exchange over `api`, which the call copies.
namespace KelvraFinanceAPI {

QCoro::Task<QList<AppReceiptRecord>> fetchTransactions(KelvraAPI api, QString token,
                                                       CancelToken cancel = {});
// A request with an allocation method is sent only when the ledger read reports
// "allocationSupported"; the answer's content is not read.
QCoro::Task<void> saveTransaction(KelvraAPI api, QString token, std::optional<QString> id,
                                  FinanceTransactionRequest request, CancelToken cancel = {});
QCoro::Task<QList<AppFinanceTaskChoice>> fetchFinanceTaskChoices(KelvraAPI api, QString token,
                                                                 CancelToken cancel = {});
// Reads the categories, or adds one when a name is given; either way the list comes back.
QCoro::Task<QStringList> fetchFinanceCategories(KelvraAPI api, QString token,
                                                std::optional<QString> name,
                                                CancelToken cancel = {});
// The capability probe, then DELETE "app/finance/transactions/<id>/trash".
QCoro::Task<void> trashFinanceTransaction(KelvraAPI api, QString token, QString id,
                                          CancelToken cancel = {});

} // namespace KelvraFinanceAPI
