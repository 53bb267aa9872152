/*
 * Checks how project records, receipts, videos, option catalogues and whole project replies are
 * read from JSON, and then how the same reply arrives through the API client. The parsing tests
 * feed literal JSON to the fromJson and list functions and compare the resulting values. The fetch
 * tests start a LocalService on loopback, point a KelvraAPI at its base URL, and wait for the
 * outcome, which holds either a value or an error. Tests share no member state, so each one builds
 * its own service and input. Within a fetch test the order matters: listen first, then set state
 * or queue faults, then fetch.
 */
#include "AwaitServiceOutcome.h"
#include "JsonLiteral.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraProjectRecord.h"
#include "LocalService.h"
#include "ProjectOptions.h"
#include "ProjectsReply.h"
#include "SampleOrganisation.h"

#include <QUrlQuery>
#include <QtTest>

namespace {

// The closing brace is left off until the end so that extraKeys can be spliced in as raw JSON
// members. Pass the members without outer braces or a leading comma: "progress":1 gives
// {"id":"p1","name":"项目","progress":1}. Valid id and name are already there, so callers test only
// the keys they add.
std::optional<KelvraProjectRecord> project(const QByteArray &extraKeys)
{
    QByteArray json = R"({"id":"p1","name":"项目")";
    // The comma is added only when something follows it, because JSON does not allow a trailing
    // comma before the closing brace.
    if (!extraKeys.isEmpty())
        json += "," + extraKeys;
    return KelvraProjectRecord::fromJson(jsonObjectLiteral(json + "}"));
}

// Keeps the order and any duplicates, so comparing the result with a list of ids checks sequence
// and count as well as membership.
QStringList ids(const QList<KelvraProjectRecord> &records)
{
    QStringList result;
    for (const KelvraProjectRecord &record : records)
        result << record.id;
    return result;
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot whose name ends in _data is
// not a test itself: it supplies the rows for the slot with the same name before the suffix, so
// the two must be renamed together.
class TestProjectRecord : public QObject
{
    Q_OBJECT

private slots:
    void identity_data();
    void identity();
    void readsEveryKey();
    void defaults();
    void alternativeKeys_data();
    void alternativeKeys();
    void progress_data();
    void progress();
    void producerAvatar_data();
    void producerAvatar();

    void receipts();
    void videos();
    void videoStatus_data();
    void videoStatus();

    void options_data();
    void options();
    void optionDetails();
    void defaultOptions();

    void reply();
    void replyUnavailable();
    void replyChoices();
    void replyWithoutKeys();

    void fetchProjectsOverHttp();
    void fetchProjectsSeesOwnProjects();
    void fetchProjectsUnavailable();
    void fetchProjectsReadsAnswer();
    void fetchProjectsFailures();
};

// The read column says whether a record comes back at all. Both keys must be strings, and the name
// must not be empty, though a single space is enough. An empty id passes, while a missing or
// numeric one is expected to fail.
void TestProjectRecord::identity_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("read");
    QTest::newRow("id and name") << QByteArray(R"({"id":"p","name":"A"})") << true;
    QTest::newRow("empty id accepted") << QByteArray(R"({"id":"","name":"A"})") << true;
    QTest::newRow("blank name kept") << QByteArray(R"({"id":"p","name":" "})") << true;
    QTest::newRow("empty name") << QByteArray(R"({"id":"p","name":""})") << false;
    QTest::newRow("no name") << QByteArray(R"({"id":"p"})") << false;
    QTest::newRow("numeric name") << QByteArray(R"({"id":"p","name":1})") << false;
    QTest::newRow("numeric id") << QByteArray(R"({"id":1,"name":"A"})") << false;
    QTest::newRow("empty object") << QByteArray("{}") << false;
}

void TestProjectRecord::identity()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, read);
    const auto record = KelvraProjectRecord::fromJson(jsonObjectLiteral(json));
    QCOMPARE(record.has_value(), read);
    // Rows that expect no record stop here, as there is nothing to dereference. For the others the
    // name must equal the raw JSON string, which shows that the blank name " " is not trimmed
    // away.
    if (record)
        QCOMPARE(record->name, jsonObjectLiteral(json).value("name").toString());
}

