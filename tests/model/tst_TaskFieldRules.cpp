/*
 * Covers the rules that build a TodayTask from a KelvraTaskRecord and the task it replaces, then
 * the order of a merged list and the keys that group tasks. Each field has its own static rule,
 * which decides between the record's value, the previous task's value and nothing; fromRecord() is
 * the builder that brings them together. The rules differ on purpose-relevant details: whether
 * blank text counts as missing, and whether spaces are trimmed or kept. The tests therefore feed
 * in padded and blank strings, and those spaces are part of the case.
 */
#include "FixedClock.h"
#include "KelvraTaskRecord.h"
#include "MergedTaskOrder.h"
#include "ShanghaiCalendar.h"
#include "ShanghaiTime.h"
#include "TodayTask.h"

#include <QtTest>

namespace {

KelvraPerson person(const QString &name, std::optional<QString> id = std::nullopt,
                    std::optional<QString> avatarUrl = std::nullopt, QString color = {})
{
    KelvraPerson p;
    p.name = name;
    p.id = id;
    p.avatarUrl = avatarUrl;
    p.avatarColor = color;
    return p;
}

// The accessors return references, so a task is filled in by assigning to them. The record id gets
// the same value as the id; a test that needs to tell them apart must set one again.
TodayTask withId(const QString &id, const QString &note = {})
{
    TodayTask t;
    t.id() = id;
    t.recordId() = id;
    t.note() = note;
    return t;
}

QStringList idsOf(const QList<TodayTask> &tasks)
{
    QStringList ids;
    for (const TodayTask &task : tasks)
        ids << task.id();
    return ids;
}

} // namespace

class tst_TaskFieldRules : public QObject
{
    Q_OBJECT

private slots:
    void phaseAndNote()
    {
        KelvraTaskRecord r;
        r.id = QStringLiteral("t");
        r.kind = QStringLiteral("  ");
        TodayTask previous = withId("t", QStringLiteral("旧标题"));
        previous.phase() = QStringLiteral("剪辑");
        // A kind of nothing but spaces counts as missing, so the previous phase stays; with no
        // previous task the result is empty.
        QCOMPARE(TodayTask::phaseFromRecord(r, &previous), QStringLiteral("剪辑"));
        QCOMPARE(TodayTask::phaseFromRecord(r, nullptr), QString());
        r.kind = QStringLiteral(" 拍摄 ");
        QCOMPARE(TodayTask::phaseFromRecord(r, &previous), QStringLiteral("拍摄"));

        // The title is still unset here, so the previous note stays. Unlike the kind above, a
        // title that is set but blank is taken at its word and clears the note.
        QCOMPARE(TodayTask::noteFromRecord(r, &previous), QStringLiteral("旧标题"));
        r.title = QStringLiteral("  ");
        QCOMPARE(TodayTask::noteFromRecord(r, &previous), QString());
        r.title = QStringLiteral(" 新 ");
        QCOMPARE(TodayTask::noteFromRecord(r, &previous), QStringLiteral("新"));
    }

    // No assignees keeps everything; the same first id with a blank name keeps only the name;
    // another id with a blank name clears the name.
    void assigneeFields()
    {
        TodayTask previous = withId("t");
        previous.assigneeName() = QStringLiteral("王浩");
        previous.assigneeIds() = {QStringLiteral("m-wang")};
        previous.setAssigneeAvatarUrl(QStringLiteral("https://a/wang.png"));
        previous.setAssigneeAvatarColor(QStringLiteral("#27AE60"));

        QCOMPARE(TodayTask::assigneeNameFromRecord({}, true, false, &previous),
                 QStringLiteral("王浩"));
        QCOMPARE(TodayTask::assigneeAvatarUrlFromRecord(nullptr, true, &previous),
                 previous.assigneeAvatarUrl());
        QCOMPARE(TodayTask::assigneeAvatarColorFromRecord(nullptr, true, &previous),
                 QStringLiteral("#27AE60"));
        QCOMPARE(TodayTask::assigneeNameFromRecord({}, true, false, nullptr), QString());

        // The id is padded and the name blank. The static rules below are told by a flag whether
        // it is the same person; the builder at the end has to find that out from the ids.
        const KelvraPerson same = person(QStringLiteral(" "), QStringLiteral(" m-wang "));
        QCOMPARE(TodayTask::assigneeNameFromRecord({}, false, true, &previous),
                 QStringLiteral("王浩"));
        // A name survives a blank one from the same person, but the picture and colour do not:
        // once the record names somebody, they come from that entry even when it has none.
        QCOMPARE(TodayTask::assigneeAvatarUrlFromRecord(&same, false, &previous), std::nullopt);
        QCOMPARE(TodayTask::assigneeAvatarColorFromRecord(&same, false, &previous), QString());
        QCOMPARE(TodayTask::assigneeNameFromRecord({}, false, false, &previous), QString());

        const KelvraPerson spaced
            = person(QStringLiteral("刘佳"), QStringLiteral("m-liu"),
                     QStringLiteral(" https://a/liu.png "), QStringLiteral(" #F2994A "));
        // The URL is handed on with its spaces, while the colour is trimmed. Trimming both, or
        // neither, would break one of these two checks.
        QCOMPARE(TodayTask::assigneeAvatarUrlFromRecord(&spaced, false, &previous),
                 std::optional<QString>(QStringLiteral(" https://a/liu.png ")));
        QCOMPARE(TodayTask::assigneeAvatarColorFromRecord(&spaced, false, &previous),
                 QStringLiteral("#F2994A"));

        // Through the builder: a record naming the same person without a name.
        KelvraTaskRecord r;
        r.id = QStringLiteral("t");
        r.assignees = {same};
        const FixedClock clock(shanghai(2026, 5, 10, 9));
        const TodayTask built = TodayTask::fromRecord(r, &previous, clock);
        // The previous name is kept although one id is padded, so the ids are matched without
        // regard to surrounding spaces. The id is then stored as the record wrote it, spaces
        // included.
        QCOMPARE(built.assigneeName(), QStringLiteral("王浩"));
        QCOMPARE(built.assigneeIds(), QStringList {QStringLiteral(" m-wang ")});
        QCOMPARE(built.assigneeAvatarUrl(), std::nullopt);
    }

