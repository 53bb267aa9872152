/*
 * Turns sample JSON into task records and screen notices, and task fields into edit drafts, then
 * compares the results with values written out by hand. A record read alone from a QJsonObject is
 * the yardstick: the sharing tests read the same items as nodes of a JsonTree over one
 * JsonSharedTexts and expect equal records, then compare data pointers to see whether a text is
 * held once or several times. The draft tests follow a task through its draft and the comparison
 * of drafts to the patch body that carries the changes. State that outlives a test function is the
 * application language in QSettings, which the review feedback test switches and puts back.
 */
#include "AppLanguage.h"
#include "FixedClock.h"
#include "JsonLiteral.h"
#include "JsonSharedTexts.h"
#include "JsonTree.h"
#include "KelvraTaskRecord.h"
#include "ScreenNotice.h"
#include "TaskDetailDraft.h"
#include "TaskRecordTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

namespace {

// The zone is named, so these instants are the same on a machine set to another zone. The system
// must know the zone by this name.
QDateTime shanghai(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second),
                     QTimeZone("Asia/Shanghai"));
}

// QDateTime compares instants, not wall clocks, so an expected value made here in UTC equals a
// field that holds the same moment in another zone.
QDateTime utcMilliseconds(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

// The records of a page's items, read one after another over one shared table; none for an item
// that reads as no record.
QList<std::optional<KelvraTaskRecord>> readOverOneTable(const QByteArray &page)
{
    const JsonTree tree = JsonTree::fromJson(page);
    JsonSharedTexts shared;
    QList<std::optional<KelvraTaskRecord>> records;
    // A refused item still takes its place as an empty optional, so index i of the result is index
    // i of the page; the callers pair records with their sources that way.
    for (const JsonNode item : tree.root().value(QLatin1String("items")))
        records << KelvraTaskRecord::fromJson(item, shared);
    // The tree and the table end with this function while the callers go on reading the records,
    // so the texts in a record have to outlive both.
    return records;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot named like another with
// _data added is no test: it fills the table, and its partner then runs once for each row.
// Renaming one of the two without the other leaves QFETCH with no data.
class TestTaskRecord : public QObject
{
    Q_OBJECT

private slots:
    void refusedWithoutStringId();
    void emptyIdTakesEveryDefault();
    void readsEveryKey();
    void wrongKindsFallBackOneByOne();
    void title_data();
    void title();
    void dates_data();
    void dates();
    void version_data();
    void version();
    void reviewFeedback_data();
    void reviewFeedback();
    void taskAssignee_data();
    void taskAssignee();
    void list();
    void sharedTextsReadAsAlone_data();
    void sharedTextsReadAsAlone();
    void sharedTextsOverManyRecords();
    void placeOfNewTextsReadsPlainly_data();
    void placeOfNewTextsReadsPlainly();
    void sharedPeopleKeptApart();

    void screenNotice();
    void screenNoticeDefaults();
    void screenNoticeRefused_data();
    void screenNoticeRefused();

    void draftFromTask();
    void draftMinuteCut_data();
    void draftMinuteCut();
    void draftEquality();
    void draftMaps();
    void draftPatchBody();
};

// The id is the one key that decides whether there is a record at all: a number, a missing key and
// a null all refuse it, although a title can be read. Other keys of a wrong kind cost no more than
// their own field.
void TestTaskRecord::refusedWithoutStringId()
{
    QVERIFY(!KelvraTaskRecord::fromJson(jsonObjectLiteral(R"({"id":7,"title":"x"})")));
    QVERIFY(!KelvraTaskRecord::fromJson(jsonObjectLiteral(R"({"title":"x"})")));
    QVERIFY(!KelvraTaskRecord::fromJson(jsonObjectLiteral(R"({"id":null})")));
}

// An empty id is still a string, so the record is read. A notice is stricter:
// screenNoticeRefused() expects a blank id to be turned down.
void TestTaskRecord::emptyIdTakesEveryDefault()
{
    const auto record = KelvraTaskRecord::fromJson(jsonObjectLiteral(R"({"id":""})"));
    QVERIFY(record);
    KelvraTaskRecord expected;
    // Equality with a default record shows that missing keys change nothing. It would also hold if
    // a default itself had changed, so the lines below name the values.
    QCOMPARE(*record, expected);
    // Qt treats a null and an empty QString as equal, so this check does not tell them apart.
    QCOMPARE(record->id, QString());
    QCOMPARE(record->quantity, 1);
    QCOMPARE(record->version, 0);
    QCOMPARE(record->dispatchHold, false);
    QVERIFY(!record->title && !record->dueAt && !record->completed && !record->remark);
    QVERIFY(record->assignees.isEmpty() && record->parentIds.isEmpty());
}

// The values are picked so that the rules differ from field to field: numbers stand for booleans,
// some texts are padded, one list is given as a bare string and one person has nothing to be known
// by.
void TestTaskRecord::readsEveryKey()
{
    const auto record = KelvraTaskRecord::fromJson(jsonObjectLiteral(R"({
        "id": "t1", "title": "  三月脚本 ", "kind": "脚本", "completed": 1,
        "dueAt": 1767225600000, "scriptUrl": " https://s ", "publishUrl": "https://p",
        "coverURL": "https://c", "caption": "文案", "project": "项目A", "quantity": 5,
        "overdue": true, "elapsedDays": 3.7,
        "assignees": [{"id": "m-lin", "name": "林晓"}, {"name": ""}],
        "createdAt": 1000, "completedAt": 2000, "terminatedAt": 3000,
        "parentIds": ["p1"], "projectIds": "pr1", "reviewStatus": "待审核",
        "terminated": false, "terminatedReason": "重复", "stationCircled": 0,
        "dispatchHold": true, "dispatchNext": "审核", "dispatchedAt": -1000,
        "taskAssignee": {"id": "m-wang", "name": "王浩"}, "cardDueAt": 4000,
        "remark": "  备注\n", "version": 9,
        "reviewFeedback": [{"round": 2, "reason": "重拍", "at": 5000, "reviewerId": "m-zhou"}]
    })"));
    QVERIFY(record);
    QCOMPARE(record->id, "t1");
    // Title and remark lose the white space at both ends, inner text untouched; scriptUrl below
    // keeps its blanks as sent.
    QCOMPARE(record->title, QStringLiteral("三月脚本"));
    QCOMPARE(record->kind, QStringLiteral("脚本"));
    QCOMPARE(record->completed, true);
    QCOMPARE(record->dueAt, utcMilliseconds(1767225600000));
    QCOMPARE(record->scriptUrl, QStringLiteral(" https://s "));
    QCOMPARE(record->publishUrl, QStringLiteral("https://p"));
    QCOMPARE(record->coverURL, QStringLiteral("https://c"));
    QCOMPARE(record->caption, QStringLiteral("文案"));
    QCOMPARE(record->project, QStringLiteral("项目A"));
    // The 5 in the JSON does not reach the record; the quantity stays at its default of 1.
    QCOMPARE(record->quantity, 1);
    QCOMPARE(record->overdue, true);
    // The fraction is dropped, not rounded: 3.7 gives 3.
    QCOMPARE(record->elapsedDays, 3);
    // The second person has an empty name and no id, so it is left out of the list.
    QCOMPARE(record->assignees.size(), 1);
    QCOMPARE(record->assignees.first().id, QStringLiteral("m-lin"));
    QCOMPARE(record->createdAt, utcMilliseconds(1000));
    QCOMPARE(record->completedAt, utcMilliseconds(2000));
    QCOMPARE(record->terminatedAt, utcMilliseconds(3000));
    QCOMPARE(record->parentIds, QStringList {"p1"});
    // A bare string is taken as a list of one id.
    QCOMPARE(record->projectIds, QStringList {"pr1"});
    QCOMPARE(record->reviewStatus, QStringLiteral("待审核"));
    QCOMPARE(record->terminated, false);
    QCOMPARE(record->terminatedReason, QStringLiteral("重复"));
    QCOMPARE(record->stationCircled, false);
    QCOMPARE(record->dispatchHold, true);
    QCOMPARE(record->dispatchNext, QStringLiteral("审核"));
    // A moment before 1970 is accepted here; dates() shows which fields refuse it.
    QCOMPARE(record->dispatchedAt, utcMilliseconds(-1000));
    QCOMPARE(record->taskAssignee->name, QStringLiteral("王浩"));
    QCOMPARE(record->cardDueAt, utcMilliseconds(4000));
    QCOMPARE(record->remark, QStringLiteral("备注"));
    QCOMPARE(record->version, 9);
    // Round and reason become one ready text; the time and the reviewer of the last entry go into
    // the two fields checked next.
    QCOMPARE(record->reviewFeedback, QStringList {QStringLiteral("第2次退回：重拍")});
    QCOMPARE(record->lastReviewReturnedAt, utcMilliseconds(5000));
    QCOMPARE(record->lastReviewReturnedByID, QStringLiteral("m-zhou"));
}

// Each value of a wrong kind leaves its own field at its default and the reading goes on, which
// the caption at the end proves. Of the numbers, 1 and 0 pass for booleans in readsEveryKey(), but
// the 2 for overdue does not; nor do the texts "true" and "yes". The "4" for elapsedDays is not
// parsed as a number.
void TestTaskRecord::wrongKindsFallBackOneByOne()
{
    const auto record = KelvraTaskRecord::fromJson(jsonObjectLiteral(R"({
        "id": "t1", "kind": 3, "completed": "true", "scriptUrl": null, "overdue": 2,
        "elapsedDays": "4", "assignees": 5, "parentIds": 1, "dispatchHold": "yes",
        "remark": 7, "caption": "留下"
    })"));
    QVERIFY(record);
    QVERIFY(!record->kind && !record->completed && !record->scriptUrl && !record->overdue);
    QVERIFY(!record->elapsedDays && !record->remark);
    QVERIFY(record->assignees.isEmpty() && record->parentIds.isEmpty());
    QCOMPARE(record->dispatchHold, false);
    QCOMPARE(record->caption, QStringLiteral("留下"));
}

// An invalid QVariant expects no title; a valid empty one expects a title that is there and empty.
// An empty json cell leaves the key out of the record's object.
void TestTaskRecord::title_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("padded string") << QByteArray(R"(" 标题 \n")") << QVariant("标题");
    // A blank string gives an empty title, while a list of nothing but blanks, further down, gives
    // none.
    QTest::newRow("blank string is present") << QByteArray(R"("   ")") << QVariant("");
    QTest::newRow("null") << QByteArray("null") << QVariant();
    QTest::newRow("missing") << QByteArray() << QVariant();
    // Each segment is trimmed by itself and then joined with nothing between: "  word " gives
    // "word", the name gives "名", and the 3 is passed over.
    QTest::newRow("segments") << QByteArray(R"([{"text":"  word "},{"name":"名"},3])")
                              << QVariant("word名");
    // A text of blanks counts as missing, so the name is used, trimmed as well.
    QTest::newRow("blank text falls to name")
        << QByteArray(R"({"text":"  ","name":" 名 "})") << QVariant("名");
    QTest::newRow("text preferred") << QByteArray(R"({"text":"t","name":"n"})") << QVariant("t");
    // Lists are followed to any depth shown here and read left to right: "a", then "b" from the
    // inner list, nothing from " ", then "c" from "c ".
    QTest::newRow("nested arrays")
        << QByteArray(R"([["a",[{"text":"b"}]]," ","c "])") << QVariant("abc");
    QTest::newRow("joined text not trimmed again")
        << QByteArray(R"([{"text":"a"},{"text":"b"}])") << QVariant("ab");
    QTest::newRow("empty array") << QByteArray("[]") << QVariant();
    QTest::newRow("array of blanks") << QByteArray(R"([" ",{"text":""}])") << QVariant();
    QTest::newRow("object without texts") << QByteArray(R"({"text":1})") << QVariant();
    QTest::newRow("number") << QByteArray("5") << QVariant();
    QTest::newRow("boolean") << QByteArray("true") << QVariant();
}

// The value is read twice, by jsonTitleText() directly and as a record's title, so the record has
// to hand the helper's result on unchanged.
void TestTaskRecord::title()
{
    QFETCH(QByteArray, json);
    QFETCH(QVariant, expected);
    const auto title = jsonTitleText(jsonLiteral(json));
    QCOMPARE(title.has_value(), expected.isValid());
    if (title)
        QCOMPARE(*title, expected.toString());
    QJsonObject object {{"id", "t"}};
    if (!json.isEmpty())
        object.insert("title", jsonLiteral(json));
    QCOMPARE(KelvraTaskRecord::fromJson(object)->title, title);
}

// The column dueAt also holds for dispatchedAt, and createdAt also for cardDueAt. The first pair
// takes zero and negative stamps as real moments, 0 being the start of 1970 and -60000 the minute
// before; the second pair reads both as no date.
void TestTaskRecord::dates_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariant>("dueAt");
    QTest::addColumn<QVariant>("createdAt");
    QTest::newRow("zero") << QByteArray("0") << QVariant(qint64(0)) << QVariant();
    QTest::newRow("negative") << QByteArray("-60000") << QVariant(qint64(-60000)) << QVariant();
    QTest::newRow("integer") << QByteArray("1700000000000") << QVariant(qint64(1700000000000))
                             << QVariant(qint64(1700000000000));
    // JSON has one kind of number, so a stamp written with ".0" has to give the same date as the
    // whole number.
    QTest::newRow("fraction of equal value")
        << QByteArray("1700000000000.0") << QVariant(qint64(1700000000000))
        << QVariant(qint64(1700000000000));
    QTest::newRow("digit string") << QByteArray(R"("1700000000000")") << QVariant() << QVariant();
    // 1e30 lies far above the largest qint64, about 9.2e18, so it must give no date instead of a
    // converted, meaningless one.
    QTest::newRow("beyond the date range") << QByteArray("1e30") << QVariant() << QVariant();
}