// Gives every key a usable value in one object, so a key that is misspelt or wired to the wrong
// field shows up. Some fields take their value from a key with a different name: contractTypeName
// fills billingType and projectCategoryName fills level. A new field needs both a key in the
// literal and a comparison below.
void TestProjectRecord::readsEveryKey()
{
    const auto record = KelvraProjectRecord::fromJson(jsonObjectLiteral(R"({
        "id": "p1", "name": "星河", "customer": "星河传媒", "contractTypeName": "先拍后结账",
        "status": "合作中", "projectCategoryName": "季度", "warning": "临期", "producer": "周明",
        "producerId": "m-zhou", "producerAvatarUrl": "http://a/1.png", "producerAvatarColor": "#0A0",
        "members": [{"id": "m-chen", "name": "陈思雨"}], "signedOn": 1000, "cycleStart": 2000,
        "cycleEnd": 3000, "quotaCount": 8, "cycleAmount": 20000, "termMonths": 12.7,
        "doneCount": 5, "currentCycleDone": 2, "completedCycles": 1, "currentCycle": 2,
        "progress": 0.25, "cycleElapsedDays": 10, "daysSinceLastPublish": 3, "elapsedDays": 40,
        "receivable": 40000, "collected": 20000, "settledCount": 1, "customerType": "合作中",
        "placeholder": 1, "receipts": [{"amount": 100}], "videos": [{"id": "v1"}],
        "elapsedMonths": 1, "cooperationStartAt": 4000, "cooperationEndAt": 5000,
        "durationEnded": false, "durationRule": "publication-span-v1", "operationMode": "self",
        "openTaskCount": 4, "nextTaskAt": 6000, "monthlyPublishedCount": 7,
        "publicationTarget": 30, "projectCategoryId": "季度", "contractTypeId": "先销后结",
        "version": 11, "publishedCount": 9
    })"));
    // QVERIFY returns from the test when it fails, so the dereferences below never touch an empty
    // optional.
    QVERIFY(record);
    // Times in the JSON are milliseconds since the epoch, compared in UTC: signedOn 1000 is one
    // second after the epoch.
    const auto at = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); };
    QCOMPARE(record->customer, QStringLiteral("星河传媒"));
    QCOMPARE(record->billingType, QStringLiteral("先拍后结账"));
    QCOMPARE(record->status, QStringLiteral("合作中"));
    QCOMPARE(record->level, QStringLiteral("季度"));
    QCOMPARE(record->warning, QStringLiteral("临期"));
    QCOMPARE(record->producer, QStringLiteral("周明"));
    QCOMPARE(record->producerId, QStringLiteral("m-zhou"));
    QCOMPARE(record->producerAvatarUrl, QStringLiteral("https://a/1.png"));
    QCOMPARE(record->producerAvatarColor, "#0A0");
    QCOMPARE(record->members.size(), 1);
    QCOMPARE(record->signedOn, at(1000));
    QCOMPARE(record->cycleStart, at(2000));
    QCOMPARE(record->cycleEnd, at(3000));
    QCOMPARE(record->quotaCount, 8);
    QCOMPARE(record->cycleAmount, 20000);
    // The input is 12.7. Fractions are cut off, not rounded, since rounding would give 13.
    QCOMPARE(record->termMonths, 12);
    QCOMPARE(record->doneCount, 5);
    QCOMPARE(record->currentCycleDone, 2);
    QCOMPARE(record->completedCycles, 1);
    QCOMPARE(record->currentCycle, 2);
    QCOMPARE(record->progress, 0.25);
    QCOMPARE(record->cycleElapsedDays, 10);
    QCOMPARE(record->daysSinceLastPublish, 3);
    QCOMPARE(record->elapsedDays, 40);
    QCOMPARE(record->receivable, 40000);
    QCOMPARE(record->collected, 20000);
    QCOMPARE(record->settledCount, 1);
    QCOMPARE(record->customerType, QStringLiteral("合作中"));
    // The JSON has the number 1 here, which counts as true.
    QCOMPARE(record->placeholder, true);
    QCOMPARE(record->receipts.size(), 1);
    QCOMPARE(record->videos.size(), 1);
    QCOMPARE(record->elapsedMonths, 1);
    QCOMPARE(record->cooperationStartAt, at(4000));
    QCOMPARE(record->cooperationEndAt, at(5000));
    QCOMPARE(record->durationEnded, false);
    QCOMPARE(record->durationRule, "publication-span-v1");
    QCOMPARE(record->operationMode, QStringLiteral("self"));
    QCOMPARE(record->openTaskCount, 4);
    QCOMPARE(record->nextTaskAt, at(6000));
    QCOMPARE(record->monthlyPublishedCount, 7);
    QCOMPARE(record->publicationTarget, 30);
    QCOMPARE(record->projectCategoryId, QStringLiteral("季度"));
    QCOMPARE(record->contractTypeId, QStringLiteral("先销后结"));
    QCOMPARE(record->version, 11);
    QCOMPARE(record->publishedCount, 9);
}