    // An inline image or a web address in the record wins. Any other text gives way to a usable
    // previous cover and is used, trimmed, when there is none: "cover-1" loses to an https address
    // but beats "old". Without a record cover the previous one stays as it is, spaces and all.
    void cover_data()
    {
        QTest::addColumn<QString>("recordCover");
        QTest::addColumn<QString>("previousCover");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain record, usable previous") << "cover-1"
                                                       << "https://img/p.jpg"
                                                       << "https://img/p.jpg";
        QTest::newRow("inline record wins") << " data:image/png;base64,AA "
                                            << "https://img/p.jpg"
                                            << "data:image/png;base64,AA";
        QTest::newRow("plain record, nothing usable") << " cover-1 "
                                                      << "old"
                                                      << "cover-1";
        QTest::newRow("no record cover") << ""
                                         << " old "
                                         << " old ";
        QTest::newRow("http record") << "http://img/r.jpg"
                                     << ""
                                     << "http://img/r.jpg";
    }

    void cover()
    {
        QFETCH(QString, recordCover);
        QFETCH(QString, previousCover);
        QFETCH(QString, expected);
        KelvraTaskRecord r;
        r.id = QStringLiteral("t");
        // An empty column leaves the cover unset, which is the missing case, not a cover with
        // blank text.
        if (!recordCover.isEmpty())
            r.coverURL = recordCover;
        TodayTask previous = withId("t");
        if (!previousCover.isEmpty())
            previous.setCoverURL(previousCover);
        QCOMPARE(TodayTask::coverURLFromRecord(r, &previous).value_or(QString()), expected);
    }

    // Text is used, trimmed, ahead of either default, and a blank text counts as none. With
    // neither a hold nor the publish default the result is empty, even when the record has text
    // and the review default is on, as the third row shows.
    void dispatchNext_data()
    {
        QTest::addColumn<bool>("publishDefault");
        QTest::addColumn<bool>("keepText");
        QTest::addColumn<bool>("reviewDefault");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("publish default, no text") << true << true << false << ""
                                                  << "发布";
        QTest::newRow("publish default, text") << true << true << false << " 剪辑 "
                                               << "剪辑";
        QTest::newRow("not held") << false << false << true << "审核"
                                  << "";
        QTest::newRow("held for review, no text") << false << true << true << ""
                                                  << "审核";
        QTest::newRow("held, no text") << false << true << false << " "
                                       << "";
        QTest::newRow("held with text") << false << true << false << "发布"
                                        << "发布";
    }

    void dispatchNext()
    {
        QFETCH(bool, publishDefault);
        QFETCH(bool, keepText);
        QFETCH(bool, reviewDefault);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        KelvraTaskRecord r;
        r.id = QStringLiteral("t");
        if (!text.isEmpty())
            r.dispatchNext = text;
        QCOMPARE(TodayTask::dispatchNextFromRecord(r, publishDefault, keepText, reviewDefault),
                 expected);
    }