void TestTaskRecord::dates()
{
    QFETCH(QByteArray, json);
    QFETCH(QVariant, dueAt);
    QFETCH(QVariant, createdAt);
    const QJsonValue value = jsonLiteral(json);
    // One value goes under four keys of the same object, so a difference between the fields comes
    // from their rules and not from the input.
    const auto record = KelvraTaskRecord::fromJson(QJsonObject {{"id", "t"},
                                                                {"dueAt", value},
                                                                {"dispatchedAt", value},
                                                                {"createdAt", value},
                                                                {"cardDueAt", value}});
    // An empty optional becomes an invalid QVariant, so one comparison covers both whether there
    // is a date and which one it is.
    const auto millis = [](const std::optional<QDateTime> &date) {
        return date ? QVariant(date->toMSecsSinceEpoch()) : QVariant();
    };
    QCOMPARE(millis(record->dueAt), dueAt);
    QCOMPARE(millis(record->dispatchedAt), dueAt);
    QCOMPARE(millis(record->createdAt), createdAt);
    QCOMPARE(millis(record->cardDueAt), createdAt);
}

// The version has no state for "missing": whatever cannot be read becomes 0. patchBody() relies on
// that and sends no expectedVersion for 0.
void TestTaskRecord::version_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("integer") << QByteArray("12") << qint64(12);
    QTest::newRow("fraction") << QByteArray("12.9") << qint64(12);
    // The cut goes toward zero: -12.9 gives -12, where rounding down would give -13.
    QTest::newRow("negative fraction") << QByteArray("-12.9") << qint64(-12);
    QTest::newRow("digit string") << QByteArray(R"("12")") << qint64(0);
    // 1e19 is more than the 9223372036854775807 a qint64 can hold, so it falls back to 0.
    QTest::newRow("beyond 64 bits") << QByteArray("1e19") << qint64(0);
    QTest::newRow("missing") << QByteArray() << qint64(0);
}