// A value of the wrong kind must behave as if its key were absent. Text is not converted, so "8"
// does not become a quota of 8 and "true" does not set the flag. A time of 0 means no time, and
// the number 2 is not taken as a boolean, although 1 is.
void TestProjectRecord::defaults()
{
    const auto record = project(R"("quotaCount":"8","signedOn":0,"placeholder":"true","version":"3",
                                  "members":7,"receipts":{},"durationEnded":2)");
    QVERIFY(record);
    KelvraProjectRecord expected;
    expected.id = QStringLiteral("p1");
    expected.name = QStringLiteral("项目");
    // Comparing with a default record that has only id and name set covers the fields that are not
    // listed one by one.
    QCOMPARE(*record, expected);
    QCOMPARE(record->version, 0);
    QCOMPARE(record->durationRule, "");
    QCOMPARE(record->producerAvatarColor, "");
}

// billingType and level can each come from two keys. The first key wins whenever it holds a
// string, even an empty one; a number or null there lets the second key be used. QVariant("")
// therefore means a present but empty text, while QVariant() means the field has no value.
void TestProjectRecord::alternativeKeys_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QVariant>("billingType");
    QTest::addColumn<QVariant>("level");
    QTest::newRow("names preferred, even empty") << QByteArray(
        R"("contractTypeName":"","billingType":"B","projectCategoryName":"","level":"L")")
                                                 << QVariant("") << QVariant("");
    QTest::newRow("fallback keys")
        << QByteArray(R"("billingType":"B","level":"L")") << QVariant("B") << QVariant("L");
    QTest::newRow("name of wrong kind passed over") << QByteArray(
        R"("contractTypeName":5,"billingType":"B","projectCategoryName":null,"level":"L")")
                                                    << QVariant("B") << QVariant("L");
    QTest::newRow("neither") << QByteArray(R"("billingType":1)") << QVariant() << QVariant();
}

void TestProjectRecord::alternativeKeys()
{
    QFETCH(QByteArray, keys);
    QFETCH(QVariant, billingType);
    QFETCH(QVariant, level);
    const auto record = project(keys);
    // Turning the optional into a QVariant lets one data column express both a value and its
    // absence.
    QCOMPARE(optionalVariant(record->billingType), billingType);
    QCOMPARE(optionalVariant(record->level), level);
}

void TestProjectRecord::progress_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariant>("expected");
    // A JSON integer must come out as a double, so 1 is expected as 1.0.
    QTest::newRow("integer") << QByteArray("1") << QVariant(1.0);
    QTest::newRow("fraction") << QByteArray("0.375") << QVariant(0.375);
    QTest::newRow("text") << QByteArray(R"("0.5")") << QVariant();
    QTest::newRow("null") << QByteArray("null") << QVariant();
}

void TestProjectRecord::progress()
{
    QFETCH(QByteArray, json);
    QFETCH(QVariant, expected);
    // The row's bytes are pasted after the key as they stand, so a text row has to carry its own
    // JSON quotes, as in "progress":"0.5".
    QCOMPARE(optionalVariant(project("\"progress\":" + json)->progress), expected);
}

