/*
 * Checks the finance calls from the decoding of single records up to complete exchanges with a
 * local service. The table tests feed JSON literals or built rows to the decoders and to the
 * totals; the service tests send a call through m_api, wait in awaitOutcome() and compare both the
 * outcome and the requests the service recorded. Outcomes are flattened to one line of text by
 * summarised() and outcomeText(), so a table row can state success, a decoding failure or an API
 * error in the same column. init() has to start the service before it builds the client, because
 * the client needs the base URL, and cleanup() releases them in the reverse order. Expected counts
 * such as 25 ledger rows rest on the sample data the service holds.
 */
#include "AnswerWith.h"
#include "AppFinanceTaskChoice.h"
#include "AppReceiptRecord.h"
#include "AppTrashRecord.h"
#include "AwaitServiceOutcome.h"
#include "FinanceLedger.h"
#include "FinanceRoutes.h"
#include "FinanceTotals.h"
#include "FinanceTransactionRequest.h"
#include "JsonLiteral.h"
#include "KelvraAPI.h"
#include "KelvraFinanceAPI.h"
#include "KelvraTrashAPI.h"
#include "LocalService.h"
#include "RecordDecodingError.h"
#include "SampleOrganisation.h"
#include "ServiceFixture.h"

#include <QUuid>
#include <QtTest>
#include <limits>

namespace {

// Used where amounts have to be visible whatever hiddenAmounts() does to the finance member's
// permissions.
const QString superToken = QStringLiteral("local-token-lin");
// Belongs to the member SampleOrganisation::financeId, so changing that member's permissions
// changes what calls with this token get back.
const QString financeToken = QStringLiteral("local-token-zhao");

// The fields of a record as JSON, to compare against the keys a table row names.
QJsonObject fieldsOf(const AppReceiptRecord &record)
{
    // An unset date becomes JSON null, so a table row can ask for "no date" explicitly. A set one
    // goes back to milliseconds since the epoch, the form it has in the input.
    const auto date = [](const std::optional<QDateTime> &value) {
        return value ? QJsonValue(value->toMSecsSinceEpoch()) : QJsonValue(QJsonValue::Null);
    };
    // Null for unset keeps a missing project apart from an empty project name, which would be "".
    const auto text = [](const std::optional<QString> &value) {
        return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
    };
    return {{"id", record.id},
            {"number", record.number},
            {"amount", record.amount},
            {"occurredOn", date(record.occurredOn)},
            {"note", record.note},
            {"project", text(record.project)},
            {"projectId", text(record.projectId)},
            {"collected", record.collected},
            {"amountCents",
             record.amountCents ? QJsonValue(*record.amountCents) : QJsonValue(QJsonValue::Null)},
            {"amountVisible", record.amountVisible},
            {"direction", record.direction},
            {"category", record.category},
            {"taskId", record.taskId},
            {"taskTitle", record.taskTitle},
            {"counterparty", record.counterparty},
            {"paymentMethod", record.paymentMethod},
            {"version", record.version},
            {"derived", record.derived},
            {"plannedOn", date(record.plannedOn)},
            {"allocationMethod", record.allocationMethod},
            {"allocationStartMonth", record.allocationStartMonth},
            {"allocationEndMonth", record.allocationEndMonth}};
}

// The count is enough for the ledger rows of the operations table, for example "n=25". The
// describe() overloads have to stand before summarised(), whose template body finds them by
// ordinary lookup from where it is defined.
QString describe(const QList<AppReceiptRecord> &records)
{
    return QLatin1String("n=") + QString::number(records.size());
}

// Gives the count and the first two ids, so both the size and the start of the order are checked:
// three choices a, b, c become "n=3 a,b".
QString describe(const QList<AppFinanceTaskChoice> &choices)
{
    QStringList ids;
    for (const AppFinanceTaskChoice &choice : choices)
        ids << choice.id;
    // mid() accepts a list shorter than two. An empty list leaves the blank at the end, which is
    // why the table expects "ok:n=0 " with a trailing space.
    return QLatin1String("n=") + QString::number(choices.size()) + QLatin1Char(' ')
        + ids.mid(0, 2).join(QLatin1Char(','));
}

// Joins the names untouched and in order, so blanks and duplicates show up in the comparison. An
// empty list gives an empty text and the outcome "ok:".
QString describe(const QStringList &categories)
{
    return categories.join(QLatin1Char(','));
}

// The outcome as one text: "ok:" and the result, or "decoding:" and the failing key; API
// errors come out of awaitOutcome.
template<typename T> QCoro::Task<QString> summarised(QCoro::Task<T> task)
{
    // The co_await has to be inside the try block: an exception from the awaited task is rethrown
    // at that point.
    try {
        // A Task<void> has no value to bind or describe, so it reports a bare "ok" without the
        // colon. The branch is chosen at compile time; the other one would not compile for void.
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            co_return QString::fromLatin1("ok");
        } else {
            const T value = co_await std::move(task);
            co_return QLatin1String("ok:") + describe(value);
        }
    } catch (const RecordDecodingError &error) {
        // The key can be a path into the answer, as in "decoding:items[1].projectId". Exceptions
        // of other types pass through to the caller.
        co_return QLatin1String("decoding:") + error.key();
    }
}

// Turns whatever awaitOutcome() reports into the text of the "expected" column. A decoding failure
// arrives here as a value, since summarised() has already caught it.
QString outcomeText(const AwaitOutcome<QString> &outcome)
{
    if (outcome.value)
        return *outcome.value;
    if (outcome.error)
        return QLatin1String("error:") + outcome.errorText();
    // These texts match no row of the tables, so a cancelled or unclassified call fails the
    // comparison instead of passing unnoticed.
    return outcome.cancelled ? QStringLiteral("cancelled") : QStringLiteral("other");
}

// Builds the smallest record the totals need: id, direction, state and amount. The other fields
// keep their defaults.
AppReceiptRecord row(const char *id, const char *direction, qint64 cents, bool collected,
                     bool visible = true)
{
    AppReceiptRecord record;
    record.id = QString::fromLatin1(id);
    record.direction = QString::fromLatin1(direction);
    record.collected = collected;
    // A hidden row gets no cents but does get whole yuan: 900 cents become amount 9. If the totals
    // ignored the visibility flag, those 9 yuan would show up as 900 cents in the sums.
    if (visible)
        record.amountCents = cents;
    else
        record.amount = cents / 100;
    record.amountVisible = visible;
    return record;
}

} // namespace