void TestTaskRecord::version()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, expected);
    QJsonObject object {{"id", "t"}};
    if (!json.isEmpty())
        object.insert("version", jsonLiteral(json));
    QCOMPARE(KelvraTaskRecord::fromJson(object)->version, expected);
}

// The texts hold one line per entry, while lastAt and lastBy come from the last entry alone.
void TestTaskRecord::reviewFeedback_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QVariant>("lastAt");
    QTest::addColumn<QVariant>("lastBy");

    // The last entry has no reviewer and a stamp of 0, which counts as none. Nothing is borrowed
    // from the first entry, so both results are empty although it holds 1000 and "m-zhou". A
    // missing round reads as 1, and the reason keeps its blanks.
    QTest::newRow("two rounds, last without stamp or reviewer")
        << QByteArray(R"([{"round":3,"reason":"节奏慢","at":1000,"reviewerId":"m-zhou"},
                              {"reason":" 重拍 ","at":0}])")
        << QStringList {"第3次退回：节奏慢", "第1次退回： 重拍 "} << QVariant() << QVariant();
    // 2.0 is a whole number and gives round 2. A missing reason leaves nothing after the colon,
    // and the reviewer's blanks are kept.
    QTest::newRow("last object gives stamp and reviewer")
        << QByteArray(R"([{"reason":"a"},{"round":2.0,"at":2500,"reviewerId":" r "}])")
        << QStringList {"第1次退回：a", "第2次退回："} << QVariant(qint64(2500)) << QVariant(" r ");
    QTest::newRow("no keys") << QByteArray("[{}]") << QStringList {"第1次退回："} << QVariant()
                             << QVariant();
    // Neither 2.5 nor the text "4" is a round, so both entries fall back to 1; a reason that is a
    // number is left empty.
    QTest::newRow("round not whole, reason not text")
        << QByteArray(R"([{"round":2.5,"reason":5},{"round":"4"}])")
        << QStringList {"第1次退回：", "第1次退回："} << QVariant() << QVariant();
    // QString::arg() fills any place marker it finds, so a further arg() over text that already
    // holds the reason would replace the %1 and %2 written by the reviewer.
    QTest::newRow("reason with placeholders kept")
        << QByteArray(R"([{"round":1,"reason":"%1 %2"}])") << QStringList {"第1次退回：%1 %2"}
        << QVariant() << QVariant();
    // One element that is not an object voids the whole list, the readable first entry and its
    // stamp included.
    QTest::newRow("object and string")
        << QByteArray(R"([{"round":2,"at":5},"x"])") << QStringList() << QVariant() << QVariant();
    QTest::newRow("empty array") << QByteArray("[]") << QStringList() << QVariant() << QVariant();
    QTest::newRow("single object")
        << QByteArray(R"({"round":2})") << QStringList() << QVariant() << QVariant();
}