// An address without a scheme gets https, and an inline data image passes unchanged. A scheme such
// as ftp leaves the field without a value instead of rejecting the record. The change from http to
// https is covered in readsEveryKey.
void TestProjectRecord::producerAvatar_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("protocol-relative")
        << QByteArray(R"("//a/1.png")") << QVariant("https://a/1.png");
    QTest::newRow("inline") << QByteArray(R"("data:image/png;base64,AA")")
                            << QVariant("data:image/png;base64,AA");
    QTest::newRow("other scheme") << QByteArray(R"("ftp://a/1.png")") << QVariant();
    QTest::newRow("number") << QByteArray("1") << QVariant();
}

void TestProjectRecord::producerAvatar()
{
    QFETCH(QByteArray, json);
    QFETCH(QVariant, expected);
    QCOMPARE(optionalVariant(project("\"producerAvatarUrl\":" + json)->producerAvatarUrl),
             expected);
}

void TestProjectRecord::receipts()
{
    const auto record
        = project(R"("receipts":[{"number":"R1","amount":5000.9,"occurredOn":1000,"note":"首付"},
                                                {"number":"R2"},{"amount":"5"},{"amount":300}])");
    // Four entries go in and two come out. The amount decides: R2 has none and "5" is text, so
    // both are dropped, while the entry with only an amount stays. The amount 5000.9 is cut to
    // 5000.
    QCOMPARE(record->receipts.size(), 2);
    const KelvraReceiptRecord first {"R1", 5000, QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC),
                                     "首付"};
    QCOMPARE(record->receipts.at(0), first);
    // Shows the fallbacks for a receipt that has only an amount: an empty number, no time, and the
    // note 收款.
    const KelvraReceiptRecord onlyAmount {"", 300, std::nullopt, "收款"};
    QCOMPARE(record->receipts.at(1), onlyAmount);
    // An element that is not an object empties the whole list, even though {"amount":1} beside it
    // is valid. This is stricter than for an object that lacks an amount, which only drops itself.
    // A bare object in place of an array also gives an empty list.
    QVERIFY(KelvraReceiptRecord::list(jsonLiteral(R"([{"amount":1},"x"])")).isEmpty());
    QVERIFY(KelvraReceiptRecord::list(jsonLiteral(R"({"amount":1})")).isEmpty());
}

void TestProjectRecord::videos()
{
    // The same rule as for receipts: the string "v2" discards v1 too. In the next literal the
    // second entry is an object without an id, so only that entry is lost.
    QVERIFY(project(R"("videos":[{"id":"v1"},"v2"])")->videos.isEmpty());
    const auto record = project(R"("videos":[{"id":"v1","gift":"是赠送","seq":2.0,"selfOperated":1,
        "publishedAt":1000,"caption":" c ","url":"https://u","coverURL":"https://c",
        "project":"项目","projectId":"p1"},{"caption":"no id"}])");
    QCOMPARE(record->videos.size(), 1);
    const KelvraVideoRecord &video = record->videos.first();
    QCOMPARE(video.id, "v1");
    QCOMPARE(video.publishedAt, QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC));
    QCOMPARE(video.caption, QStringLiteral(" c "));
    QCOMPARE(video.url, QStringLiteral("https://u"));
    QCOMPARE(video.coverURL, QStringLiteral("https://c"));
    QCOMPARE(video.status, "已发布");
    // The gift key holds the text 是赠送, not a boolean, and must still read as true. selfOperated
    // arrives as the number 1 and is also true.
    QCOMPARE(video.gift, true);
    QCOMPARE(video.seq, 2);
    QCOMPARE(video.project, QStringLiteral("项目"));
    QCOMPARE(video.projectId, QStringLiteral("p1"));
    QCOMPARE(video.selfOperated, true);

    // An empty id is enough for a video; only the id has to be present. The expected record is
    // filled by position, so adding or reordering fields in KelvraVideoRecord means updating this
    // initializer as well.
    const auto bare = KelvraVideoRecord::fromJson(jsonObjectLiteral(R"({"id":""})"));
    const KelvraVideoRecord expected {"", {}, {}, {}, {}, "已发布", false, {}, {}, {}, false};
    QCOMPARE(*bare, expected);
    // A write confirms one video by wrapping its answer object.
    QCOMPARE(KelvraVideoRecord::list(QJsonArray {jsonLiteral(R"({"id":"v9"})")}).size(), 1);
}

// The text is trimmed before it is judged: " 正常 " becomes 正常, which is then shown as 已发布. Empty
// text, a number or a missing key give 已发布 too. Other text is kept in its trimmed form.
void TestProjectRecord::videoStatus_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("normal padded") << QByteArray(R"(" 正常 ")") << "已发布";
    QTest::newRow("empty") << QByteArray(R"("")") << "已发布";
    QTest::newRow("missing") << QByteArray() << "已发布";
    QTest::newRow("number") << QByteArray("1") << "已发布";
    // In a raw string the \n stays as two characters, so it is the JSON parser that turns it into
    // a line break, which trimming then removes.
    QTest::newRow("other text trimmed") << QByteArray(R"(" 已下架\n")") << "已下架";
}