// Qt Test runs the private slots, and a slot named x_data supplies the rows for the slot x. init()
// and cleanup() run around every row as well, so the lists of recorded requests can be compared
// from their first entry.
class TestFinanceOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readReceipt_data();
    void readReceipt();
    void derivedIDs();
    void projectKey_data();
    void projectKey();
    void totals_data();
    void totals();
    void decodeTaskChoice_data();
    void decodeTaskChoice();

    void operations_data();
    void operations();
    void timeouts_data();
    void timeouts();
    void idsAreOnePathSegment();
    void writesAreSeenByTheNextRead();
    void hiddenAmounts();

private:
    // Takes its arguments by value so that the coroutine frame owns them. A reference could dangle
    // once the coroutine is suspended and the caller has moved on.
    QCoro::Task<QString> run(QString operation, QString token, QString id, QJsonObject body);

    // Declared before m_api, so that if cleanup() has not run, the client is still destroyed
    // before the service it talks to.
    std::unique_ptr<LocalService> m_service;
    std::unique_ptr<KelvraAPI> m_api;
};

void TestFinanceOperations::init()
{
    // A failed QVERIFY returns from init(), and Qt Test then skips the test function, so no test
    // runs with a null m_api.
    QVERIFY(startLocalService(m_service));
    m_api = std::make_unique<KelvraAPI>(m_service->baseURL());
}

void TestFinanceOperations::cleanup()
{
    // The client goes first, so nothing of it is left talking to a service that is shutting down.
    m_api.reset();
    stopLocalService(m_service);
}

void TestFinanceOperations::readReceipt_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("expected"); // the fields to compare

    // Pins the default of each field listed. The id is left out because a record with neither id
    // nor number gets one derived from its content, which derivedIDs() covers.
    QTest::newRow("empty object")
        << QByteArray("{}")
        << QByteArray(R"({"number":"","amount":0,"note":"收款","collected":true,)"
                      R"("amountCents":null,"amountVisible":false,"direction":"income",)"
                      R"("allocationMethod":"cash","version":0,"derived":false,)"
                      R"("occurredOn":null,"plannedOn":null,"project":null,"projectId":null,)"
                      R"("category":"","taskId":"","taskTitle":"","counterparty":"",)"
                      R"("paymentMethod":"","allocationStartMonth":"","allocationEndMonth":""})");
    // "settled" in the JSON is "collected" in the record. amount and amountCents are read
    // separately, and the blanks around the note are kept.
    QTest::newRow("full record")
        << QByteArray(
               R"({"id":"fin-1","number":"CW-1","amount":123,"amountCents":12345,)"
               R"("occurredOn":1767225600000,"note":" 首款 ","project":"茶隐",)"
               R"("projectId":"p-1","settled":false,"direction":"expense",)"
               R"("category":"场地费","taskId":"t-1","taskTitle":"拍摄","counterparty":"棚",)"
               R"("paymentMethod":"微信","version":4,"derived":true,)"
               R"("plannedOn":1767312000000,"allocationMethod":"monthly",)"
               R"("allocationStartMonth":"2026-01","allocationEndMonth":"2026-03"})")
        << QByteArray(R"({"id":"fin-1","number":"CW-1","amount":123,"amountCents":12345,)"
                      R"("amountVisible":true,"occurredOn":1767225600000,"note":" 首款 ",)"
                      R"("project":"茶隐","projectId":"p-1","collected":false,)"
                      R"("direction":"expense","version":4,"derived":true,)"
                      R"("plannedOn":1767312000000,"allocationMethod":"monthly",)"
                      R"("allocationStartMonth":"2026-01","allocationEndMonth":"2026-03"})");
    // An id counts only when it is a string; the number 7 is passed over and the record's "number"
    // text takes its place.
    QTest::newRow("numeric id gives way to the number")
        << QByteArray(R"({"id":7,"number":"CW-7"})") << QByteArray(R"({"id":"CW-7"})");
    // An empty string is still a string, so neither the number nor a derived id replaces it.
    QTest::newRow("empty id string is kept")
        << QByteArray(R"({"id":"","number":"CW-8"})") << QByteArray(R"({"id":"","number":"CW-8"})");
    // Flags accept numbers as well as booleans, with 0 as false.
    QTest::newRow("settled 0") << QByteArray(R"({"settled":0})")
                               << QByteArray(R"({"collected":false})");
    // A string is not read as a flag, so even "false" leaves the default, which is true.
    QTest::newRow("settled a string")
        << QByteArray(R"({"settled":"false"})") << QByteArray(R"({"collected":true})");
    QTest::newRow("derived 1") << QByteArray(R"({"derived":1})")
                               << QByteArray(R"({"derived":true})");
    // Visibility follows amountCents alone. The whole amount of 5 is still read, but it does not
    // make the record's amount visible.
    QTest::newRow("amountCents null, amount 5")
        << QByteArray(R"({"amountCents":null,"amount":5})")
        << QByteArray(R"({"amountCents":null,"amountVisible":false,"amount":5})");
    // Digits inside a string are not converted: these fields end up as if their keys were absent.
    QTest::newRow("numbers only from numbers")
        << QByteArray(
               R"({"amountCents":"500","amount":"5","version":"2","occurredOn":"1767225600000"})")
        << QByteArray(R"({"amountCents":null,"amountVisible":false,"amount":0,"version":0,)"
                      R"("occurredOn":null})");
    // The fraction is cut off, not rounded: 99.9 gives 99, where rounding would give 100.
    QTest::newRow("fractional cents truncated")
        << QByteArray(R"({"amountCents":99.9})") << QByteArray(R"({"amountCents":99})");
    // The direction is not checked against a list of known values. FinanceTotals later counts
    // anything but "expense" as income.
    QTest::newRow("other direction kept")
        << QByteArray(R"({"direction":"refund"})") << QByteArray(R"({"direction":"refund"})");
    // A value of the wrong type, null included, gives the same default as a missing key.
    QTest::newRow("texts of the wrong kind")
        << QByteArray(R"({"note":5,"direction":null,"allocationMethod":true,"project":1})")
        << QByteArray(R"({"note":"收款","direction":"income","allocationMethod":"cash",)"
                      R"("project":null})");
}