void TestTaskRecord::reviewFeedback()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, texts);
    QFETCH(QVariant, lastAt);
    QFETCH(QVariant, lastBy);
    const auto record = KelvraTaskRecord::fromJson(
        QJsonObject {{"id", "t"}, {"reviewFeedback", jsonLiteral(json)}});
    QCOMPARE(record->reviewFeedback, texts);
    // The same texts in every interface language: the notices read the reason out of them.
    {
        // Declared before the settings, so it is destroyed after them: a QSettings object may
        // still write when it ends, and its directory has to be there.
        QTemporaryDir dir;
        // The path counts for QSettings objects made after this call, so it has to come before the
        // one below.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings settings;
        storeAppLanguage(settings, AppLanguage::English);
        // Written out before the record is read, so whoever looks up the stored language finds
        // English.
        settings.sync();
        const auto english = KelvraTaskRecord::fromJson(
            QJsonObject {{"id", "t"}, {"reviewFeedback", jsonLiteral(json)}});
        QCOMPARE(english->reviewFeedback, texts);
        // Put back, so that English does not carry over into later rows and tests.
        storeAppLanguage(settings, AppLanguage::SimplifiedChinese);
        settings.sync();
    }
    QCOMPARE(record->lastReviewReturnedAt
                 ? QVariant(record->lastReviewReturnedAt->toMSecsSinceEpoch())
                 : QVariant(),
             lastAt);
    QCOMPARE(optionalVariant(record->lastReviewReturnedByID), lastBy);
}

// An invalid name expects nobody at all; a valid empty one expects a person without a name.
void TestTaskRecord::taskAssignee_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariant>("name");
    QTest::newRow("padded name string") << QByteArray(R"("  王浩 ")") << QVariant("王浩");
    QTest::newRow("object") << QByteArray(R"({"id":"m-wang","name":"王浩"})") << QVariant("王浩");
    // The person with an empty name and no id is skipped, and the next one is taken: "乙", not the
    // later "丙".
    QTest::newRow("first of a list")
        << QByteArray(R"([{"name":""},{"name":"乙"},{"name":"丙"}])") << QVariant("乙");
    QTest::newRow("empty array") << QByteArray("[]") << QVariant();
    QTest::newRow("number") << QByteArray("1") << QVariant();
    // As in the review feedback, one element of a wrong kind voids the list, so the readable "乙"
    // is not taken either.
    QTest::newRow("list with a string gives nobody")
        << QByteArray(R"([{"name":"乙"},"丙"])") << QVariant();
    QTest::newRow("list of nobody readable") << QByteArray(R"([{"name":" "},{}])") << QVariant();
    // A colour alone does not make a person; the last row shows that an id alone does.
    QTest::newRow("object without name or id")
        << QByteArray(R"({"avatarColor":"#fff"})") << QVariant();
    QTest::newRow("id alone") << QByteArray(R"([{"id":"m-li"}])") << QVariant("");
}

void TestTaskRecord::taskAssignee()
{
    QFETCH(QByteArray, json);
    QFETCH(QVariant, name);
    const auto record = KelvraTaskRecord::fromJson(
        QJsonObject {{"id", "t"}, {"taskAssignee", jsonLiteral(json)}});
    QCOMPARE(record->taskAssignee.has_value(), name.isValid());
    if (record->taskAssignee) {
        QCOMPARE(record->taskAssignee->name, name.toString());
        // A person given as plain text has a name and nothing else: the text must not turn up as
        // an id or an avatar.
        if (json.startsWith('"')) {
            QVERIFY(!record->taskAssignee->id);
            QVERIFY(!record->taskAssignee->avatarUrl);
        }
    }
}