void TestProjectRecord::videoStatus()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QJsonObject object {{"id", "v"}};
    // Empty bytes stand for a missing key, so nothing is inserted for that row. The row for an
    // empty status holds two quote characters and does insert a value.
    if (!json.isEmpty())
        object.insert("status", jsonLiteral(json));
    QCOMPARE(KelvraVideoRecord::fromJson(object)->status, expected);
}

// A catalogue is read completely or not at all. Unlike the lists of records, where an incomplete
// object is merely skipped, one option without a name makes the whole result empty. Kinds are
// strict as well: enabled must be a real boolean, so 1 is refused. The revision must be a number
// with a whole value, so 3.0 passes and 3.5 does not.
void TestProjectRecord::options_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("read");
    QTest::newRow("empty lists") << QByteArray(R"({"revision":3,"categories":[],"contracts":[]})")
                                 << true;
    QTest::newRow("whole revision as fraction")
        << QByteArray(R"({"revision":3.0,"categories":[],"contracts":[]})") << true;
    QTest::newRow("unknown keys ignored") << QByteArray(
        R"({"revision":1,"x":1,"categories":[{"id":"a","name":"A","enabled":true,"y":2}],"contracts":[]})")
                                          << true;
    QTest::newRow("no revision") << QByteArray(R"({"categories":[],"contracts":[]})") << false;
    QTest::newRow("fractional revision")
        << QByteArray(R"({"revision":3.5,"categories":[],"contracts":[]})") << false;
    QTest::newRow("text revision")
        << QByteArray(R"({"revision":"3","categories":[],"contracts":[]})") << false;
    QTest::newRow("no contracts") << QByteArray(R"({"revision":3,"categories":[]})") << false;
    QTest::newRow("enabled as number") << QByteArray(
        R"({"revision":1,"categories":[{"id":"a","name":"A","enabled":1}],"contracts":[]})")
                                       << false;
    QTest::newRow("numeric id") << QByteArray(
        R"({"revision":1,"categories":[{"id":1,"name":"A","enabled":true}],"contracts":[]})")
                                << false;
    QTest::newRow("billing rule of wrong kind") << QByteArray(
        R"({"revision":1,"categories":[],"contracts":[{"id":"a","name":"A","enabled":true,"billingRule":5}]})")
                                                << false;
    QTest::newRow("one bad option spoils the catalogue") << QByteArray(
        R"({"revision":1,"categories":[{"id":"a","name":"A","enabled":true},{"id":"b"}],"contracts":[]})")
                                                         << false;
    QTest::newRow("array") << QByteArray("[]") << false;
    QTest::newRow("null") << QByteArray("null") << false;
    QTest::newRow("missing") << QByteArray() << false;
}

void TestProjectRecord::options()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, read);
    // Only success or failure is compared here; optionDetails checks the values that are read.
    QCOMPARE(ProjectOptions::fromJson(jsonLiteral(json)).has_value(), read);
}

// A disabled option stays in the list with its flag instead of being filtered out. A billingRule
// that is missing (c1) and one that is null (c2) both give no value, whereas the number 5 in the
// rows above fails the whole catalogue.
void TestProjectRecord::optionDetails()
{
    const auto options = ProjectOptions::fromJson(jsonLiteral(R"({"revision":4,
        "categories":[{"id":"c1","name":"战略","enabled":false},{"id":"c2","name":"月度","enabled":true,"billingRule":null}],
        "contracts":[{"id":"k1","name":"先拍后结账","enabled":true,"billingRule":"先销后结"}]})"));
    QVERIFY(options);
    QCOMPARE(options->revision, 4);
    const QList<ProjectOption> categories {{"c1", "战略", false, std::nullopt},
                                           {"c2", "月度", true, std::nullopt}};
    QCOMPARE(options->categories, categories);
    const QList<ProjectOption> contracts {{"k1", "先拍后结账", true, QStringLiteral("先销后结")}};
    QCOMPARE(options->contracts, contracts);
}

void TestProjectRecord::defaultOptions()
{
    const ProjectOptions &defaults = ProjectOptions::defaults();
    // Comparing addresses shows that both calls return the same object, not a fresh copy per call.
    QCOMPARE(&defaults, &ProjectOptions::defaults());
    QCOMPARE(defaults.revision, 0);
    const QList<ProjectOption> categories {{"战略", "战略", true, std::nullopt},
                                           {"季度", "季度", true, std::nullopt},
                                           {"月度", "月度", true, std::nullopt}};
    QCOMPARE(defaults.categories, categories);
    // For contracts the id and the billing rule are the same text, while the displayed name
    // differs: id 先销后结 is shown as 先拍后结账. Code that matches on the name would not find these ids.
    // Categories use one text for both.
    const QList<ProjectOption> contracts {
        {"先销后结", "先拍后结账", true, QStringLiteral("先销后结")},
        {"先结后销", "先付款后拍摄", true, QStringLiteral("先结后销")}};
    QCOMPARE(defaults.contracts, contracts);
}