    // Text that looks like a record id is not fit to show, so a readable previous name replaces
    // it. The rows fix two lengths: "recAbc12345", 11 characters, is taken for an id, and
    // "rec123", 6 characters, for a name. Anyone moving the limit between them needs rows of their
    // own.
    void projectText_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("expected");
        QTest::newRow("record id, readable previous") << "recAbc12345"
                                                      << " 茶隐 "
                                                      << "茶隐";
        // With an id on both sides nothing is readable, and the record's own id wins over the
        // older one.
        QTest::newRow("record id, previous id") << "recAbc12345"
                                                << "recXyz98765"
                                                << "recAbc12345";
        QTest::newRow("short rec is a name") << "rec123"
                                             << "茶隐"
                                             << "rec123";
        // A previous id is not carried into an empty record; the field becomes empty. A previous
        // name, in the next row, is carried over and trimmed.
        QTest::newRow("empty record, previous id") << " "
                                                   << "recXyz98765"
                                                   << "";
        QTest::newRow("empty record, previous name") << ""
                                                     << " 茶隐 "
                                                     << "茶隐";
        QTest::newRow("record name") << " 悦鹿 "
                                     << "茶隐"
                                     << "悦鹿";
    }

    void projectText()
    {
        QFETCH(QString, record);
        QFETCH(QString, previous);
        QFETCH(QString, expected);
        QCOMPARE(TodayTask::projectTextFromRecord(record, previous), expected);
    }

    // The owner of a task held for review falls back on the previous owner, then on the previous
    // assignee; without the fallback every owner field is cleared.
    void taskOwner()
    {
        KelvraTaskRecord r;
        r.id = QStringLiteral("t");
        TodayTask previous = withId("t");
        previous.setTaskOwnerName(QStringLiteral(" 周明 "));
        previous.setTaskOwnerId(QStringLiteral("m-zhou"));
        previous.assigneeName() = QStringLiteral("刘佳");
        previous.assigneeIds() = {QStringLiteral("m-liu")};

        QCOMPARE(TodayTask::taskOwnerFromRecord(r, &previous, false).name, QString());
        QCOMPARE(TodayTask::taskOwnerFromRecord(r, &previous, false).avatarUrl, std::nullopt);
        auto owner = TodayTask::taskOwnerFromRecord(r, &previous, true);
        QCOMPARE(owner.name, QStringLiteral("周明"));
        QCOMPARE(owner.id, QStringLiteral("m-zhou"));
        // A blank name passes the owner over as a whole, although the owner's id is still set.
        // Name and id then both come from the assignee, so the two people are not mixed.
        previous.setTaskOwnerName(QStringLiteral(" "));
        owner = TodayTask::taskOwnerFromRecord(r, &previous, true);
        QCOMPARE(owner.name, QStringLiteral("刘佳"));
        QCOMPARE(owner.id, QStringLiteral("m-liu"));
        r.taskAssignee = person(QStringLiteral(" 林晓 "), std::nullopt,
                                QStringLiteral(" https://a/lin.png"), QStringLiteral(" #FF7A45"));
        // An owner in the record is used even without the fallback. Its missing id stays empty and
        // is not filled from the previous task, the name is trimmed, and the URL and colour keep
        // their spaces, unlike the assignee's colour, which is trimmed.
        owner = TodayTask::taskOwnerFromRecord(r, &previous, false);
        QCOMPARE(owner.name, QStringLiteral("林晓"));
        QCOMPARE(owner.id, QString());
        QCOMPARE(owner.avatarUrl, std::optional<QString>(QStringLiteral(" https://a/lin.png")));
        QCOMPARE(owner.avatarColor, QStringLiteral(" #FF7A45"));
    }

    void mergedOrder()
    {
        const QList<TodayTask> current {withId("a", "old a"), withId("b", "old b"), withId("gone")};
        const QHash<QString, TodayTask> merged {{"b", withId("b", "new b")},
                                                {"a", withId("a", "new a")},
                                                {"c", withId("c")},
                                                {"z", withId("z")},
                                                {"y", withId("y")}};
        // Tasks already listed keep their places, here a and b, and "gone" drops out because the
        // merge no longer has it. The ids passed last come next: c once despite being given twice,
        // and x not at all, since no task has it. What is left, y and z, follows in id order; a
        // QHash has no order of its own to rely on.
        const QList<TodayTask> ordered = orderedMergedTasks(current, merged, {"c", "c", "x"});
        QCOMPARE(idsOf(ordered), (QStringList {"a", "b", "c", "y", "z"}));
        // The current list supplies just the positions; the content comes from the merged tasks.
        QCOMPARE(ordered.first().note(), QStringLiteral("new a"));
    }

    void stageWordsAndFoldKeys()
    {
        // Text holding two stage words gives the one that stands first in it. Blank text gets a
        // general word, and text without a known stage is returned unchanged.
        QCOMPARE(TodayTask::stageWord(QStringLiteral("脚本拍摄")), QStringLiteral("脚本"));
        QCOMPARE(TodayTask::stageWord(QStringLiteral(" 剪辑审核 ")), QStringLiteral("剪辑"));
        QCOMPARE(TodayTask::stageWord(QStringLiteral("拍摄与发布")), QStringLiteral("拍摄"));
        QCOMPARE(TodayTask::stageWord(QStringLiteral("  ")), QStringLiteral("任务"));
        QCOMPARE(TodayTask::stageWord(QStringLiteral("复盘")), QStringLiteral("复盘"));

        TodayTask t = withId("t1");
        t.project() = QStringLiteral(" A ");
        t.phase() = QStringLiteral("拍摄");
        // The parts are day, project and stage, with "_" for a missing day. Asking for the
        // assignee adds a fourth part, again "_" when there is nobody.
        QCOMPARE(t.foldKey(false), QStringLiteral("_|A|拍摄"));
        QCOMPARE(t.foldKey(true), QStringLiteral("_|A|拍摄|_"));
        t.terminated() = true;
        t.completedFlag() = true;
        // Both flags are set, and the terminated one decides. These keys hold an id in place of
        // day, project and stage, so such a task does not share a group with others of the same
        // project.
        QCOMPARE(t.foldKey(false), QStringLiteral("term:t1"));
        t.terminated() = false;
        QCOMPARE(t.foldKey(false), QStringLiteral("done:t1"));
        t.completedFlag().reset();
        t.phase() = QStringLiteral("发布");
        t.recordId() = QStringLiteral(" r1 ");
        // A publishing task is keyed by its record id, trimmed, and gets no assignee part although
        // one was asked for.
        QCOMPARE(t.foldKey(true), QStringLiteral("pub:r1"));

        // 23:30 UTC is 07:30 the next morning in Shanghai. This key writes month and day without
        // leading zeros, unlike the eight-digit day in the fold key below, so the two cannot be
        // compared with each other.
        QCOMPARE(ShanghaiCalendar::dayKey(QDateTime(QDate(2027, 1, 8), QTime(23, 30), Qt::UTC)),
                 QStringLiteral("2027-1-9"));

        // A dated key opens with the day in Shanghai, the next one here.
        TodayTask dated = withId("t2");
        dated.project() = QStringLiteral("A");
        dated.phase() = QStringLiteral("拍摄");
        dated.dueDate() = QDateTime(QDate(2027, 1, 8), QTime(23, 30), Qt::UTC);
        QCOMPARE(dated.foldKey(false), QStringLiteral("20270109|A|拍摄"));
    }

    void foldKeysHoldNoSpareRoom_data()
    {
        QTest::addColumn<QStringList>("assigneeIds");
        QTest::addColumn<QString>("assigneeName");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("key");
        QTest::newRow("an assignee's id") << QStringList {"m-chen"} << QStringLiteral("陈思雨")
                                          << true << QStringLiteral("20260318|项目·甲|拍摄|m-chen");
        // Without an id the name serves, trimmed and marked with "name:", which keeps it apart
        // from an id spelled the same way.
        QTest::newRow("a name alone") << QStringList {} << QStringLiteral(" 陈思雨 ") << true
                                      << QStringLiteral("20260318|项目·甲|拍摄|name:陈思雨");
        // The list is not empty, but its one id is, and that counts as nobody.
        QTest::newRow("nobody, no day")
            << QStringList {""} << QString() << false << QStringLiteral("_|项目·甲|拍摄|_");
    }

    // The fold keeps a key for every group for as long as the list: a key holds its text alone.
    void foldKeysHoldNoSpareRoom()
    {
        QFETCH(QStringList, assigneeIds);
        QFETCH(QString, assigneeName);
        QFETCH(bool, dated);
        QFETCH(QString, key);
        TodayTask t = withId("t1");
        t.project() = QStringLiteral(" 项目·甲");
        t.phase() = QStringLiteral("拍摄");
        t.assigneeIds() = assigneeIds;
        t.assigneeName() = assigneeName;
        if (dated)
            t.dueDate() = QDateTime(QDate(2026, 3, 18), QTime(10, 0), QTimeZone("Asia/Shanghai"));
        const QString withAssignee = t.foldKey(true);
        QCOMPARE(withAssignee, key);
        // A QString that grows by appending usually holds more room than its text needs, so this
        // fails unless the key is built to its exact length or trimmed to it afterwards.
        QCOMPARE(withAssignee.capacity(), withAssignee.size());
        const QString without = t.foldKey(false);
        // The assignee is the last part, so cutting the expected key at its last bar gives the key
        // without one. A row whose id or name contained a bar would break this.
        QCOMPARE(without, key.left(key.lastIndexOf(QLatin1Char('|'))));
        QCOMPARE(without.capacity(), without.size());
    }
};

QTEST_GUILESS_MAIN(tst_TaskFieldRules)
#include "tst_TaskFieldRules.moc"