// Records read over shared texts are the records read one by one; a text that repeats is then
// one text, whichever parser read the answer.
void TestTaskRecord::sharedTextsReadAsAlone_data()
{
    QTest::addColumn<QByteArray>("json");
    // Whether its project ids are one list of one id, shared as a whole.
    QTest::addColumn<bool>("oneIdList");
    QTest::newRow("every shared key")
        << QByteArray(R"({"id":"t1","kind":"脚本","project":"项目A","reviewStatus":"待审核",
            "terminatedReason":"重复","dispatchNext":"审核","projectIds":["pr1","","pr2"],
            "assignees":[{"id":"m-lin","name":" 林晓 ","avatarUrl":"http://a/x.png",
            "avatarColor":"#fff","profileId":"pf"},{"name":""}],
            "taskAssignee":{"id":"m-wang","avatar_url":"//b/y.png"}})")
        << false;
    QTest::newRow("people as names")
        << QByteArray(R"({"id":"t2","assignees":" 王浩 ","taskAssignee":"  ","kind":""})") << false;
    QTest::newRow("ids of other shapes")
        << QByteArray(R"({"id":"t3","projectIds":[{"record_id":"r1"},"p2",{"id":""}]})") << false;
    // False asks for no shared list; it does not forbid one. This row yields a single id too, but
    // sentences about its storage are left unchecked.
    QTest::newRow("one id as text") << QByteArray(R"({"id":"t4","projectIds":"pr1"})") << false;
    QTest::newRow("a list of one id") << QByteArray(R"({"id":"t7","projectIds":["pr1"]})") << true;
    QTest::newRow("a list of one empty id")
        << QByteArray(R"({"id":"t8","projectIds":[""]})") << false;
    QTest::newRow("a list of one id of another shape")
        << QByteArray(R"({"id":"t9","projectIds":[{"record_id":"r1"}]})") << false;
    QTest::newRow("wrong kinds") << QByteArray(
        R"({"id":"t5","kind":3,"project":null,"projectIds":[1],"assignees":7})")
                                 << false;
    // Text that UTF-8 cannot hold is read by Qt's parser.
    QTest::newRow("unpaired surrogate and leading BOM")
        << QByteArray(R"({"id":"t6","kind":"\ud800x","project":"\ufeffA",
            "assignees":[{"name":"\udc00"}]})")
        << false;
}

// The item stands twice in one page, so the second reading finds the texts the first one left in
// the table. Both are compared with the record read alone, then with each other by address.
void TestTaskRecord::sharedTextsReadAsAlone()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, oneIdList);
    const auto alone = KelvraTaskRecord::fromJson(jsonObjectLiteral(json));
    QVERIFY(alone);
    const QByteArray page = R"({"items":[)" + json + "," + json + "]}";
    // The same page is taken once from its bytes and once from a QJsonObject, since the two trees
    // reach their texts by different ways.
    for (const JsonTree &tree :
         {JsonTree::fromJson(page), JsonTree::fromObject(jsonObjectLiteral(page))}) {
        const JsonNode items = tree.root().value(QLatin1String("items"));
        QCOMPARE(items.size(), 2);
        // A new table for each tree, so that a text shared here cannot come from the other tree's
        // records.
        JsonSharedTexts shared;
        const auto first = KelvraTaskRecord::fromJson(*items.begin(), shared);
        KelvraTaskRecord second;
        // The first record is made by fromJson() and the second filled by readInto(), so both
        // entrances have to agree over one table.
        QVERIFY(KelvraTaskRecord::readInto(second, *++items.begin(), shared));
        QVERIFY(first);
        QCOMPARE(*first, *alone);
        QCOMPARE(second, *alone);
        // Equal records must have equal hashes, or a hashed container would keep both.
        QCOMPARE(qHash(second), qHash(*alone));
        // Equal values are already proved; equal addresses show that both strings use one buffer.
        // An absent or empty text is left out, having no characters to share.
        if (first->kind && !first->kind->isEmpty())
            QCOMPARE(second.kind->constData(), first->kind->constData());
        if (!first->assignees.isEmpty() && first->assignees.first().id)
            QCOMPARE(second.assignees.first().id->constData(),
                     first->assignees.first().id->constData());
        // A list of one id is one list, not only one text.
        if (oneIdList)
            QCOMPARE(second.projectIds.constData(), first->projectIds.constData());
    }
}

// Enough distinct texts that the shared table grows several times while earlier ones repeat.
void TestTaskRecord::sharedTextsOverManyRecords()
{
    QJsonArray items;
    // The 600 projects are all new and push the table to grow. The 170 kinds come round again, so
    // record 170 asks for the kind of record 0 after many insertions, and the seven people return
    // all the way through. An entry lost or mixed up while growing would give a wrong text in the
    // comparison below.
    for (int i = 0; i < 600; ++i) {
        items.append(
            QJsonObject {{"id", QStringLiteral("t%1").arg(i)},
                         {"kind", QStringLiteral("种类%1").arg(i % 170)},
                         {"project", QStringLiteral("项目%1").arg(i)},
                         {"assignees",
                          QJsonArray {QJsonObject {{"id", QStringLiteral("m%1").arg(i % 7)},
                                                   {"name", QStringLiteral("人%1").arg(i % 7)}}}}});
    }
    const auto records
        = readOverOneTable(QJsonDocument(QJsonObject {{"items", items}}).toJson());
    QCOMPARE(records.size(), items.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        QVERIFY(records.at(i));
        QCOMPARE(*records.at(i), *KelvraTaskRecord::fromJson(items.at(i).toObject()));
    }
}

// A place whose texts are nearly all new stops filling the table once judged, and its texts read
// as they would alone; a place that repeats its texts, however many, goes on sharing them, as do
// the other places of the same records.
void TestTaskRecord::placeOfNewTextsReadsPlainly_data()
{
    // The number of project names used in turn, with 0 for a new name in every record.
    QTest::addColumn<int>("projectNames");
    QTest::addColumn<bool>("projectsShared");
    QTest::newRow("every task a project of its own") << 0 << false;
    QTest::newRow("a thousand projects in turn") << 1000 << true;
    // The limit itself is still allowed: with exactly newAllowed names the place goes on sharing,
    // and the next row, one name over, ends it.
    QTest::newRow("three of four texts new when judged")
        << int(JsonSharedTexts::newAllowed) << true;
    QTest::newRow("one more new text") << int(JsonSharedTexts::newAllowed) + 1 << false;
}