void TestFinanceOperations::readReceipt()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);

    const QJsonObject fields = fieldsOf(AppReceiptRecord::fromJson(jsonObjectLiteral(json)));
    const QJsonObject wanted = jsonObjectLiteral(expected);
    // Walks the expected keys only, so a table row names just the fields it is about and the rest
    // go unchecked.
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        const auto text = [&](const QJsonValue &value) {
            // A QJsonDocument holds an array or an object, not a bare value, hence the one-element
            // array. The key in front makes a failure message say which field differs.
            return it.key() + QLatin1Char('=')
                + QString::fromUtf8(
                       QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact));
        };
        QCOMPARE(text(fields.value(it.key())), text(it.value()));
    }
}

void TestFinanceOperations::derivedIDs()
{
    // Has neither an id nor a number, which is the case where the id is made from the content.
    const QJsonObject record
        = jsonObjectLiteral(R"({"amountCents":500,"note":"无编号","settled":false})");
    const QString first = AppReceiptRecord::fromJson(record).id;
    QCOMPARE(AppReceiptRecord::fromJson(record).id, first);
    // The derived id has the form of a UUID and is in upper case; fromString() returns a null UUID
    // for text it cannot parse.
    QVERIFY(!QUuid::fromString(first).isNull());
    QCOMPARE(first, first.toUpper());

    // The same content written in another key order is the same record.
    QCOMPARE(AppReceiptRecord::fromJson(
                 jsonObjectLiteral(R"({"settled":false,"note":"无编号","amountCents":500})"))
                 .id,
             first);
    // Any other content gives another id.
    QVERIFY(AppReceiptRecord::fromJson(
                jsonObjectLiteral(R"({"amountCents":501,"note":"无编号","settled":false})"))
                .id
            != first);
    // An empty record gets a derived id too, and the same one each time. Two records without any
    // content therefore share an id.
    QVERIFY(AppReceiptRecord::fromJson(jsonObjectLiteral("{}")).id != first);
    QCOMPARE(AppReceiptRecord::fromJson(jsonObjectLiteral("{}")).id,
             AppReceiptRecord::fromJson(jsonObjectLiteral("{}")).id);

    // Read through the ledger twice, the record keeps its id.
    answerWith(*m_service, "/app/finance/transactions", 200,
               R"({"items":[{"amountCents":500,"note":"无编号"},{"amountCents":700}]})", 2);
    // Both reads decode the same scripted items anew, so equal ids can only come from equal
    // content, not from a record kept in memory.
    const auto once = awaitOutcome(KelvraFinanceAPI::fetchTransactions(*m_api, superToken));
    const auto twice = awaitOutcome(KelvraFinanceAPI::fetchTransactions(*m_api, superToken));
    // Stops the test here if the list is shorter, before at() is called on positions 0 and 1.
    QCOMPARE(once.value->size(), 2);
    QCOMPARE(once.value->at(0).id, twice.value->at(0).id);
    QCOMPARE(once.value->at(1).id, twice.value->at(1).id);
    QVERIFY(once.value->at(0).id != once.value->at(1).id);
}

void TestFinanceOperations::projectKey_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("key");

    // The prefix says which field the key was taken from, so a project id and a project name with
    // the same text still give different keys.
    QTest::newRow("id wins over name")
        << QByteArray(R"({"projectId":"p-1","project":"茶隐"})") << "id:p-1";
    QTest::newRow("empty id, name")
        << QByteArray(R"({"projectId":"","project":"茶隐"})") << "name:茶隐";
    // Only emptiness is tested and nothing is trimmed: the id " " gives "id:" followed by that
    // blank.
    QTest::newRow("a blank id is not empty") << QByteArray(R"({"projectId":" "})") << "id: ";
    QTest::newRow("both empty") << QByteArray(R"({"projectId":"","project":""})") << "unassigned";
    QTest::newRow("both absent") << QByteArray("{}") << "unassigned";
}

void TestFinanceOperations::projectKey()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, key);
    QCOMPARE(AppReceiptRecord::fromJson(jsonObjectLiteral(json)).projectKey(), key);
}

void TestFinanceOperations::totals_data()
{
    QTest::addColumn<QList<AppReceiptRecord>>("rows");
    QTest::addColumn<QVariantMap>("reported"); // empty: none given
    QTest::addColumn<QList<qint64>>("sums"); // income, expense, receivable, payable
    QTest::addColumn<bool>("visible");

    // With no rows nothing is hidden, so the amounts count as visible.
    QTest::newRow("no rows") << QList<AppReceiptRecord> {} << QVariantMap {}
                             << QList<qint64> {0, 0, 0, 0} << true;
    // Collected rows go to income or expense, open ones to receivable or payable: a adds 100 to
    // income, b 50 to receivable and c 30 to payable. An open row does not count as income as
    // well.
    QTest::newRow("collected and open")
        << QList<AppReceiptRecord> {row("a", "income", 100, true), row("b", "income", 50, false),
                                    row("c", "expense", 30, false)}
        << QVariantMap {} << QList<qint64> {100, 0, 50, 30} << true;
    // The comparison is case-sensitive: "Expense" is not "expense", so its 100 goes to income.
    QTest::newRow("any other direction is income")
        << QList<AppReceiptRecord> {row("a", "Expense", 100, true), row("b", "expense", 40, true)}
        << QVariantMap {} << QList<qint64> {100, 40, 0, 0} << true;
    // Reported amounts are looked up by record id: a counts 70 instead of 100 and d counts 5
    // instead of 20. c is open and has no reported amount, so payable keeps its 30.
    QTest::newRow("reported amounts replace the counted ones")
        << QList<AppReceiptRecord> {row("a", "income", 100, true), row("c", "expense", 30, false),
                                    row("d", "expense", 20, true)}
        << QVariantMap {{"a", 70}, {"d", 5}} << QList<qint64> {70, 5, 0, 30} << true;
    // One hidden row is enough to clear amountsVisible for the whole result, while the visible
    // rows are still summed.
    QTest::newRow("hidden amount left out")
        << QList<AppReceiptRecord> {row("a", "income", 100, true),
                                    row("h", "income", 900, true, false)}
        << QVariantMap {} << QList<qint64> {100, 0, 0, 0} << false;
    // row() sets amountCents to 0, which would count as a real amount of nothing. It has to be
    // unset for the whole amount to be used: 3 yuan become 300 cents.
    AppReceiptRecord yuan = row("y", "income", 0, true);
    yuan.amountCents.reset();
    yuan.amount = 3;
    QTest::newRow("whole yuan as cents")
        << QList<AppReceiptRecord> {yuan} << QVariantMap {} << QList<qint64> {300, 0, 0, 0} << true;
    // Adding 1 to the largest qint64 would overflow, which is undefined behaviour for signed
    // integers in C++. The sum has to stay at the bound instead.
    QTest::newRow("sums held at the 64-bit bound")
        << QList<AppReceiptRecord> {row("a", "income", std::numeric_limits<qint64>::max(), true),
                                    row("b", "income", 1, true)}
        << QVariantMap {} << QList<qint64> {std::numeric_limits<qint64>::max(), 0, 0, 0} << true;
}

