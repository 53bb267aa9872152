/*
 * Reads and writes finance transactions, categories and task choices over the API. How strictly an
 * answer is read differs by call: the ledger list and the category read fall back to an empty
 * list, the task choices name the element that failed to decode, and adding a category throws
 * unless a list comes back. Saving a transaction takes one exchange, or two when it has an
 * allocation method, because support for that is looked up in the ledger first.
 */
#include "KelvraFinanceAPI.h"

#include "AppFinanceTaskChoice.h"
#include "AppReceiptRecord.h"
#include "FinanceTransactionRequest.h"
#include "FirstPerId.h"
#include "JsonReading.h"
#include "KelvraAPIError.h"
#include "RecordDecodingError.h"
#include "TrashDeletion.h"

namespace {

// Also limits the support check in saveTransaction, which reads the same path as
// fetchTransactions. A save with an allocation method can thus spend up to 45 seconds on that read
// before its own 15-second write begins.
constexpr int ledgerTimeoutSeconds = 45;
constexpr int readTimeoutSeconds = 20;
constexpr int financeWriteTimeoutSeconds = 15;

const QString transactionsPath = QStringLiteral("app/finance/transactions");
const QString categoriesPath = QStringLiteral("app/finance/categories");

// GCC 12 cannot compile QStringLiteral inside a coroutine; texts and paths are built here.
KelvraAPIError allocationUnsupported()
{
    return KelvraAPIError::unavailable(
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "服务器尚未启用归属功能，请稍后重试")));
}

// Only the id goes through pathSegment; the suffix is a literal that starts with its own slash,
// such as "/trash".
QString transactionPath(const QString &id, const char *suffix = "")
{
    return transactionsPath + QLatin1Char('/') + KelvraAPI::pathSegment(id) + QLatin1String(suffix);
}

QString itemKey(qsizetype index)
{
    return QStringLiteral("items[%1]").arg(index);
}

QJsonObject categoryBody(const QString &name)
{
    return {{QStringLiteral("name"), name}};
}

// A JSON null is reported as a missing key, and a string, number or object as the wrong type. The
// caller handles a key that is absent altogether before it gets here.
RecordDecodingError itemsNotAnArray(const QJsonValue &items)
{
    return RecordDecodingError(items.isNull() ? RecordDecodingError::Reason::MissingKey
                                              : RecordDecodingError::Reason::WrongType,
                               QStringLiteral("items"));
}

const QString taskChoicesPath = QStringLiteral("app/finance/task-choices");

} // namespace

namespace KelvraFinanceAPI {

QCoro::Task<QList<AppReceiptRecord>> fetchTransactions(KelvraAPI api, QString token,
                                                       CancelToken cancel)
{
    const QJsonObject answer
        = co_await api.get(transactionsPath, token, {}, ledgerTimeoutSeconds, cancel);
    QList<AppReceiptRecord> records;
    // A missing or unreadable list leaves records empty and raises no error, unlike the task
    // choices below.
    if (const auto items = jsonObjectArray(answer.value(QLatin1String("items")))) {
        records.reserve(items->size());
        for (const QJsonObject &item : *items)
            records.append(AppReceiptRecord::fromJson(item));
    }
    co_return firstPerId(std::move(records));
}

QCoro::Task<void> saveTransaction(KelvraAPI api, QString token, std::optional<QString> id,
                                  FinanceTransactionRequest request, CancelToken cancel)
{
    const QJsonObject body = request.toJson();
    // The path is built first so that a bad id sends nothing, not even the check.
    // No conditional operator here: GCC 12 destroys its temporaries twice inside a coroutine.
    QString editPath;
    if (id)
        editPath = transactionPath(*id);
    // The flag is read afresh for each such save and nothing is remembered between calls. A false
    // or absent flag throws before the write, so the ledger stays unchanged.
    if (request.allocationMethod) {
        const QJsonObject ledger
            = co_await api.get(transactionsPath, token, {}, ledgerTimeoutSeconds, cancel);
        if (jsonFlag(ledger.value(QLatin1String("allocationSupported"))) != true)
            throw allocationUnsupported();
    }
    // The answer is dropped, so a normal return is the only sign of success and callers must fetch
    // the ledger again to see the stored row.
    if (id)
        co_await api.patchJSON(editPath, body, token, cancel);
    else
        co_await api.postJSON(transactionsPath, body, token, financeWriteTimeoutSeconds, cancel);
}

QCoro::Task<QList<AppFinanceTaskChoice>> fetchFinanceTaskChoices(KelvraAPI api, QString token,
                                                                 CancelToken cancel)
{
    const QJsonObject answer
        = co_await api.get(taskChoicesPath, token, {}, readTimeoutSeconds, cancel);
    const QJsonValue items = answer.value(QLatin1String("items"));
    QList<AppFinanceTaskChoice> choices;
    // Three cases are kept apart: {} gives an empty list, {"items":null} throws with MissingKey,
    // and {"items":5} throws with WrongType.
    if (items.isUndefined())
        co_return choices;
    if (!items.isArray())
        throw itemsNotAnArray(items);
    const QJsonArray array = items.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        std::optional<RecordDecodingError> why;
        auto choice = AppFinanceTaskChoice::decode(array.at(i), &why);
        // Choices decoded so far are discarded when one fails; a bad second element is reported
        // under items[1].
        if (!choice)
            throw why->under(itemKey(i));
        choices.append(std::move(*choice));
    }
    co_return choices;
}

QCoro::Task<QStringList> fetchFinanceCategories(KelvraAPI api, QString token,
                                                std::optional<QString> name, CancelToken cancel)
{
    // Only an absent name makes this a read; a name that is set but empty is still posted. The
    // read turns an unreadable list into an empty one, while the add below treats it as an error.
    if (!name) {
        const QJsonObject answer
            = co_await api.get(categoriesPath, token, {}, readTimeoutSeconds, cancel);
        co_return jsonStringArray(answer.value(QLatin1String("items"))).value_or(QStringList());
    }
    const QJsonObject answer = co_await api.postJSON(categoriesPath, categoryBody(*name), token,
                                                     financeWriteTimeoutSeconds, cancel);
    // The added category comes back as the whole list; an answer without it says nothing of the
    // list, which stays as it was, and the category may or may not have been added.
    std::optional<QStringList> categories = jsonStringArray(answer.value(QLatin1String("items")));
    if (!categories)
        throw KelvraAPIError::unconfirmed();
    co_return *categories;
}

QCoro::Task<void> trashFinanceTransaction(KelvraAPI api, QString token, QString id,
                                          CancelToken cancel)
{
    // Building the path first means that an id refused by pathSegment ends the call before the
    // deletion starts.
    const QString path = transactionPath(id, "/trash");
    co_await sendTrashDeletion(api, path, token, cancel);
}

} // namespace KelvraFinanceAPI