void TestTaskRecord::placeOfNewTextsReadsPlainly()
{
    QFETCH(int, projectNames);
    QFETCH(bool, projectsShared);
    // Twice the number after which a place is judged, so the last record is read well past the
    // judgement and shows its outcome.
    const int count = int(JsonSharedTexts::judgedAfter) * 2;
    const auto projectOf = [projectNames](int i) {
        return QStringLiteral("项目%1").arg(projectNames > 0 ? i % projectNames : i);
    };
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(QJsonObject {{"id", QStringLiteral("t%1").arg(i)},
                                  {"kind", QStringLiteral("种类%1").arg(i % 6)},
                                  {"project", projectOf(i)},
                                  {"projectIds", QJsonArray {QStringLiteral("p%1").arg(i % 300)}}});
    const QByteArray page = QJsonDocument(QJsonObject {{"items", items}}).toJson();
    const JsonTree tree = JsonTree::fromJson(page);
    JsonSharedTexts shared;
    QList<KelvraTaskRecord> records;
    for (const JsonNode item : tree.root().value(QLatin1String("items")))
        records << *KelvraTaskRecord::fromJson(item, shared);
    QCOMPARE(records.size(), count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(records.at(i), *KelvraTaskRecord::fromJson(items.at(i).toObject()));

    // The last record's project is the text of the first record that named it, or its own.
    const int last = count - 1;
    // Names come round in order, so the first record with the same project is found by the
    // remainder: with 1000 names, record 1095 repeats the project of record 95. Without repeats it
    // is the last record itself.
    const int firstNaming = projectNames > 0 ? last % projectNames : last;
    QCOMPARE(*records.at(last).project, projectOf(last));
    if (projectsShared) {
        // Comparing a record with itself would pass for nothing, so the two have to be different
        // records.
        QVERIFY(firstNaming != last);
        QCOMPARE(records.at(last).project->constData(),
                 records.at(firstNaming).project->constData());
    } else if (projectNames > 0) {
        // The texts are equal but were made separately, which shows that the project was no longer
        // taken from the table.
        QVERIFY(records.at(last).project->constData()
                != records.at(firstNaming).project->constData());
    }
    // The other places share as before.
    QCOMPARE(records.at(last).kind->constData(), records.at(last % 6).kind->constData());
    // The addresses are those of the lists, so the one-id list as a whole is shared, not just the
    // id inside it.
    QCOMPARE(records.at(last).projectIds.constData(),
             records.at(last % 300).projectIds.constData());
    // A plain place holds no more than it made before it was judged.
    const qsizetype others = 6 + 300;
    if (projectsShared)
        QCOMPARE(shared.size(), others + qMin<qsizetype>(projectNames, count));
    else
        QVERIFY(shared.size() <= others + qsizetype(JsonSharedTexts::judgedAfter));
}

// People read over one shared table, one after another, are each the person read alone, however
// little tells them apart: one field more or less, a blank, a value of another kind, the same
// bytes split otherwise between two fields.
void TestTaskRecord::sharedPeopleKeptApart()
{
    // Neighbours differ by as little as possible. "ab" with "c" and "a" with "bc" put the same
    // bytes in a row, so a key that joins the fields without marking where one ends would take
    // them for one person. The last person repeats the first, so a true repeat is met after all
    // the near ones.
    const QList<QByteArray> people {
        R"({"id":"m1","name":"林"})",
        R"({"id":"m1","name":"林","avatarColor":"#fff"})",
        R"({"id":"m1","name":"林 "})",
        R"({"id":"m1"})",
        R"({"id":"m1","name":5})",
        R"({"id":"m1","name":""})",
        R"({"name":"ab","id":"c"})",
        R"({"name":"a","id":"bc"})",
        R"({"id":"m1","avatar_url":"//b/y.png"})",
        R"({"id":"m1","avatarUrl":"//b/y.png"})",
        R"({"id":"m1","profileId":"p1"})",
        R"({"id":"m1","profileId":"p2"})",
        R"({"id":"m1","name":"林"})",
    };
    // A task for each person, as its assignee and as its task assignee.
    QList<QByteArray> tasks;
    for (qsizetype i = 0; i < people.size(); ++i) {
        // The + binds tighter than <<, so the pieces form one task before it is appended. The
        // person stands in it twice, so the second place is read when the table may already know
        // that person.
        tasks << R"({"id":"t)" + QByteArray::number(i) + R"(","assignees":[)" + people.at(i)
                + R"(],"taskAssignee":)" + people.at(i) + "}";
    }
    const auto records = readOverOneTable(R"({"items":[)" + tasks.join(',') + "]}");
    QCOMPARE(records.size(), people.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const auto &record = records.at(i);
        QVERIFY(record);
        const auto alone = KelvraTaskRecord::fromJson(jsonObjectLiteral(tasks.at(i)));
        QVERIFY(alone);
        // Compared with the same task read alone and not with its neighbours, because two of these
        // people may rightly read as equal.
        QCOMPARE(record->assignees, alone->assignees);
        QCOMPARE(record->taskAssignee, alone->taskAssignee);
    }
}

// Objects without a string id are dropped one by one and the others keep their order: of four, "a"
// and "b" remain. An element that is no object voids the whole list instead, even with a good
// record before it.
void TestTaskRecord::list()
{
    const auto records
        = KelvraTaskRecord::list(jsonLiteral(R"([{"id":"a"},{"id":1},{"id":"b"},{"title":"x"}])"));
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).id, "a");
    QCOMPARE(records.at(1).id, "b");
    QVERIFY(KelvraTaskRecord::list(jsonLiteral(R"([{"id":"a"},"b"])")).isEmpty());
}