void TestFinanceOperations::totals()
{
    QFETCH(QList<AppReceiptRecord>, rows);
    QFETCH(QVariantMap, reported);
    QFETCH(QList<qint64>, sums);
    QFETCH(bool, visible);

    std::optional<QHash<QString, qint64>> amounts;
    // An empty column means that no report was given at all, which is passed as an unset optional
    // and not as an empty hash.
    if (!reported.isEmpty()) {
        // Creates the empty hash first; inserting through an unset optional would be undefined.
        amounts.emplace();
        for (auto it = reported.cbegin(); it != reported.cend(); ++it)
            amounts->insert(it.key(), it.value().toLongLong());
    }
    const FinanceTotals totals = FinanceTotals::compute(rows, amounts);
    // The outer parentheses keep the commas of the braced list from splitting the macro's
    // arguments. The order of the sums is that of the "sums" column.
    QCOMPARE((QList<qint64> {totals.income, totals.expense, totals.receivable, totals.payable}),
             sums);
    QCOMPARE(totals.amountsVisible, visible);
}

void TestFinanceOperations::decodeTaskChoice_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("failingKey"); // "-" = decodes

    // projectId has to be present but may be empty, and unknown keys do no harm.
    QTest::newRow("three strings, others ignored")
        << QByteArray(R"({"id":"t-1","title":"拍摄","projectId":"","x":1})") << "-";
    QTest::newRow("projectId missing")
        << QByteArray(R"({"id":"t-1","title":"拍摄"})") << "projectId";
    // Null is not a string, so it fails just like a missing key. A receipt record would fall back
    // to a default here.
    QTest::newRow("projectId null")
        << QByteArray(R"({"id":"t-1","title":"拍摄","projectId":null})") << "projectId";
    QTest::newRow("id a number") << QByteArray(R"({"id":1,"title":"拍摄","projectId":"p"})")
                                 << "id";
    // The value is not an object at all, so there is no key to blame and the failing key is empty.
    QTest::newRow("a string") << QByteArray(R"("t-1")") << "";
}

void TestFinanceOperations::decodeTaskChoice()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, failingKey);

    std::optional<RecordDecodingError> why;
    const auto choice = AppFinanceTaskChoice::decode(jsonLiteral(json), &why);
    if (failingKey == "-") {
        // The first table row's values in member order: id, title, and an empty projectId, which
        // is kept as "".
        QCOMPARE(choice, std::optional<AppFinanceTaskChoice>({"t-1", "拍摄", ""}));
    } else {
        // If decoding succeeds against expectation, this returns before why is dereferenced.
        QVERIFY(!choice);
        QCOMPARE(why->key(), failingKey);
    }
}

namespace {

// The typed request of a body the tables write as JSON; keys of other operations are dropped.
FinanceTransactionRequest transactionRequest(const QJsonObject &body)
{
    // Fields whose key is absent stay unset. operations() compares the body sent with the table's
    // JSON, so a field set here without a key in the row would show up as a difference.
    FinanceTransactionRequest request;
    // Without the contains() test a missing key would become a set but empty text, because
    // toString() returns "" for an undefined value. The two lambdas below guard against 0 and
    // false in the same way.
    const auto text = [&body](const char *key, std::optional<QString> &field) {
        if (body.contains(QLatin1String(key)))
            field = body.value(QLatin1String(key)).toString();
    };
    const auto number = [&body](const char *key, std::optional<qint64> &field) {
        if (body.contains(QLatin1String(key)))
            field = body.value(QLatin1String(key)).toInteger();
    };
    const auto flag = [&body](const char *key, std::optional<bool> &field) {
        if (body.contains(QLatin1String(key)))
            field = body.value(QLatin1String(key)).toBool();
    };
    // A body key used in the tables has to be listed here; otherwise it is dropped, and the
    // comparison of the sent body fails.
    text("direction", request.direction);
    text("projectId", request.projectId);
    text("taskId", request.taskId);
    text("note", request.note);
    text("category", request.category);
    text("counterparty", request.counterparty);
    text("paymentMethod", request.paymentMethod);
    number("occurredOn", request.occurredOn);
    flag("occurredOnExplicit", request.occurredOnExplicit);
    flag("settled", request.settled);
    text("allocationMethod", request.allocationMethod);
    text("allocationStartMonth", request.allocationStartMonth);
    text("allocationEndMonth", request.allocationEndMonth);
    number("amountCents", request.amountCents);
    text("requestId", request.requestId);
    number("version", request.version);
    return request;
}

} // namespace