void TestProjectRecord::reply()
{
    const ProjectsReply reply = ProjectsReply::fromJson(jsonObjectLiteral(R"({
        "items": [{"id":"a","name":"A"},{"id":"b","name":"B"},{"id":"c","name":"C"}],
        "pendingCooperationCount": 2.6, "customerTypesAvailable": false,
        "projectOptions": {"revision":3,"categories":[],"contracts":[]}
    })"));
    QCOMPARE(ids(reply.items), QStringList({"a", "b", "c"}));
    // With neither catalog nor choices in the JSON, both fall back to the items.
    QCOMPARE(reply.catalog, reply.items);
    QCOMPARE(reply.choices, reply.items);
    QCOMPARE(reply.unavailable, false);
    QCOMPARE(reply.pendingCooperationCount, 2);
    QCOMPARE(reply.customerTypesAvailable, false);
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    QCOMPARE(reply.projectOptions, (ProjectOptions {3, {}, {}}));

    // A catalog that is present but empty stays empty; only a missing key falls back to the items.
    // Among the choices, {"id":"a"} has no name of its own and is completed from the items, and
    // the string "x" is skipped without emptying that list.
    const ProjectsReply emptyCatalogue = ProjectsReply::fromJson(jsonObjectLiteral(
        R"({"items":[{"id":"a","name":"A"}],"catalog":[],"choices":[{"id":"a"},"x"]})"));
    QVERIFY(emptyCatalogue.catalog.isEmpty());
    QCOMPARE(ids(emptyCatalogue.choices), QStringList {"a"});

    // The items and the catalog are judged separately. The string "x" empties the items, while the
    // catalog holds only objects and so loses just the nameless "y".
    const ProjectsReply mixed = ProjectsReply::fromJson(jsonObjectLiteral(
        R"({"items":[{"id":"a","name":"A"},"x"],"catalog":[{"id":"z","name":"Z"},{"id":"y"}]})"));
    QVERIFY(mixed.items.isEmpty());
    QCOMPARE(ids(mixed.catalog), QStringList {"z"});
}

// An unavailable reply drops its three lists and the options even when the JSON carries them, yet
// the pending count and the customer type flag are still read. The number 0 counts as false for
// that flag.
void TestProjectRecord::replyUnavailable()
{
    const ProjectsReply reply = ProjectsReply::fromJson(jsonObjectLiteral(R"({
        "unavailable": true, "items": [{"id":"a","name":"A"}], "pendingCooperationCount": 4,
        "customerTypesAvailable": 0, "projectOptions": {"revision":3,"categories":[],"contracts":[]}
    })"));
    QCOMPARE(reply.unavailable, true);
    QVERIFY(reply.items.isEmpty() && reply.catalog.isEmpty() && reply.choices.isEmpty());
    QVERIFY(!reply.projectOptions);
    QCOMPARE(reply.pendingCooperationCount, 4);
    QCOMPARE(reply.customerTypesAvailable, false);

    // The text "true" is not a boolean, so the reply counts as available and its items are kept.
    const ProjectsReply textFlag = ProjectsReply::fromJson(
        jsonObjectLiteral(R"({"unavailable":"true","items":[{"id":"a","name":"A"}]})"));
    QCOMPARE(textFlag.unavailable, false);
    QCOMPARE(textFlag.items.size(), 1);
}

// Five choices shrink to three, in the order of the choices. "b" is found among the items, so the
// full record with quota 8 is used and the name "ignored" has no effect. "n" is unknown but has
// its own name, so it stands alone. "m" has neither a match nor a name, and the id 5 is not text,
// so both are dropped.
void TestProjectRecord::replyChoices()
{
    const ProjectsReply reply = ProjectsReply::fromJson(jsonObjectLiteral(R"({
        "items": [{"id":"a","name":"旧A"},{"id":"b","name":"B","quotaCount":8},{"id":"a","name":"新A"}],
        "choices": [{"id":"b","name":"ignored"},{"id":"n","name":"新项目"},{"id":"m"},
                    {"id":"a"},{"id":5,"name":"numeric"}]
    })"));
    QCOMPARE(reply.choices.size(), 3);
    QCOMPARE(reply.choices.at(0), reply.items.at(1));
    QCOMPARE(reply.choices.at(0).quotaCount, 8);
    QCOMPARE(reply.choices.at(1).name, "新项目");
    // The items name "a" twice: the first record stands for it.
    QCOMPARE(reply.items.size(), 2);
    QCOMPARE(reply.choices.at(2).name, "旧A");
}