void TestTaskRecord::screenNotice()
{
    // The clock is set to March, while the stamp in the JSON is the start of 2026 in UTC, so a
    // notice that took the clock's time by mistake would be noticed.
    const FixedClock clock(shanghai(2026, 3, 7, 9, 30));
    const auto notice = ScreenNotice::fromJson(
        jsonObjectLiteral(
            R"({"id":" n1 ","taskId":" t1 ","project":" 项目 ","content":"\n已退回 ","at":1767225600000})"),
        clock);
    QVERIFY(notice);
    // Id, task id, project and content are all trimmed here, line breaks included.
    QCOMPARE(notice->id, "n1");
    QCOMPARE(notice->taskId, "t1");
    QCOMPARE(notice->project, "项目");
    QCOMPARE(notice->content, "已退回");
    QCOMPARE(notice->at, utcMilliseconds(1767225600000));
}

// Only the id is needed. A blank task id takes the notice's own id, already trimmed; a project of
// a wrong kind and a missing content become empty; a negative stamp gives way to the clock's time.
void TestTaskRecord::screenNoticeDefaults()
{
    const FixedClock clock(shanghai(2026, 3, 7, 9, 30));
    const auto notice = ScreenNotice::fromJson(
        jsonObjectLiteral(R"({"id":"  n2\t","taskId":"   ","at":-5,"project":3})"), clock);
    QVERIFY(notice);
    QCOMPARE(notice->id, "n2");
    QCOMPARE(notice->taskId, "n2");
    QCOMPARE(notice->project, "");
    QCOMPARE(notice->content, "");
    QCOMPARE(notice->at, clock.now());

    // Zero counts as no time for a notice, while a task's dueAt takes it as a date. A task id that
    // is missing is replaced just like a blank one.
    const auto atZero = ScreenNotice::fromJson(jsonObjectLiteral(R"({"id":"n","at":0})"), clock);
    QCOMPARE(atZero->at, clock.now());
    QCOMPARE(atZero->taskId, "n");
}

void TestTaskRecord::screenNoticeRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    // The id is judged after trimming, and a usable task id does not stand in for it: the
    // replacement works in the other direction only.
    QTest::newRow("blank id") << QByteArray(R"({"id":" \n ","taskId":"t"})");
    QTest::newRow("numeric id") << QByteArray(R"({"id":5})");
    QTest::newRow("no id") << QByteArray(R"({"taskId":"t"})");
}

void TestTaskRecord::screenNoticeRefused()
{
    QFETCH(QByteArray, json);
    const FixedClock clock(shanghai(2026, 3, 7, 9, 30));
    QVERIFY(!ScreenNotice::fromJson(jsonObjectLiteral(json), clock));
}

// The draft is built from the task's fields under other names: note becomes the title and
// taskRemark the remark. Texts are trimmed, and one that was never set, like scriptUrl, becomes
// empty.
void TestTaskRecord::draftFromTask()
{
    TaskDetailDraft::TaskFields task;
    task.note = QStringLiteral("  三月脚本\n");
    task.taskRemark = QStringLiteral(" 备注 ");
    task.caption = QStringLiteral(" 文案 ");
    task.coverURL = QStringLiteral("https://c ");
    task.publishUrl = QStringLiteral("\thttps://p");
    task.assigneeIds = {QStringLiteral(" m-lin "), QStringLiteral("m-wang")};
    task.dueDate = shanghai(2026, 3, 7, 10, 15, 42);
    task.stationCircled = true;
    task.version = 7;

    const TaskDetailDraft draft = TaskDetailDraft::fromTaskFields(task);
    QCOMPARE(draft.title, "三月脚本");
    QCOMPARE(draft.remark, "备注");
    QCOMPARE(draft.scriptUrl, "");
    QCOMPARE(draft.caption, "文案");
    QCOMPARE(draft.cover, "https://c");
    QCOMPARE(draft.publishUrl, "https://p");
    // The first assignee alone is taken, and its id is not trimmed, since an id has to match as it
    // stands.
    QCOMPARE(draft.assigneeId, " m-lin ");
    QCOMPARE(draft.dueAt, shanghai(2026, 3, 7, 10, 15));
    QCOMPARE(draft.circled, true);
    QCOMPARE(draft.version, 7);

    task.note = QStringLiteral("   ");
    // An empty first id is not passed over for the second one; the draft then has no assignee.
    task.assigneeIds = {QString(), QStringLiteral("m-wang")};
    task.dueDate.reset();
    const TaskDetailDraft second = TaskDetailDraft::fromTaskFields(task);
    QCOMPARE(second.title, "");
    QCOMPARE(second.assigneeId, "");
    QVERIFY(!second.dueAt);
    // With no assignees at all there is no first one to read, and the result is the same empty id.
    QCOMPARE(TaskDetailDraft::fromTaskFields({}).assigneeId, "");
}

void TestTaskRecord::draftMinuteCut_data()
{
    QTest::addColumn<QDateTime>("due");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("seconds dropped")
        << shanghai(2026, 3, 7, 10, 15, 42) << shanghai(2026, 3, 7, 10, 15);
    // 59999 milliseconds is one short of the next minute: cutting gives 10:15, rounding would give
    // 10:16.
    QTest::newRow("milliseconds dropped")
        << shanghai(2026, 3, 7, 10, 15).addMSecs(59999) << shanghai(2026, 3, 7, 10, 15);
    QTest::newRow("whole minute kept")
        << shanghai(2026, 3, 7, 10, 15) << shanghai(2026, 3, 7, 10, 15);
    // -90000 is one and a half minutes before 1970. Plain integer division gives -1, hence -60000,
    // which is later than the moment itself; the cut has to go down to -120000.
    QTest::newRow("before 1970 goes to the earlier minute")
        << utcMilliseconds(-90000) << utcMilliseconds(-120000);
    QTest::newRow("just before 1970") << utcMilliseconds(-1) << utcMilliseconds(-60000);
    // Here going down is impossible: the earlier minute would lie below the smallest qint64. The
    // expected value is therefore the next minute up, 55808 milliseconds later, which is what
    // division toward zero gives.
    QTest::newRow("earliest instant")
        << utcMilliseconds(std::numeric_limits<qint64>::min())
        << utcMilliseconds(std::numeric_limits<qint64>::min() / 60000 * 60000);
}