// Maps the operation names of the tables to API calls, so that operations() and timeouts() share
// one way in. Calls return lists or nothing, and summarised() brings them to the common text.
QCoro::Task<QString> TestFinanceOperations::run(QString operation, QString token, QString id,
                                                QJsonObject body)
{
    if (operation == QLatin1String("ledger"))
        co_return co_await summarised(KelvraFinanceAPI::fetchTransactions(*m_api, token));
    if (operation == QLatin1String("save")) {
        // No conditional operator: GCC 12 destroys its temporaries twice inside a coroutine.
        std::optional<QString> recordId;
        // An empty id in the table means a new record, which is passed as an unset optional and
        // leads to a POST. Any other id leads to a PATCH of that record.
        if (!id.isEmpty())
            recordId = id;
        co_return co_await summarised(
            KelvraFinanceAPI::saveTransaction(*m_api, token, recordId, transactionRequest(body)));
    }
    if (operation == QLatin1String("choices"))
        co_return co_await summarised(KelvraFinanceAPI::fetchFinanceTaskChoices(*m_api, token));
    // The same call reads or adds: without a name it sends a GET, with a name a POST.
    if (operation == QLatin1String("categories"))
        co_return co_await summarised(
            KelvraFinanceAPI::fetchFinanceCategories(*m_api, token, std::nullopt));
    if (operation == QLatin1String("add category"))
        co_return co_await summarised(KelvraFinanceAPI::fetchFinanceCategories(
            *m_api, token, body.value(QLatin1String("name")).toString()));
    // Serves "trash", but is reached by any name not matched above, so a new operation needs its
    // own branch before this line.
    co_return co_await summarised(KelvraFinanceAPI::trashFinanceTransaction(*m_api, token, id));
}

void TestFinanceOperations::operations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("answer"); // empty: the local service answers
    // Goes into the service's state before the call. It matters to the rows in which the service
    // itself answers the ledger read.
    QTest::addColumn<bool>("allocationSupported");
    QTest::addColumn<QStringList>("requests"); // "METHOD path", in order
    QTest::addColumn<QString>("expected");

    const QByteArray none;
    const QString ledger = QStringLiteral("GET /app/finance/transactions");
    const QString post = QStringLiteral("POST /app/finance/transactions");
    const QByteArray newBody
        = R"({"requestId":"r-1","direction":"expense","amountCents":1999,"note":"灯架","category":"设备租赁"})";
    const QByteArray allocatedBody
        = R"({"requestId":"r-2","direction":"income","amountCents":300000,"allocationMethod":"monthly","allocationStartMonth":"2026-01","allocationEndMonth":"2026-03"})";
    const QByteArray cashBody
        = R"({"requestId":"r-3","direction":"income","amountCents":100,"allocationMethod":"cash"})";

    QTest::newRow("ledger") << "ledger"
                            << "" << none << none << true << QStringList {ledger} << "ok:n=25";
    // One bad element empties the whole list: the valid record "a" is not kept, and no error is
    // raised.
    QTest::newRow("ledger: one element not an object")
        << "ledger"
        << "" << none << QByteArray(R"({"items":[{"id":"a"},5]})") << true << QStringList {ledger}
        << "ok:n=0";
    QTest::newRow("ledger: items null") << "ledger"
                                        << "" << none << QByteArray(R"({"items":null})") << true
                                        << QStringList {ledger} << "ok:n=0";
    // The "message" key makes operations() send this answer with status 503; the client then
    // reports that message as its error text.
    QTest::newRow("ledger: refused") << "ledger"
                                     << "" << none << QByteArray(R"({"message":"财务服务维护中"})")
                                     << true << QStringList {ledger} << "error:财务服务维护中";

    // The body has no allocationMethod, so the ledger is not read first.
    QTest::newRow("save new, no allocation: one request")
        << "save"
        << "" << newBody << none << true << QStringList {post} << "ok";
    // An allocation is sent only after the ledger answer has said that the service supports it,
    // hence the GET before the POST.
    QTest::newRow("save new, monthly allocation: checked first")
        << "save"
        << "" << allocatedBody << none << true << QStringList {ledger, post} << "ok";
    // What triggers the check is that allocationMethod is present, not its value.
    QTest::newRow("save new, cash allocation is checked too")
        << "save"
        << "" << cashBody << none << true << QStringList {ledger, post} << "ok";
    // The request list ends with the read, which shows that the record was not posted.
    QTest::newRow("save, allocation unsupported: nothing sent")
        << "save"
        << "" << allocatedBody << none << false << QStringList {ledger}
        << "error:服务器尚未启用归属功能，请稍后重试";
    QTest::newRow("save, allocationSupported 1 counts")
        << "save"
        << "" << cashBody << QByteArray(R"({"allocationSupported":1})") << true
        << QStringList {ledger, post} << "ok";
    // Only a boolean or a number is taken as support. The text "true" counts as unsupported, and
    // the save stops after the read.
    QTest::newRow("save, allocationSupported a string")
        << "save"
        << "" << cashBody << QByteArray(R"({"allocationSupported":"true"})") << true
        << QStringList {ledger} << "error:服务器尚未启用归属功能，请稍后重试";
    // An edit without an allocation goes out as a single PATCH. Version 1 matches the sample
    // record, so the service accepts it.
    QTest::newRow("save edit") << "save"
                               << "fin-0001" << QByteArray(R"({"note":"改过","version":1})") << none
                               << true << QStringList {"PATCH /app/finance/transactions/fin-0001"}
                               << "ok";
    // The record stands at version 1, so an edit based on version 0 is turned down with the
    // conflict message.
    QTest::newRow("save edit, stale version")
        << "save"
        << "fin-0001" << QByteArray(R"({"note":"改过","version":0})") << none << true
        << QStringList {"PATCH /app/finance/transactions/fin-0001"}
        << "error:" + FinanceRoutes::conflictMessage();
    // The amount is missing, yet the POST is sent: the service makes this check, and its message
    // reaches the caller.
    QTest::newRow("save, refused") << "save"
                                   << "" << QByteArray(R"({"direction":"income"})") << none << true
                                   << QStringList {post} << "error:请填写正确的金额";

    const QString choices = QStringLiteral("GET /app/finance/task-choices");
    // "live tasks" is a marker, not a literal result. operations() replaces it with the count and
    // ids taken from the service's state.
    QTest::newRow("choices") << "choices"
                             << "" << none << none << true << QStringList {choices}
                             << "ok:live tasks";
    // A missing "items" counts as an empty list, unlike one that is present with the wrong type.
    QTest::newRow("choices: empty object")
        << "choices"
        << "" << none << QByteArray("{}") << true << QStringList {choices} << "ok:n=0 ";
    QTest::newRow("choices: items an object") << "choices"
                                              << "" << none << QByteArray(R"({"items":{}})") << true
                                              << QStringList {choices} << "decoding:items";
    // Stricter than the ledger, which reads null items as an empty list.
    QTest::newRow("choices: items null") << "choices"
                                         << "" << none << QByteArray(R"({"items":null})") << true
                                         << QStringList {choices} << "decoding:items";
    // The second element lacks projectId, so the valid first one is lost too. The index in the
    // failing key starts at 0, so the second element is items[1].
    QTest::newRow("choices: one element without projectId fails all")
        << "choices"
        << "" << none
        << QByteArray(R"({"items":[{"id":"a","title":"x","projectId":""},{"id":"b","title":"y"}]})")
        << true << QStringList {choices} << "decoding:items[1].projectId";

    const QString categories = QStringLiteral("GET /app/finance/categories");
    QTest::newRow("categories") << "categories"
                                << "" << none << none << true << QStringList {categories}
                                << "ok:内容制作费,代运营服务费,广告分成,设备租赁,场地费,差旅,"
                                   "外包剪辑,软件订阅,办公";
    // A single entry that is not a string empties the list without an error, as with the ledger
    // and unlike the task choices.
    QTest::newRow("categories: not all strings") << "categories"
                                                 << "" << none << QByteArray(R"({"items":["a",1]})")
                                                 << true << QStringList {categories} << "ok:";
    // The list is neither trimmed, sorted nor freed of duplicates.
    QTest::newRow("categories: kept as sent")
        << "categories"
        << "" << none << QByteArray(R"({"items":[" b ","a"," b "]})") << true
        << QStringList {categories} << "ok: b ,a, b ";
    // The client sends the name with its blanks, which operations() checks in the recorded body.
    // The answer holds it trimmed, at the end of the list.
    QTest::newRow("add category")
        << "add category"
        << "" << QByteArray(R"({"name":"  推广费 "})") << none << true
        << QStringList {"POST /app/finance/categories"}
        << "ok:内容制作费,代运营服务费,广告分成,设备租赁,场地费,差旅,外包剪辑,软件订阅,办公,"
           "推广费";

    // The client asks /app/me whether the service can restore deleted records before it sends the
    // DELETE.
    QTest::newRow("trash") << "trash"
                           << "fin-0002" << none << none << true
                           << QStringList {"GET /app/me",
                                           "DELETE /app/finance/transactions/fin-0002/trash"}
                           << "ok";
    // The probe succeeds, so the DELETE is still sent, and the refusal comes from the service.
    QTest::newRow("trash: unknown record")
        << "trash"
        << "fin-9999" << none << none << true
        << QStringList {"GET /app/me", "DELETE /app/finance/transactions/fin-9999/trash"}
        << "error:流水不存在或已删除";
}