// An empty object must equal a default reply. The customer type flag is on by default, so only an
// explicit value turns it off.
void TestProjectRecord::replyWithoutKeys()
{
    const ProjectsReply reply = ProjectsReply::fromJson(QJsonObject());
    QCOMPARE(reply, ProjectsReply());
    QCOMPARE(reply.customerTypesAvailable, true);
    QVERIFY(!reply.pendingCooperationCount && !reply.projectOptions);
}

void TestProjectRecord::fetchProjectsOverHttp()
{
    LocalService service;
    QVERIFY(service.listenOnLoopback());
    const QJsonObject options = jsonObjectLiteral(R"({"revision":2,
        "categories":[{"id":"战略","name":"战略","enabled":true}],"contracts":[]})");
    // The options are set before the fetch so that the answer can carry them; the same object is
    // parsed again below as the expected value.
    service.state().setProjectOptions(options);
    const KelvraAPI api(service.baseURL());
    const QString token = SampleOrganisation::tokenFor(QStringLiteral("m-lin"));

    const auto outcome = awaitOutcome(api.fetchProjects(token, false));
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    const ProjectsReply &reply = *outcome.value;
    QCOMPARE(reply.items.size(), service.state().projects().size());
    // Without this check the comparison of catalog and items would also pass with two empty lists.
    QVERIFY(!reply.items.isEmpty());
    QCOMPARE(reply.catalog, reply.items);
    QVERIFY(!reply.choices.isEmpty());
    for (const KelvraProjectRecord &choice : reply.choices)
        QVERIFY(reply.items.contains(choice));
    QCOMPARE(reply.projectOptions, ProjectOptions::fromJson(options));
    QCOMPARE(reply.unavailable, false);

    const QList<RecordedRequest> requests = service.requests();
    // One fetch must cause exactly one request, so an additional call or a silent repeat would
    // fail here.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, "GET");
    QCOMPARE(requests.first().path, "/app/projects");
    // Compares the full list of query items, which also proves that related is left out when the
    // second argument is false.
    QCOMPARE(QUrlQuery(requests.first().query).queryItems(),
             (QList<QPair<QString, QString>> {{"compact", "1"}}));
    QCOMPARE(requests.first().headers.value("authorization"), "Bearer " + token.toUtf8());

    // Clears the first request from the record, so that first() below refers to the second fetch.
    service.clearRequests();
    const auto related = awaitOutcome(api.fetchProjects(token, true));
    QVERIFY(related.value);
    const QUrlQuery query(service.requests().first().query);
    // The count together with the two lookups fixes the query without depending on the order of
    // its items.
    QCOMPARE(query.queryItems().size(), 2);
    QCOMPARE(query.queryItemValue("related"), "1");
    QCOMPARE(query.queryItemValue("compact"), "1");
}

// For this member the catalog still spans every project of the service while the items are a
// smaller set. The two lists therefore cannot stand in for each other when the server sends both.
void TestProjectRecord::fetchProjectsSeesOwnProjects()
{
    LocalService service;
    QVERIFY(service.listenOnLoopback());
    const KelvraAPI api(service.baseURL());
    const auto outcome = awaitOutcome(
        api.fetchProjects(SampleOrganisation::tokenFor(QStringLiteral("m-sun")), false));
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    QCOMPARE(outcome.value->catalog.size(), service.state().projects().size());
    QVERIFY(outcome.value->items.size() < outcome.value->catalog.size());
}

// Unavailable projects arrive as a successful outcome with a flag, not as an error, so a caller
// has to look at the flag before treating an empty list as having no projects.
void TestProjectRecord::fetchProjectsUnavailable()
{
    LocalService service;
    QVERIFY(service.listenOnLoopback());
    service.state().setProjectsUnavailable(true);
    const KelvraAPI api(service.baseURL());
    const auto outcome = awaitOutcome(
        api.fetchProjects(SampleOrganisation::tokenFor(QStringLiteral("m-lin")), false));
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->unavailable, true);
    QVERIFY(outcome.value->items.isEmpty());
}

