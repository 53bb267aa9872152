/*
 * Checks how AccountProject turns a server record and a list of published videos into the words,
 * colours, counts and dates of a project, together with the list orderings and record id rules
 * around it. The builders in the unnamed namespace make videos, members, projects and tasks with
 * just the fields a test needs, and each slot feeds them in and compares exact results. Time
 * enters as explicit Shanghai instants or through a FixedClock, so no result depends on the day
 * the tests run. The slots share no state: each builds its own projects, so one can be changed or
 * run alone without touching the others.
 */
#include "AccountProject.h"
#include "FixedClock.h"
#include "KelvraProjectRecord.h"
#include "KelvraTaskRecord.h"
#include "ListOrderings.h"
#include "ServerRecordId.h"
#include "ShanghaiTime.h"
#include "StatusPalette.h"
#include "TodayTask.h"

#include <QLocale>
#include <QtTest>

namespace {

// An empty date makes an undated video, and an empty seq is distinct from a given 0 here, although
// the orderings read the two alike. Gifts must be asked for, so a plain call gives a video that
// counts towards the quota.
PublishedVideo video(const QString &id, std::optional<QDateTime> on, std::optional<qint64> seq = {},
                     bool gift = false)
{
    PublishedVideo v;
    v.id = id;
    v.publishedOn = on;
    v.seq = seq;
    v.gift = gift;
    return v;
}

KelvraPerson member(const QString &name, const QString &id, const QString &color = {})
{
    KelvraPerson p;
    p.name = name;
    p.id = id;
    p.avatarColor = color;
    return p;
}

// A running project with quota 4 whose videos fall on the given Shanghai days of May 2026.
AccountProject cycleProject(const QList<int> &days, qint64 quota = 4)
{
    AccountProject p;
    p.quotaCount = quota;
    // The ids are the day numbers. Publishing at 20:00 matters: most schedules below are taken
    // earlier in the day than that, so a count of full 24-hour spans would come out one lower than
    // the count of calendar days and fail.
    for (int day : days)
        p.videos << video(QString::number(day), shanghai(2026, 5, day, 20));
    return p;
}

// A task of project "甲" (p1) done by the given person.
TodayTask assigned(const QString &name, const QString &id = {}, const QString &color = {},
                   const QString &project = QStringLiteral("甲"))
{
    TodayTask t;
    t.project() = project;
    t.assigneeName() = name;
    // Without an id the list stays empty instead of holding one empty id, so the assignee can be
    // matched by name alone.
    if (!id.isEmpty())
        t.assigneeIds() = {id};
    t.setAssigneeAvatarColor(color);
    return t;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it fills the table for the slot of the same name, which then runs once per row.
// Column names and types there must agree with the QFETCH lines, or the fetch fails at run time.
class tst_AccountProject : public QObject
{
    Q_OBJECT

private slots:
    // Some day counts are read in the machine's zone, so a TZ that the system did not take up has
    // to show here. With TZ unset there is nothing to compare and the check passes.
    void machineZoneIsTheOneRequested() { QVERIFY(machineZoneFollowsEnvironment()); }

    // One record carries several edge cases at once: a status with spaces around it, a signing
    // time whose date differs between UTC and Shanghai, and videos handed over in neither date nor
    // id order.
    void fromRecord()
    {
        KelvraProjectRecord r;
        r.id = QStringLiteral("p1");
        r.name = QStringLiteral("账号");
        r.customerType = QStringLiteral(" 合作中 ");
        r.members = {member("甲", "u1", "#111"), member("乙", "u2", "#222")};
        r.producerId = QStringLiteral("u2");
        r.quotaCount = 10;
        r.signedOn = QDateTime(QDate(2026, 2, 28), QTime(17, 0), Qt::UTC); // 1 March in Shanghai
        KelvraVideoRecord v1, v2, v3;
        v1.id = QStringLiteral("b");
        v1.publishedAt = shanghai(2026, 3, 1);
        v2.id = QStringLiteral("a");
        v2.publishedAt = shanghai(2026, 3, 1);
        v2.seq = 7;
        v3.id = QStringLiteral("0");
        v3.gift = true;
        // The undated video comes first and the two dated ones stand in reverse id order, so the
        // expected order a, b, 0 can only come from sorting, not from keeping the record's order.
        r.videos = {v3, v1, v2};
        KelvraReceiptRecord receipt;
        receipt.number = QStringLiteral("N1");
        receipt.amount = 500;
        receipt.occurredOn = shanghai(2026, 3, 2);
        receipt.note = QStringLiteral("首款");
        r.receipts = {receipt};

        const AccountProject p = AccountProject::fromRecord(r);
        QCOMPARE(p.cooperationStatus, QStringLiteral("合作中"));
        QCOMPARE(p.status, QStringLiteral("进行中"));
        QCOMPARE(p.statusColor, StatusPalette::statusGreen());
        QCOMPARE(p.producer, QStringLiteral("甲"));
        QCOMPARE(p.producerId, std::optional<QString>(QStringLiteral("u2")));
        QCOMPARE(p.producerAvatarColor, QStringLiteral("#222"));
        QCOMPARE(p.signedOn, QStringLiteral("2026.03.01"));
        QCOMPARE(p.videos.size(), 3);
        QCOMPARE(p.videos.at(0).id, QStringLiteral("a")); // same instant: by id
        QCOMPARE(p.videos.at(1).id, QStringLiteral("b"));
        QCOMPARE(p.videos.at(2).id, QStringLiteral("0")); // undated last
        // The number shown is the seq when there is one, here 7, and otherwise the id, here b.
        QCOMPARE(p.videos.at(0).displayNo, QStringLiteral("7"));
        QCOMPARE(p.videos.at(1).displayNo, QStringLiteral("b"));
        // The record gives no published count of its own yet, so the three videos are counted, the
        // gift among them.
        QCOMPARE(p.publishedCount, 3);
        QCOMPARE(p.giftCount, 1);
        QVERIFY(!p.metricsKnown);
        QCOMPARE(p.memberAvatars, p.owners);
        QCOMPARE(p.receiptRows().first().detail, QStringLiteral("N1  ·  2026.03.02"));
        QVERIFY(p.receiptRows().first().isCollected);

        // In self mode the record's own count wins over the list: 1 is expected although three
        // videos are still attached.
        r.operationMode = QStringLiteral("self");
        r.publishedCount = 1;
        QCOMPARE(AccountProject::fromRecord(r).publishedCount, 1);
    }

    // Recognised words come back trimmed and unknown ones as nullopt, so callers can tell an
    // unknown status from an empty one. The caption for a health word may differ from the word
    // itself, as 已超期 becomes 逾期中, and a missing word reads as in progress.
    void cooperationStatusWords()
    {
        using S = std::optional<QString>;
        QCOMPARE(AccountProject::recognizedCooperationStatus(S(" 待合作（续签） ")),
                 S(QStringLiteral("待合作（续签）")));
        QCOMPARE(AccountProject::recognizedCooperationStatus(S("暂停")), std::nullopt);
        QCOMPARE(AccountProject::captionForCycleHealth(S("已超期")), QStringLiteral("逾期中"));
        QCOMPARE(AccountProject::colorForCycleHealth(S("已超期")), StatusPalette::statusRed());
        QCOMPARE(AccountProject::captionForCycleHealth(S("未设置核销量")),
                 QStringLiteral("未设置"));
        QCOMPARE(AccountProject::captionForCycleHealth(std::nullopt), QStringLiteral("进行中"));
    }

    // The rows together fix the rule: after trimming, a lower-case "rec" followed by letters,
    // digits or combining marks, at least eight characters in all. Whitespace of any kind used
    // here is dropped at the ends, yet a space or hyphen inside disqualifies the text.
    void serverRecordIds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isId");
        QTest::newRow("eight characters") << QStringLiteral("rec12345") << true;
        QTest::newRow("seven characters") << QStringLiteral("rec1234") << false;
        QTest::newRow("spaces around") << QStringLiteral("  rec12345 ") << true;
        QTest::newRow("tab and newline") << QStringLiteral("\trec12345\n") << true;
        QTest::newRow("ideographic space") << QStringLiteral("\u3000rec12345\u3000") << true;
        QTest::newRow("space inside") << QStringLiteral("rec 12345") << false;
        QTest::newRow("hyphen inside") << QStringLiteral("rec1234-5") << false;
        QTest::newRow("capital prefix") << QStringLiteral("Rec12345") << false;
        QTest::newRow("han letters") << QStringLiteral("rec项目一二三四") << true;
        // The base characters already make eight, so this row shows that a mark is an allowed
        // character, not that it is needed to reach the length.
        QTest::newRow("combining mark") << QStringLiteral("rec1234e\u0301") << true;
        // Characters past the basic plane count once each, not by their two code units.
        QTest::newRow("astral letters, eight") << QStringLiteral("rec1234\U0001D400") << true;
        // Three plain letters and four astral ones are 7 characters but 11 UTF-16 code units, so a
        // check on QString::size() would wrongly let this through.
        QTest::newRow("astral letters, seven")
            << QStringLiteral("rec\U0001D400\U0001D401\U0001D402\U0001D403") << false;
        // Long enough with eight characters, but an emoji is a symbol and not a letter.
        QTest::newRow("emoji") << QStringLiteral("rec1234\U0001F600") << false;
        // The eight characters before it would do on their own; an unpaired surrogate still spoils
        // the whole text.
        QTest::newRow("lone high surrogate")
            << QStringLiteral("rec12345") + QChar(0xD835) << false;
        QTest::newRow("lone low surrogate")
            << QStringLiteral("rec1234") + QChar(0xDC00) + QStringLiteral("5") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blank") << QStringLiteral("   ") << false;
    }

    void serverRecordIds()
    {
        QFETCH(QString, text);
        QFETCH(bool, isId);
        QCOMPARE(isServerRecordId(text), isId);
    }

    // The same id rule is seen from its users: tasks, through the probe, and display names. A
    // project text that is a record id is never shown to people.
    void recordIdsAndDisplayNames()
    {
        QVERIFY(!isServerRecordIdProbe(QStringLiteral("rec1234")));
        QVERIFY(isServerRecordIdProbe(QStringLiteral("rec12345")));
        QVERIFY(isServerRecordIdProbe(QStringLiteral("rec项目一二三四")));
        const QLocale simplified(QStringLiteral("zh-Hans"));
        // The id matches no project in the empty list and the name is itself a record id, so the
        // localised word for none is left.
        QCOMPARE(AccountProject::projectDisplayName(QStringLiteral("x"), QStringLiteral("rec12345"),
                                                    {}, simplified),
                 QStringLiteral("无"));
        QCOMPARE(AccountProject::projectDisplayName(std::nullopt, std::nullopt, {},
                                                    QLocale(QStringLiteral("en"))),
                 QStringLiteral("None"));
        AccountProject p;
        p.id = QStringLiteral("p1");
        p.name = QStringLiteral(" 甲 ");
        // The id is trimmed before the lookup and the found project's name is trimmed for display.
        QCOMPARE(AccountProject::projectDisplayName(QStringLiteral(" p1 "), std::nullopt, {p}),
                 QStringLiteral("甲"));
        // With no id to look up, the given name is used, trimmed, even though no listed project
        // bears it.
        QCOMPARE(AccountProject::projectDisplayName(std::nullopt, QStringLiteral(" 乙 "), {p}),
                 QStringLiteral("乙"));
    }

    // Each row is a set of publishing days, a quota and the moment of judging. A cycle lasts 30
    // days with its first day counted as day 1, so a row's day of May is also its day of the cycle
    // when the first video falls on 1 May.
    void healthWords_data()
    {
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<qint64>("quota");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("word");
        QTest::newRow("no quota") << QList<int> {1} << qint64(0) << shanghai(2026, 5, 2)
                                  << "未设置核销量";
        // The fourth video fills the quota of 4 exactly, and the full cycle is still the one
        // judged, two days after that video.
        QTest::newRow("complete") << QList<int> {1, 3, 5, 7} << qint64(4) << shanghai(2026, 5, 9)
                                  << "已完成";
        QTest::newRow("no videos") << QList<int> {} << qint64(4) << shanghai(2026, 5, 9) << "正常";
        // 16 days passed with one video: expected floor(16*4/30) = 2.
        QTest::newRow("short of time")
            << QList<int> {1} << qint64(4) << shanghai(2026, 5, 16) << "时间不足";
        // From 1 May to 31 May is 31 days with both ends counted, one more than the cycle has.
        QTest::newRow("31 days") << QList<int> {1} << qint64(20) << shanghai(2026, 5, 31)
                                 << "已超期";
        // Quota 4, one video on day 1: still reachable on day 26, not on day 27.
        QTest::newRow("day 26") << QList<int> {1, 2} << qint64(4) << shanghai(2026, 5, 26, 9)
                                << "时间不足";
        // By day 29 the quota expects floor(29*16/30) = 15 videos against one, and the word is
        // still the milder one.
        QTest::newRow("quota 16 never unreachable")
            << QList<int> {1} << qint64(16) << shanghai(2026, 5, 29) << "时间不足";
    }
    void healthWords()
    {
        QFETCH(QList<int>, days);
        QFETCH(qint64, quota);
        QFETCH(QDateTime, at);
        QFETCH(QString, word);
        QCOMPARE(cycleProject(days, quota).cycleSchedule(at).healthWord(), word);
    }

    // The change comes with the Shanghai date, not with elapsed hours: 23:00 on the 26th and 01:00
    // on the 27th are two hours apart and fall on either side. An unreachable quota then gives the
    // overdue word already on day 27, before the 30 days are over.
    void quotaReachability()
    {
        const AccountProject p = cycleProject({1});
        QVERIFY(!p.cycleSchedule(shanghai(2026, 5, 26, 23)).isQuotaUnreachable());
        QVERIFY(p.cycleSchedule(shanghai(2026, 5, 27, 1)).isQuotaUnreachable());
        QCOMPARE(p.cycleSchedule(shanghai(2026, 5, 27, 1)).healthWord(), QStringLiteral("已超期"));
    }

    void currentCycle()
    {
        QList<int> eleven;
        for (int d = 1; d <= 11; ++d)
            eleven << d;
        // Eleven counted videos with a quota of 10 close one cycle and leave the eleventh to open
        // the next, so the current cycle holds one date and starts on 11 May.
        const ProjectCycleSchedule s
            = cycleProject(eleven, 10).cycleSchedule(shanghai(2026, 5, 12));
        QCOMPARE(s.currentCycleDates().size(), 1);
        QCOMPARE(s.currentCycleStart(), shanghai(2026, 5, 11, 20));
        QCOMPARE(s.currentCycleEnd(), shanghai(2026, 6, 9)); // 29 days after, as a start of day
        // Only four hours have passed since 20:00 on the 11th, but two calendar days are touched:
        // the start day counts as 1 and the 12th as 2.
        QCOMPARE(s.elapsedDays(), 2);
        // A moment before the first video gives 0, never a negative count.
        QCOMPARE(cycleProject({3}).cycleSchedule(shanghai(2026, 5, 1)).elapsedDays(), 0);
        QCOMPARE(cycleProject({3}).cycleSchedule(shanghai(2026, 5, 5, 1)).elapsedDays(), 3);

        // Gifts never count; an undated counted video opening the cycle gives no start.
        AccountProject gifts;
        gifts.quotaCount = 4;
        gifts.videos = {video("g", shanghai(2026, 5, 1), {}, true)};
        // Were the gift counted, day 20 would expect floor(20*4/30) = 2 videos against one and the
        // word would be 时间不足. The normal word shows that the project is treated as having no
        // videos.
        QCOMPARE(gifts.cycleSchedule(shanghai(2026, 5, 20)).healthWord(), QStringLiteral("正常"));
        AccountProject undated = cycleProject({1});
        // The undated video is added after the dated one, yet it still takes away the start.
        // Without a start no days can be counted, so nothing can be late.
        undated.videos << video("u", std::nullopt);
        const ProjectCycleSchedule u = undated.cycleSchedule(shanghai(2026, 5, 20));
        QVERIFY(!u.currentCycleStart());
        QCOMPARE(u.healthWord(), QStringLiteral("正常"));
    }

    // The cooperation status and the operation mode take precedence over the cycle's own health
    // word. Both projects with a video on 1 May would otherwise read 时间不足 on the 16th, as the
    // "short of time" row shows.
    void phasesAndLabels()
    {
        const FixedClock clock(shanghai(2026, 5, 16));
        AccountProject ended = cycleProject({1});
        ended.cooperationStatus = QStringLiteral("已终止");
        QCOMPARE(ended.cooperationPhase(), CooperationPhase::Ended);
        QCOMPARE(ended.cycleHealthLabel(clock), QStringLiteral("已终止"));
        QCOMPARE(ended.cycleHealthColor(clock), StatusPalette::systemGray());
        // Judged at its last counted video, so one day has passed.
        QCOMPARE(ended.cycleSchedule(clock.now()).elapsedDays(), 1);

        AccountProject self = cycleProject({1});
        self.operationMode = QStringLiteral("self");
        QCOMPARE(self.cycleHealthLabel(clock), QStringLiteral("进行中"));
        QCOMPARE(self.cycleHealthColor(clock), StatusPalette::statusGreen());
        // The label and its colour ignore the cycle in self mode, but the bar's colour does not
        // turn green with them.
        QCOMPARE(self.cycleBarColor(clock), StatusPalette::systemOrange());

        AccountProject waiting;
        waiting.cooperationStatus = QStringLiteral("待启动");
        QCOMPARE(waiting.cycleHealthLabel(clock), QStringLiteral("待开始"));
    }

    // Covers the texts and numbers shown for a project, starting from an empty one, where missing
    // values must give a readable zero or nothing at all.
    void figures()
    {
        AccountProject p;
        QCOMPARE(p.cycleProgressText(), QStringLiteral("0/0"));
        QVERIFY(!p.currentCycleIndex());
        p.quotaCount = 10;
        for (int i = 0; i < 21; ++i)
            p.videos << video(QString::number(i), shanghai(2026, 1, 1).addDays(i));
        // 21 videos with a quota of 10 are two full cycles and one video more, which puts the
        // project in cycle 3 at 1/10.
        QCOMPARE(p.cycleProgressText(), QStringLiteral("1/10"));
        QCOMPARE(p.currentCycleIndex(), 3);
        p.videos.removeLast();
        // Exactly 20 videos show 0/10 and not 10/10, while the index stays at 2 until the next
        // video is there. The health word differs here: it judges the filled cycle and calls it
        // complete.
        QCOMPARE(p.cycleProgressText(), QStringLiteral("0/10"));
        QCOMPARE(p.currentCycleIndex(), 2);

        AccountProject self;
        self.operationMode = QStringLiteral("self");
        self.publishedCount = 15;
        // Without a target there is no progress to show, so the result is empty and must be tested
        // before use.
        QVERIFY(!self.publicationTargetProgress());
        self.publicationTarget = 10;
        QCOMPARE(self.publicationTargetProgress()->text, QStringLiteral("15/10"));
        // The text keeps the true 15/10, but the ratio stops at 1.0 so that a bar drawn from it
        // cannot run past its end.
        QCOMPARE(self.publicationTargetProgress()->ratio, 1.0);

        QCOMPARE(AccountProject::yuanAmountText(1234567), QStringLiteral("¥1,234,567"));
        QCOMPARE(AccountProject::countWithUnit(std::nullopt, QStringLiteral("条")),
                 QStringLiteral("0条"));
        const QLocale simplified(QStringLiteral("zh-Hans"));
        QCOMPARE(AccountProject().todoAndMonthlySummary(simplified),
                 QStringLiteral("0 个待办 · 本月已发 0 条"));

        const FixedClock clock(shanghai(2026, 5, 16));
        AccountProject empty;
        QCOMPARE(empty.cycleRangeText(clock, simplified), QString());
        // With no dated video to start a cycle, the stored number of elapsed days is shown in
        // place of a date range.
        empty.cycleElapsedDays = 5;
        QCOMPARE(empty.cycleRangeText(clock, simplified), QStringLiteral("已过 5 天"));
        // The last day shown is the 30th, the start plus 29 days, so both ends belong to the
        // 30-day cycle.
        QCOMPARE(cycleProject({1}).cycleRangeText(clock, simplified),
                 QStringLiteral("05.01 — 05.30"));
        // 16:05 UTC is 00:05 on the next day in Shanghai, which moves the date in the caption as
        // well as the hour.
        empty.nextTaskAt = QDateTime(QDate(2026, 5, 16), QTime(16, 5), Qt::UTC);
        QCOMPARE(empty.nextTaskCaption(simplified), QStringLiteral("下一条 05-17 00:05"));
        // An ended project counts the days of its last cycle, none without a counted video.
        AccountProject ended;
        ended.cooperationStatus = QStringLiteral("已终止");
        ended.cycleElapsedDays = 5;
        QCOMPARE(ended.cycleRangeText(clock, simplified), QStringLiteral("已过 0 天"));

        // In English the nouns follow their counts.
        const QLocale english(QStringLiteral("en"));
        empty.cycleElapsedDays = 1;
        QCOMPARE(empty.cycleRangeText(clock, english), QStringLiteral("1 day elapsed"));
        empty.cycleElapsedDays = 5;
        QCOMPARE(empty.cycleRangeText(clock, english), QStringLiteral("5 days elapsed"));
        AccountProject todos;
        todos.openTaskCount = 1;
        todos.monthlyPublishedCount = 3;
        QCOMPARE(todos.todoAndMonthlySummary(english),
                 QStringLiteral("1 to-do · 3 published this month"));
        todos.openTaskCount = 2;
        QCOMPARE(todos.todoAndMonthlySummary(english),
                 QStringLiteral("2 to-dos · 3 published this month"));
        QCOMPARE(todos.todoAndMonthlySummary(simplified),
                 QStringLiteral("2 个待办 · 本月已发 3 条"));
    }

    // Length comes from one of several sources: the table's own number, the span of the
    // publications, or the signing date. The cases below show which one is used when.
    void cooperationLength()
    {
        const FixedClock clock(shanghai(2026, 5, 16, 12));
        AccountProject ended;
        ended.cooperationStatus = QStringLiteral("已结束");
        ended.durationRule = QStringLiteral("publication-span-v1");
        ended.cloudDurationEnded = false; // disagrees: measured by its publication span
        ended.elapsedDaysFromTable = 999;
        ended.videos
            = {video("a", shanghai(2026, 1, 31, 23)), video("b", shanghai(2026, 3, 30, 1))};
        // Calendar days are counted: 28 in February and 30 in March make 58, although the instants
        // lie only 57 full days and two hours apart. It is one month, since a second would need 31
        // March.
        QCOMPARE(ended.cooperationDays(clock), 58);
        QCOMPARE(ended.cooperationMonths(clock), 1);
        // Now the ended flag agrees with the project's status, so the table's number is taken as
        // it is, however far from the publication span.
        ended.cloudDurationEnded = true;
        QCOMPARE(ended.cooperationDays(clock), 999);

        // Read in the machine's zone: the 17th at noon in Shanghai is the 16th or 17th anywhere.
        const FixedClock later(shanghai(2026, 5, 17, 12));
        AccountProject running;
        QCOMPARE(running.cooperationDays(clock), 0);
        QCOMPARE(running.cooperationMonths(clock), 0);
        running.signedOn = QStringLiteral("2026.02.16");
        QCOMPARE(running.cooperationMonths(later), 3);
        // From 16 February to 16 May is 12 + 31 + 30 + 16 = 89 days, and a machine already on the
        // 17th gets 90. Both days are past three whole months, which is why the month count needs
        // no range.
        QVERIFY2(running.cooperationDays(later) >= 89 && running.cooperationDays(later) <= 90,
                 qPrintable(QString::number(running.cooperationDays(later))));

        AccountProject today = cycleProject({16});
        // The video goes out at 20:00 and the clock stands at noon the same day, so the instant is
        // still ahead; by date the span is 0 and not negative.
        QCOMPARE(today.publicationSpanDays(clock), 0);
        // From the 10th at 20:00 to the 16th at noon is less than six full days, but six dates
        // apart.
        QCOMPARE(cycleProject({10}).publicationSpanDays(clock), 6);
        QCOMPARE(AccountProject().publicationSpanDays(clock), 0);
    }

    // The two ways of joining projects treat missing values differently. Merging keeps the known
    // videos and count when the fresh project has none, and carries the fresh status into the
    // cooperation status.
    void merges()
    {
        AccountProject known;
        known.videos = {video("v", shanghai(2026, 5, 1))};
        known.publishedCount = 1;
        known.giftCount = 0;
        known.collected = 100;
        known.nextTaskAt = shanghai(2026, 5, 20);
        AccountProject fresh;
        fresh.status = QStringLiteral("合作中");
        const AccountProject merged = known.merging(fresh);
        QCOMPARE(merged.videos, known.videos);
        QCOMPARE(merged.publishedCount, 1);
        QCOMPARE(merged.cooperationStatus, QStringLiteral("合作中"));
        // Metrics overwrite the next task even with nothing, so a finished task disappears, and
        // take the fresh video list even when it is empty. A missing collected amount leaves the
        // known 100.
        const AccountProject metrics = known.applyingMetrics(fresh);
        QVERIFY(!metrics.nextTaskAt);
        QCOMPARE(metrics.collected, std::optional<qint64>(100));
        QVERIFY(metrics.videos.isEmpty());

        AccountProject withProducer;
        withProducer.producer = QStringLiteral("新");
        AccountProject blank;
        blank.producer = QStringLiteral(" ");
        // A producer name made of blanks counts as no name and must not replace a real one.
        QCOMPARE(withProducer.inheritingProducer(&blank).producer, QStringLiteral("新"));
    }

    void people()
    {
        AccountProject p;
        p.id = QStringLiteral("p1");
        p.name = QStringLiteral("甲");
        p.producer = QStringLiteral("老板");
        p.producerId = QStringLiteral("boss");
        p.memberAvatars = {ProjectPerson {QStringLiteral("小王"), {}, QStringLiteral("u1"), {}},
                           ProjectPerson {QStringLiteral("老板"), {}, QStringLiteral("u9"), {}}};
        QList<ProjectPerson> card = p.cardPeople();
        // Producer and second member share the name 老板, so they become one person despite their
        // different ids. The producer comes first and keeps the id boss.
        QCOMPARE(card.size(), 2);
        QCOMPARE(card.first().id, std::optional<QString>(QStringLiteral("boss")));
        QCOMPARE(card.at(1).name, QStringLiteral("小王"));
        // Hiding goes by id: the producer is no longer added, and since nothing is merged any
        // more, the member of the same name appears in his own right.
        p.hiddenStaffIds = {QStringLiteral("boss")};
        QCOMPARE(p.cardPeople().size(), 2); // member 老板 (u9) stays, no producer added

        // Once the list of employed ids has an entry, an id outside it counts as hidden. Someone
        // without an id cannot be looked up and stays visible; with the list empty, as above,
        // nobody is hidden by it.
        p.employedStaffIds = {QStringLiteral("u1")};
        QVERIFY(
            p.isPersonHidden(ProjectPerson {QStringLiteral("x"), {}, QStringLiteral("u5"), {}}));
        QVERIFY(!p.isPersonHidden(ProjectPerson {QStringLiteral("x"), {}, {}, {}}));

        TodayTask a;
        a.project() = QStringLiteral("甲");
        a.assigneeName() = QStringLiteral("小李");
        a.setAssigneeAvatarUrl(QStringLiteral("https://a"));
        TodayTask b = a;
        b.setAssigneeAvatarUrl({});
        AccountProject open;
        open.id = QStringLiteral("p1");
        open.name = QStringLiteral("甲");
        // The first list gives the number of to-dos, the second the people. The task without a
        // picture comes first in the second list, so the picture must be filled in from the later
        // task of the same name.
        const AccountProject withPeople = open.addingTaskAssignees({a, b}, {b, a});
        QCOMPARE(withPeople.memberAvatars.size(), 1);
        QCOMPARE(withPeople.memberAvatars.first().avatarUrl, a.assigneeAvatarUrl());
        QCOMPARE(withPeople.todoCount, 2);
    }

    // The project's people from its tasks' assignees: hidden staff left out before merging, and
    // entries that come to share an id merged at the end.
    void taskAssigneesBecomeMembers_data()
    {
        QTest::addColumn<QList<TodayTask>>("related");
        QTest::addColumn<QString>("members"); // "name/id/color"
        TodayTask parent = assigned(QString());
        parent.children() = {assigned("乙", "u5", {}, "丙"), assigned("丁", "u6", {}, " 甲 ")};
        // The first 甲 has no id and learns u1 from the third task by name. It then shares that id
        // with 乙, and the two are joined with the earlier entry's name kept.
        QTest::newRow("entries sharing a learnt id end as one")
            << QList<TodayTask> {assigned("甲"), assigned("乙", "u1"), assigned("甲", "u1", "#1")}
            << "甲/u1/#1";
        // Hidden are u2 by id, 戊 by name and u9 as not employed. The last 甲 merges by name into
        // the first, which keeps u1 and takes the colour #4. If hidden people were dropped only
        // after merging, the colour would be #2.
        QTest::newRow("hidden people never merge")
            << QList<TodayTask> {assigned(" 甲 ", "u1"), assigned("甲", "u2", "#2"),
                                 assigned("戊", {}, "#3"), assigned("己", "u9"),
                                 assigned("甲", "u3", "#4")}
            << "甲/u1/#4";
        // The parent has no assignee name of its own, but its children are looked at one by one: 乙
        // belongs to project 丙 and is skipped, while 丁 stays because the project name " 甲 " is
        // compared trimmed.
        QTest::newRow("blank names and other projects' work items skipped")
            << QList<TodayTask> {assigned(" "), assigned("庚", "u3", {}, "丙"), parent} << "丁/u6";
    }
    void taskAssigneesBecomeMembers()
    {
        QFETCH(QList<TodayTask>, related);
        QFETCH(QString, members);
        AccountProject project;
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("甲");
        project.hiddenStaffIds = {QStringLiteral("u2")};
        project.hiddenStaffNames = {QStringLiteral("戊")};
        project.employedStaffIds
            = {QStringLiteral("u1"), QStringLiteral("u3"), QStringLiteral("u6")};
        QStringList shown;
        for (const ProjectPerson &p : project.addingTaskAssignees({}, related).memberAvatars) {
            QString text = p.name;
            if (p.id)
                text += QLatin1Char('/') + *p.id;
            if (!p.avatarColor.isEmpty())
                text += QLatin1Char('/') + p.avatarColor;
            shown << text;
        }
        QCOMPARE(shown.join(QStringLiteral(", ")), members);
    }

    // The second order is not the first one reversed: a stays before b and w before x in both, and
    // only the undated pair moves from the end to the front.
    void videoOrders()
    {
        QList<PublishedVideo> videos
            = {video("b", shanghai(2026, 1, 1), 3), video("x", std::nullopt, 2),
               video("a", shanghai(2026, 1, 1)), video("w", std::nullopt, 1)};
        QList<PublishedVideo> newest = videos;
        ListOrderings::sortPublishedVideosInPlace(newest, PublishedVideo::isNewerThan);
        QStringList ids;
        for (const auto &v : newest)
            ids << v.id;
        QCOMPARE(ids, (QStringList {"a", "b", "w", "x"}));
        ListOrderings::sortPublishedVideosInPlace(videos, PublishedVideo::isPublishedBefore);
        ids.clear();
        for (const auto &v : videos)
            ids << v.id;
        QCOMPARE(ids, (QStringList {"w", "x", "a", "b"})); // seq absent counts as 0
    }

    void projectBoard()
    {
        auto named = [](const QString &name) {
            AccountProject p;
            p.name = name;
            return p;
        };
        // A higher rank comes first, and between equal ranks digits compare as numbers, so 账号2
        // stands before 账号10 though plain text order would swap them.
        QList<ListOrderings::RankedProject> list
            = {{named("乙"), 0}, {named("账号10"), 6}, {named("账号2"), 6}, {named("甲"), 3}};
        ListOrderings::sortProjectListInPlace(list);
        QStringList names;
        for (const auto &entry : list)
            names << entry.first.name;
        QCOMPARE(names, (QStringList {"账号2", "账号10", "甲", "乙"}));

        // Names that differ only in case or width come in one fixed order, whatever order the
        // store gave them in; identical names keep theirs.
        const QStringList variants {"ｍｉｍｉ", "Mimi", "mimi", "MIMI", "Mimi"};
        QStringList first;
        for (const bool reversed : {false, true}) {
            QList<ListOrderings::RankedProject> same;
            for (qsizetype i = 0; i < variants.size(); ++i) {
                AccountProject project = named(variants.at(reversed ? variants.size() - 1 - i : i));
                // The id records the position in variants, which tells the two equal "Mimi"
                // entries, 1 and 4, apart after sorting.
                project.id = QString::number(reversed ? variants.size() - 1 - i : i);
                same.append({project, 1});
            }
            ListOrderings::sortProjectListInPlace(same);
            QStringList shown;
            for (const auto &entry : same)
                shown << entry.first.name;
            // The forward pass sets the expected order and the reversed pass is held against it.
            if (first.isEmpty())
                first = shown;
            QCOMPARE(shown, first);
            // The two "Mimi" stand next to each other, in the order they came.
            const qsizetype at = shown.indexOf(QStringLiteral("Mimi"));
            QCOMPARE(shown.at(at + 1), QStringLiteral("Mimi"));
            QCOMPARE(same.at(at).first.id, reversed ? QStringLiteral("4") : QStringLiteral("1"));
        }
        QCOMPARE(ListOrderings::healthPriority(QStringLiteral("未设置核销量")), 1);
        QCOMPARE(ListOrderings::healthPriority(QStringLiteral("已完成")), 0);
    }

private:
    // Tells through TodayTask whether a text is taken for a record id: if so, the earlier project
    // name survives. The text must not be 名 itself, or the answer would be true either way.
    // Standing outside the private slots, it is not run as a test.
    static bool isServerRecordIdProbe(const QString &text)
    {
        // A project whose text is a record id gives way to the name kept before.
        TodayTask previous;
        previous.project() = QStringLiteral("名");
        KelvraTaskRecord record;
        record.id = QStringLiteral("t");
        record.project = text;
        const FixedClock clock(shanghai(2026, 1, 1));
        return TodayTask::fromRecord(record, &previous, clock).project() == QStringLiteral("名");
    }
};

// Runs on a QCoreApplication without a GUI. The moc file has to be included below because the
// class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_AccountProject)
#include "tst_AccountProject.moc"