void TestFinanceOperations::operations()
{
    QFETCH(QString, operation);
    QFETCH(QString, id);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, answer);
    QFETCH(bool, allocationSupported);
    QFETCH(QStringList, requests);
    QFETCH(QString, expected);

    m_service->state().finance().setAllocationSupported(allocationSupported);
    // Everything after the first blank: "GET /app/me" gives "/app/me". A scripted answer is set
    // for the path of the first expected request.
    const QString firstPath = requests.first().section(' ', 1);
    // The status follows from the text of the answer, so a table row needs no column for it.
    if (!answer.isEmpty())
        answerWith(*m_service, firstPath, answer.contains("\"message\"") ? 503 : 200, answer);

    // Operations without a body still compare and pass on an object, here an empty one.
    const QJsonObject bodyObject = body.isEmpty() ? QJsonObject() : jsonObjectLiteral(body);
    const auto outcome = awaitOutcome(run(operation, financeToken, id, bodyObject));
    QVERIFY(outcome.finished);
    if (expected == "ok:live tasks") {
        // Every live task of the sample, in the service's order.
        const QList<QJsonObject> tasks = m_service->state().tasks();
        // Makes sure that at(0) and at(1) exist, and that the count says more than the two ids do.
        QVERIFY(tasks.size() > 2);
        expected = QStringLiteral("ok:n=%1 %2,%3")
                       .arg(tasks.size())
                       .arg(tasks.at(0).value("id").toString(), tasks.at(1).value("id").toString());
    }
    QCOMPARE(outcomeText(outcome), expected);

    // Collects the requests in the order the service recorded them, while checking the headers and
    // body of each.
    QStringList sent;
    for (const RecordedRequest &request : m_service->requests()) {
        sent << QString::fromLatin1(request.method) + ' ' + request.path;
        QCOMPARE(request.query, QString());
        QCOMPARE(request.headers.value("authorization"), "Bearer " + financeToken.toUtf8());
        if (request.method == "POST" || request.method == "PATCH") {
            QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
            // The caller's body unchanged; a category name as given, untrimmed.
            QCOMPARE(QJsonDocument::fromJson(request.body).object(), bodyObject);
        } else {
            // Reads and deletes must carry neither a body nor a content type.
            QVERIFY(request.body.isEmpty());
            QVERIFY(!request.headers.contains("content-type"));
        }
    }
    // Comes after the loop because it needs the complete list. A request too many, one missing or
    // a changed order fails here, even if the outcome was right.
    QCOMPARE(sent, requests);
}