void TestProjectRecord::fetchProjectsReadsAnswer()
{
    LocalService service;
    QVERIFY(service.listenOnLoopback());
    // Replaces the body of the answer for this path, so the test controls the exact bytes. The
    // token can then be arbitrary text.
    LocalFault answer;
    answer.path = QStringLiteral("/app/projects");
    answer.kind = LocalFault::Kind::Body;
    answer.body
        = R"({"items":[{"id":"a","name":"A","progress":1}],"choices":[{"id":"a"},{"id":"x","name":"X"}],
                     "pendingCooperationCount":1,"customerTypesAvailable":false})";
    service.addFault(answer);
    // Copies the path and the kind and changes only the body. The faults are used up in the order
    // they were added, one per request: the first fetch gets the JSON and the second gets the
    // HTML.
    LocalFault notJson = answer;
    notJson.body = "<html>oops</html>";
    service.addFault(notJson);
    const KelvraAPI api(service.baseURL());

    const auto first = awaitOutcome(api.fetchProjects(QStringLiteral("any"), false));
    QVERIFY(first.value);
    QCOMPARE(ids(first.value->choices), QStringList({"a", "x"}));
    QCOMPARE(first.value->items.first().progress, 1.0);
    QCOMPARE(first.value->pendingCooperationCount, 1);
    QCOMPARE(first.value->customerTypesAvailable, false);

    // An answer that cannot be read is a failed read, never an empty list of projects.
    const auto second = awaitOutcome(api.fetchProjects(QStringLiteral("any"), false));
    QVERIFY(!second.value);
    QVERIFY(second.error);
    QCOMPARE(second.error->kind(), KelvraAPIError::Kind::Unreadable);

    // Bytes the caller knows are compared, not read; other bytes are read whatever is known.
    service.addFault(answer);
    // Queued twice because two fetches follow, one with the matching digest and one with a
    // different digest.
    service.addFault(answer);
    const auto repeated = awaitOutcome(
        api.fetchProjects(QStringLiteral("any"), false, {}, first.value->answerDigest));
    QVERIFY(repeated.value);
    QVERIFY(repeated.value->repeatsKnown);
    QVERIFY(repeated.value->items.isEmpty());
    QVERIFY(repeated.value->answerDigest == first.value->answerDigest);
    // The digest's size is the number of bytes in the body, not a count of characters or projects.
    QCOMPARE(repeated.value->answerDigest.size, qsizetype(answer.body.size()));
    const auto other = awaitOutcome(api.fetchProjects(
        QStringLiteral("any"), false, {}, AnswerDigest::of(QByteArray("{\"items\":[]}"))));
    QVERIFY(other.value);
    QVERIFY(!other.value->repeatsKnown);
    // With a digest of other bytes the answer is parsed in full and must equal the first reply,
    // including its items and choices.
    QCOMPARE(*other.value, *first.value);
}

// Covers two kinds of failure in sequence. The 503 must keep the server's message and the request
// path in the error. That fault serves one request only, so the second fetch reaches the service's
// normal handling, where the unknown token leads to Unauthorized.
void TestProjectRecord::fetchProjectsFailures()
{
    LocalService service;
    QVERIFY(service.listenOnLoopback());
    const KelvraAPI api(service.baseURL());

    LocalFault failure;
    failure.path = QStringLiteral("/app/projects");
    failure.status = 503;
    failure.message = QStringLiteral("服务维护中");
    service.addFault(failure);
    const auto failed = awaitOutcome(
        api.fetchProjects(SampleOrganisation::tokenFor(QStringLiteral("m-lin")), false));
    QVERIFY(failed.error);
    QCOMPARE(*failed.error,
             KelvraAPIError::fromStatus(503, QStringLiteral("服务维护中"), "/app/projects"));

    const auto unauthorized = awaitOutcome(api.fetchProjects(QStringLiteral("unknown"), false));
    QVERIFY(unauthorized.error);
    QCOMPARE(unauthorized.error->kind(), KelvraAPIError::Kind::Unauthorized);
}

// The guiless main creates a QCoreApplication, which gives the network calls an event loop without
// needing a display. The moc include after it is needed because the Q_OBJECT class is declared in
// a .cpp file.
QTEST_GUILESS_MAIN(TestProjectRecord)
#include "tst_ProjectRecord.moc"