void TestTaskRecord::draftMinuteCut()
{
    QFETCH(QDateTime, due);
    QFETCH(QDateTime, expected);
    TaskDetailDraft::TaskFields task;
    task.dueDate = due;
    QCOMPARE(TaskDetailDraft::fromTaskFields(task).dueAt, expected);
}

// Two drafts are equal when their contents are, whatever version they started from. Due dates are
// compared as instants: 10:00 in Shanghai equals 02:00 in UTC.
void TestTaskRecord::draftEquality()
{
    TaskDetailDraft a;
    a.title = QStringLiteral("标题");
    a.version = 3;
    TaskDetailDraft b = a;
    b.version = 4;
    QVERIFY(a == b);
    b.dueAt = shanghai(2026, 3, 7, 10, 0);
    QVERIFY(!(a == b));
    a.dueAt = shanghai(2026, 3, 7, 10, 0).toUTC();
    QVERIFY(a == b);
    b.circled = true;
    QVERIFY(!(a == b));
    // Starts again from an equal pair, so the cover is the only difference left to find.
    b = a;
    b.cover = QStringLiteral("x");
    QVERIFY(!(a == b));
}

// Maps are equal when they have the same keys with equal drafts, in any order; the newer version
// of "a" makes no difference, as in draftEquality().
void TestTaskRecord::draftMaps()
{
    TaskDetailDraft a;
    a.title = QStringLiteral("a");
    a.version = 1;
    TaskDetailDraft aNewer = a;
    aNewer.version = 2;
    TaskDetailDraft b;
    b.title = QStringLiteral("b");

    const QHash<QString, TaskDetailDraft> saved {{"t1", a}, {"t2", b}};
    QVERIFY(taskDetailDraftsEqual(saved, saved));
    QVERIFY(
        taskDetailDraftsEqual(saved, QHash<QString, TaskDetailDraft> {{"t2", b}, {"t1", aNewer}}));
    // Same size but another key, so counting entries is not enough; the lookup of "t2" has to
    // fail.
    QVERIFY(!taskDetailDraftsEqual(saved, QHash<QString, TaskDetailDraft> {{"t1", a}, {"t3", b}}));
    QVERIFY(!taskDetailDraftsEqual(saved, QHash<QString, TaskDetailDraft> {{"t1", a}}));
    QVERIFY(!taskDetailDraftsEqual(saved, QHash<QString, TaskDetailDraft> {{"t1", b}, {"t2", b}}));
    QVERIFY(taskDetailDraftsEqual({}, {}));
}

// The body holds the fields that differ from the starting draft, plus the version the change is
// based on.
void TestTaskRecord::draftPatchBody()
{
    TaskDetailDraft starting;
    starting.title = QStringLiteral("旧");
    starting.remark = QStringLiteral("r");
    starting.scriptUrl = QStringLiteral("https://s");
    starting.dueAt = shanghai(2026, 3, 7, 10, 0);
    starting.version = 5;

    TaskDetailDraft edited = starting;
    edited.remark = QStringLiteral("新备注");
    QCOMPARE(TaskDetailDraft::patchBody(edited, starting),
             jsonObjectLiteral(R"({"expectedVersion":5,"remark":"新备注"})"));

    // The edited draft still has version 5, yet none is sent: the number comes from the starting
    // draft, where 0 means unknown. With no change besides, the body is empty.
    starting.version = 0;
    QCOMPARE(TaskDetailDraft::patchBody(edited, starting),
             jsonObjectLiteral(R"({"remark":"新备注"})"));
    QCOMPARE(TaskDetailDraft::patchBody(starting, starting), QJsonObject());

    edited = starting;
    // The title travels under the key "content" and circled under "stationCircled"; the remark is
    // the same in both drafts and stays out.
    edited.title = QStringLiteral("新");
    // A cleared text is sent as an empty string. Left out, it would look like a field that was not
    // touched.
    edited.scriptUrl.clear();
    edited.dueAt = shanghai(2026, 3, 8, 9, 30);
    edited.assigneeId = QStringLiteral("m-wang");
    edited.cover = QStringLiteral("c");
    edited.caption = QStringLiteral("cap");
    edited.circled = true;
    edited.publishUrl = QStringLiteral("https://p");
    QJsonObject expected
        = jsonObjectLiteral(R"({"content":"新","scriptUrl":"","assigneeId":"m-wang",
        "cover":"c","caption":"cap","stationCircled":true,"publishUrl":"https://p"})");
    // Added apart from the literal because its milliseconds are worked out from the date.
    expected.insert("dueAt", shanghai(2026, 3, 8, 9, 30).toMSecsSinceEpoch());
    QCOMPARE(TaskDetailDraft::patchBody(edited, starting), expected);

    // A removed due date is sent as null, for the same reason that a cleared text is sent as "".
    edited = starting;
    edited.dueAt.reset();
    QCOMPARE(TaskDetailDraft::patchBody(edited, starting), jsonObjectLiteral(R"({"dueAt":null})"));
    // The opposite case: a date where there was none before. toInteger() reads the stamp back as a
    // whole 64-bit number.
    starting.dueAt.reset();
    edited.dueAt = shanghai(2026, 3, 8, 9, 30);
    QCOMPARE(TaskDetailDraft::patchBody(edited, starting).value("dueAt").toInteger(),
             shanghai(2026, 3, 8, 9, 30).toMSecsSinceEpoch());
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestTaskRecord)
#include "tst_TaskRecord.moc"