void TestFinanceOperations::timeouts_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // Time-outs are scaled by 1/100 (45 s -> 450 ms, 20 s -> 200 ms, 15 s -> 150 ms); each answer
    // is held back 300 ms.
    QTest::newRow("ledger, 45 s") << "ledger"
                                  << ""
                                  << "/app/finance/transactions"
                                  << "ok:n=25";
    // The limit of 200 ms runs out before the answer at 300 ms. A read that times out changed
    // nothing, so the message just asks to try again.
    QTest::newRow("choices, 20 s") << "choices"
                                   << ""
                                   << "/app/finance/task-choices"
                                   << "error:读取超时，请稍后重试";
    QTest::newRow("categories, 20 s") << "categories"
                                      << ""
                                      << "/app/finance/categories"
                                      << "error:读取超时，请稍后重试";
    // 150 ms is below the delay as well. The service may have carried out the write all the same,
    // so the message calls the result unconfirmed and asks for a refresh.
    QTest::newRow("add category, 15 s") << "add category"
                                        << ""
                                        << "/app/finance/categories"
                                        << "error:请求超时，操作结果尚未确认，请刷新核对";
    // A new record is created by a POST to the ledger's own path, so the same path is delayed here
    // as in the ledger row, but against a limit of 150 ms.
    QTest::newRow("save new, 15 s") << "save"
                                    << ""
                                    << "/app/finance/transactions"
                                    << "error:请求超时，操作结果尚未确认，请刷新核对";
    // An edit has the longer limit: 450 ms outlasts the 300 ms delay, where a new record's 150 ms
    // do not.
    QTest::newRow("save edit, 45 s") << "save"
                                     << "fin-0001"
                                     << "/app/finance/transactions/fin-0001"
                                     << "ok";
    // The delay sits on the DELETE path only. The /app/me probe before it is answered at once, so
    // it is the delete that times out.
    QTest::newRow("trash, 15 s") << "trash"
                                 << "fin-0001"
                                 << "/app/finance/transactions/fin-0001/trash"
                                 << "error:请求超时，操作结果尚未确认，请刷新核对";
}

void TestFinanceOperations::timeouts()
{
    QFETCH(QString, operation);
    QFETCH(QString, id);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    // Has to be set before the call, so that the request starts with the shortened limit.
    KelvraAPI::setTimeoutScale(0.01);
    m_service->addFault({.path = path, .kind = LocalFault::Kind::Delay, .delayMs = 300});
    // One body serves all rows: saving drops "name", adding a category reads nothing else, and the
    // other operations ignore it.
    const QJsonObject body {{"direction", "income"}, {"amountCents", 100}, {"name", "新分类"}};
    const auto outcome = awaitOutcome(run(operation, superToken, id, body));
    QVERIFY(outcome.finished);
    QCOMPARE(outcomeText(outcome), expected);
}

void TestFinanceOperations::idsAreOnePathSegment()
{
    // None of these can stand as a path segment: an empty one vanishes, and "." and ".." are
    // resolved away, so the request would hit another address. The empty QString is a set id here,
    // not the unset one that means a new record.
    for (const QString &bad : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        QVERIFY(
            awaitOutcome(KelvraFinanceAPI::trashFinanceTransaction(*m_api, superToken, bad)).error);
        // Refused before the allocation check as well.
        QVERIFY(awaitOutcome(KelvraFinanceAPI::saveTransaction(*m_api, superToken, bad,
                                                               {.allocationMethod = "cash"}))
                    .error);
    }
    // Not even the /app/me probe of the trash call went out.
    QVERIFY(m_service->requests().isEmpty());

    // The slashes and the question mark are percent-encoded, so the whole id stays one segment and
    // no query begins. The service then looks for a record of that name and finds none. The
    // request has no allocation, so the first recorded request is the edit itself.
    const auto outcome = awaitOutcome(KelvraFinanceAPI::saveTransaction(
        *m_api, superToken, QStringLiteral("a/../b?c"), FinanceTransactionRequest()));
    QCOMPARE(outcome.errorText(), QStringLiteral("流水不存在或已删除"));
    QCOMPARE(m_service->requests().first().path,
             QStringLiteral("/app/finance/transactions/a%2F..%2Fb%3Fc"));
}

void TestFinanceOperations::writesAreSeenByTheNextRead()
{
    // The date is 1 January 2100 in UTC, later than any sample record, so the new one comes first
    // in the ledger. The project and task are given by id only, to see their names filled in on
    // reading.
    const FinanceTransactionRequest body {.direction = "expense",
                                          .projectId = "p-chayin",
                                          .taskId = "t-10",
                                          .note = "新灯具",
                                          .category = "灯光",
                                          .counterparty = "光影器材租赁",
                                          .paymentMethod = "微信",
                                          .occurredOn = Q_INT64_C(4102444800000),
                                          .settled = false,
                                          .allocationMethod = "monthly",
                                          .allocationStartMonth = "2100-01",
                                          .allocationEndMonth = "2100-06",
                                          .amountCents = 123456,
                                          .requestId = "r-7"};
    QVERIFY(awaitOutcome(KelvraFinanceAPI::saveTransaction(*m_api, superToken, std::nullopt, body))
                .succeeded);
    // A resent create with the same request id adds nothing.
    QVERIFY(awaitOutcome(KelvraFinanceAPI::saveTransaction(*m_api, superToken, std::nullopt, body))
                .succeeded);

    auto ledger = awaitOutcome(KelvraFinanceAPI::fetchTransactions(*m_api, superToken));
    // 25 sample records plus one, although the create was sent twice with the request id "r-7".
    QCOMPARE(ledger.value->size(), 26);
    const AppReceiptRecord created = ledger.value->first(); // the latest date first
    QCOMPARE(created.amountCents, std::optional<qint64>(123456));
    // Whole yuan, cut off: 123456 cents are 1234.56 yuan and give 1234, not 1235.
    QCOMPARE(created.amount, qint64(1234));
    QCOMPARE(created.projectKey(), QStringLiteral("id:p-chayin"));
    // Only the project id was sent; the service supplies the name, and likewise the task title
    // below.
    QCOMPARE(created.project, std::optional<QString>(QStringLiteral("茶隐·品牌号")));
    QCOMPARE(created.taskTitle, m_service->state().task("t-10").value("title").toString());
    QVERIFY(!created.collected);
    QCOMPARE(created.allocationMethod, QStringLiteral("monthly"));
    QCOMPARE(created.allocationEndMonth, QStringLiteral("2100-06"));
    // A new record starts at version 1, the number the next edit has to send.
    QCOMPARE(created.version, qint64(1));
    // Using a new category in a record is enough to add it to the list; no separate call was made
    // for it.
    QVERIFY(awaitOutcome(KelvraFinanceAPI::fetchFinanceCategories(*m_api, superToken, std::nullopt))
                .value->contains(QStringLiteral("灯光")));

    // Sends just the changed field and the version it is based on. Fields left unset keep their
    // stored values.
    QVERIFY(awaitOutcome(KelvraFinanceAPI::saveTransaction(*m_api, superToken, created.id,
                                                           {.settled = true, .version = 1}))
                .succeeded);
    // The old version is stale now.
    const auto stale = awaitOutcome(KelvraFinanceAPI::saveTransaction(
        *m_api, superToken, created.id, {.note = "x", .version = 1}));
    QCOMPARE(stale.errorText(), FinanceRoutes::conflictMessage());
    ledger = awaitOutcome(KelvraFinanceAPI::fetchTransactions(*m_api, superToken));
    QVERIFY(ledger.value->first().collected);
    // One accepted edit raised the version from 1 to 2; the refused one did not count.
    QCOMPARE(ledger.value->first().version, qint64(2));
    // Shows two things: the edit of "settled" left the note alone, and the stale edit did not
    // write its "x".
    QCOMPARE(ledger.value->first().note, QStringLiteral("新灯具"));

    QVERIFY(awaitOutcome(KelvraFinanceAPI::trashFinanceTransaction(*m_api, superToken, created.id))
                .succeeded);
    ledger = awaitOutcome(KelvraFinanceAPI::fetchTransactions(*m_api, superToken));
    QCOMPARE(ledger.value->size(), 25);
    QVERIFY(std::none_of(ledger.value->cbegin(), ledger.value->cend(),
                         [&](const AppReceiptRecord &r) { return r.id == created.id; }));
    // Looks into the service's state directly, so the entry is checked apart from the client's own
    // trash decoding further down.
    const QList<QJsonObject> trash = m_service->state().finance().trashEntries();
    QCOMPARE(trash.size(), 1);
    QCOMPARE(trash.first().value("id").toString(), created.id);
    QCOMPARE(trash.first().value("kind").toString(), QStringLiteral("receipt"));
    // The name of the member whose token made the call, although the client did not send a name.
    QCOMPARE(trash.first().value("deletedBy").toString(), QStringLiteral("林晓"));
    // The trash read lists it once, as a receipt.
    const auto trashRead = awaitOutcome(KelvraTrashAPI::fetchTrash(*m_api, superToken));
    // Prints the error text on failure and returns before the missing list would be dereferenced.
    QVERIFY2(trashRead.value, qPrintable(trashRead.errorText()));
    QCOMPARE(std::count_if(trashRead.value->cbegin(), trashRead.value->cend(),
                           [&](const AppTrashRecord &r) { return r.id == created.id; }),
             1);
    // The count of 1 above guarantees a match, so the iterator is not the end and may be
    // dereferenced.
    const auto entry = std::find_if(trashRead.value->cbegin(), trashRead.value->cend(),
                                    [&](const AppTrashRecord &r) { return r.id == created.id; });
    QCOMPARE(entry->kind, QStringLiteral("receipt"));
    // A receipt has no title of its own; its note serves as one in the trash.
    QCOMPARE(entry->title, QStringLiteral("新灯具"));
    QCOMPARE(entry->project, QStringLiteral("茶隐·品牌号"));

    // Without the trash capability the probe stops the move before anything is deleted.
    m_service->state().setTrashCapability(false);
    // Forgets the requests made so far, so that the count of 1 below covers only the refused call.
    m_service->clearRequests();
    const QString other = ledger.value->first().id;
    const auto refused
        = awaitOutcome(KelvraFinanceAPI::trashFinanceTransaction(*m_api, superToken, other));
    QCOMPARE(refused.errorText(), QStringLiteral("服务器尚未启用删除恢复，请更新服务后再试"));
    // The single request is the probe; no DELETE followed it.
    QCOMPARE(m_service->requests().size(), 1);
    QCOMPARE(m_service->requests().first().path, QStringLiteral("/app/me"));
    // Reads the ledger again to confirm that the record is still there.
    QCOMPARE(awaitOutcome(KelvraFinanceAPI::fetchTransactions(*m_api, superToken)).value->size(),
             25);
}

void TestFinanceOperations::hiddenAmounts()
{
    // QJsonObject hands out copies, so each changed level has to be put back into its parent, from
    // the inside out, and the member stored last. Otherwise the service would keep the old
    // permissions.
    QJsonObject member = m_service->state().member(SampleOrganisation::financeId);
    QJsonObject permissions = member.value("permissions").toObject();
    QJsonObject fields = permissions.value("fields").toObject();
    fields.insert("financeLedger", false);
    permissions.insert("fields", fields);
    member.insert("permissions", permissions);
    m_service->state().putMember(member);

    const auto hidden = awaitOutcome(KelvraFinanceAPI::fetchTransactions(*m_api, financeToken));
    // The rows stay in the ledger; only their amounts are withheld.
    QCOMPARE(hidden.value->size(), 25);
    QVERIFY(std::none_of(hidden.value->cbegin(), hidden.value->cend(),
                         [](const AppReceiptRecord &r) { return r.amountVisible; }));
    const FinanceTotals hiddenTotals = FinanceTotals::compute(*hidden.value);
    QVERIFY(!hiddenTotals.amountsVisible);
    // No amount is visible, so nothing is added up. The zero means "unknown" here, which only
    // amountsVisible can tell apart from a true zero.
    QCOMPARE(hiddenTotals.income + hiddenTotals.expense, qint64(0));

    // The other member's permissions were not touched, so the same ledger now comes with amounts.
    const auto shown = awaitOutcome(KelvraFinanceAPI::fetchTransactions(*m_api, superToken));
    const FinanceTotals totals = FinanceTotals::compute(*shown.value);
    QVERIFY(totals.amountsVisible);
    // The sample has rows of all four kinds, so the zero above comes from hiding and not from a
    // lack of data.
    QVERIFY(totals.income > 0 && totals.expense > 0 && totals.receivable > 0 && totals.payable > 0);
}

// Runs on a QCoreApplication, which gives the network calls an event loop without needing a
// display. The .moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestFinanceOperations)
#include "tst_FinanceOperations.moc"
