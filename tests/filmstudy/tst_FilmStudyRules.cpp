/*
 * Data-driven Qt Test cases check the film-study rules: grouping by day, date text, merging,
 * visibility and search, creator choices, the save body and its confirmation, and the filter and
 * form models built around them. A slot ending in `_data` fills a table, and the slot of the same
 * name without that ending runs once per row. Sample records come from filmStudy and instants
 * mostly from shanghaiMs, so expected days are Shanghai days, not those of the host. Results are
 * flattened to id lists or short strings before they are compared. The slots share no members and
 * do not depend on each other's order.
 */
#include "ArchiveDateSpan.h"
#include "DateTexts.h"
#include "FilmStudyEditor.h"
#include "FilmStudyFilters.h"
#include "FilmStudyFormModel.h"
#include "FilmStudyRequest.h"
#include "FilmStudyRules.h"
#include "FilmStudySamples.h"
#include "FixedClock.h"
#include "ShanghaiCalendar.h"

#include <QJsonObject>
#include <QLocale>
#include <QtTest>

namespace {

// Keeps the order of the records, so a comparison of the result checks order as well as
// membership.
QStringList idsOf(const QList<FilmStudyRecord> &records)
{
    QStringList ids;
    for (const FilmStudyRecord &record : records)
        ids << record.id;
    return ids;
}

// "title: id id; title: id" of the sections.
QString shapeOf(const QList<FilmStudyRules::Section> &sections)
{
    // One string covers titles, section order, grouping and row order together. No sections give
    // an empty string.
    QStringList parts;
    for (const FilmStudyRules::Section &section : sections)
        parts << section.title + QStringLiteral(": ") + idsOf(section.rows).join(u' ');
    return parts.join(QStringLiteral("; "));
}

// Takes Shanghai wall-clock time and returns the same instant in UTC. shanghai(2026, 5, 20, 0, 10)
// holds 16:10 UTC on 19 May, so code that reads the date off the value without converting it gets
// the wrong day. The default noon is 04:00 UTC and falls on the same date in both zones.
QDateTime shanghai(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime::fromMSecsSinceEpoch(shanghaiMs(year, month, day, hour, minute), Qt::UTC);
}

// Version and creator are the same for all these records, which leaves only id and time to decide
// an order.
FilmStudyRecord at(const QString &id, qint64 createdAt)
{
    return filmStudy(id, 1, QStringLiteral("m-lin"), QStringLiteral("林晓"), createdAt);
}

} // namespace

class tst_FilmStudyRules : public QObject
{
    Q_OBJECT

private slots:
    void scopeKey()
    {
        // The second key uses 2^64 - 1, the largest unsigned 64-bit number. A detour through a
        // signed integer or a double would change its digits.
        QCOMPARE(FilmStudyRules::scopeKey(7, true, true), QStringLiteral("7-true-true"));
        QCOMPARE(FilmStudyRules::scopeKey(18446744073709551615ULL, false, false),
                 QStringLiteral("18446744073709551615-false-false"));
    }

    void sections_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QList<FilmStudyRecord>>("rows");
        QTest::addColumn<QString>("shape");
        // The rows come in mixed order, so the sorting is tested too: t2 at 08:00 must precede t1
        // at 00:01. Between y at 23:59 and t1 lie only two minutes, yet they belong to different
        // sections, because the calendar day counts and not the hours elapsed.
        QTest::newRow("today, yesterday, day before, this year")
            << shanghai(2026, 5, 20, 9)
            << QList<FilmStudyRecord> {at("old", shanghaiMs(2026, 5, 17, 8)),
                                       at("t1", shanghaiMs(2026, 5, 20, 0, 1)),
                                       at("y", shanghaiMs(2026, 5, 19, 23, 59)),
                                       at("d2", shanghaiMs(2026, 5, 18, 12)),
                                       at("t2", shanghaiMs(2026, 5, 20, 8))}
            << QStringLiteral("今天: t2 t1; 昨天: y; 前天: d2; 05-17: old");
        // 00:10 in Shanghai is still the previous day in UTC and in Los Angeles.
        QTest::newRow("just after Shanghai midnight")
            << shanghai(2026, 5, 20, 0, 10)
            << QList<FilmStudyRecord> {at("a", shanghaiMs(2026, 5, 20, 0, 5)),
                                       at("b", shanghaiMs(2026, 5, 19, 23, 55))}
            << QStringLiteral("今天: a; 昨天: b");
        // 20 December is only 14 days before 3 January, but it lies in another year, so the title
        // must carry the year where a date of the current year shows month and day alone.
        QTest::newRow("last December seen in January")
            << shanghai(2027, 1, 3) << QList<FilmStudyRecord> {at("dec", shanghaiMs(2026, 12, 20))}
            << QStringLiteral("2026-12-20: dec");
        // Six months before 1 September is 1 March. 1 April is later and keeps its own day, while
        // 10 February and 5 January share the 2026 section, newest first. July 2025 gets a section
        // of its own although it is old for the same reason.
        QTest::newRow("older than six months, one section a year")
            << shanghai(2026, 9, 1)
            << QList<FilmStudyRecord> {at("mar", shanghaiMs(2026, 2, 10)),
                                       at("jan", shanghaiMs(2026, 1, 5)),
                                       at("y25", shanghaiMs(2025, 7, 1)),
                                       at("apr", shanghaiMs(2026, 4, 1))}
            << QStringLiteral("04-01: apr; 2026年: mar jan; 2025年: y25");
        // Two days ahead matches none of the relative titles. The record must neither vanish nor
        // count as today.
        QTest::newRow("a day after today is a date")
            << shanghai(2026, 5, 20)
            << QList<FilmStudyRecord> {at("future", shanghaiMs(2026, 5, 22))}
            << QStringLiteral("05-22: future");
        // Both records carry the same millisecond and arrive as b, a, so only the id can produce
        // a, b. This tie-break runs opposite to the one of mergeSaved, which puts the greater id
        // first.
        QTest::newRow("equal instants by id ascending")
            << shanghai(2026, 5, 20)
            << QList<FilmStudyRecord> {at("b", shanghaiMs(2026, 5, 20, 8)),
                                       at("a", shanghaiMs(2026, 5, 20, 8))}
            << QStringLiteral("今天: a b");
    }
    void sections()
    {
        QFETCH(QDateTime, now);
        QFETCH(QList<FilmStudyRecord>, rows);
        QFETCH(QString, shape);
        // The locale is passed in explicitly, so the result does not hang on the language settings
        // of the host.
        QCOMPARE(
            shapeOf(FilmStudyRules::sections(rows, now, QLocale(QLocale::Chinese, QLocale::China))),
            shape);
    }

    // The record line's date is the Shanghai day with year, abbreviated month and day, in the
    // order of the interface language, also where the UTC day is another.
    void recordDateText_data()
    {
        QTest::addColumn<qint64>("createdAt");
        // Qt Test stores a plain string literal as a QString, which is why literals can fill this
        // column without QStringLiteral. The column types must match the QFETCH types exactly, or
        // the fetch fails.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");

        // 15:00 in Shanghai is 07:00 UTC, the 5th in both zones, so the three language rows test
        // the form of the date and not the zone.
        const qint64 march5 = shanghaiMs(2025, 3, 5, 15);
        QTest::newRow("Chinese") << march5 << "zh_CN" << QStringLiteral("2025年3月5日");
        QTest::newRow("Traditional Chinese") << march5 << "zh_TW" << QStringLiteral("2025年3月5日");
        QTest::newRow("English") << march5 << "en" << QStringLiteral("Mar 5, 2025");
        // 16:30 UTC on the 4th is half past midnight of the 5th in Shanghai.
        QTest::newRow("just after Shanghai midnight")
            << shanghaiMs(2025, 3, 5, 0, 30) << "en" << QStringLiteral("Mar 5, 2025");
        // 07:59 in Shanghai is 23:59 UTC on 31 December 2025. A date taken in UTC would be wrong
        // in day, month and year at once.
        QTest::newRow("a new year in Shanghai alone")
            << shanghaiMs(2026, 1, 1, 7, 59) << "zh_CN" << QStringLiteral("2026年1月1日");
        QTest::newRow("two-digit month and day")
            << shanghaiMs(2025, 12, 24, 23, 59) << "en" << QStringLiteral("Dec 24, 2025");
    }
    void recordDateText()
    {
        QFETCH(qint64, createdAt);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(FilmStudyRules::recordDateText(createdAt, QLocale(locale)), text);
    }

    void mergeSavedOrdersNewestFirstThenIdDescending()
    {
        // The saved record has the id of a row already present, so it must replace that row and
        // not be added beside it. Its time moves a from 100 to 300, level with b, and the greater
        // id wins the tie: b, a, c.
        QList<FilmStudyRecord> rows {at("a", 100), at("b", 300), at("c", 200)};
        FilmStudyRecord saved = at("a", 300);
        saved.coreTheme = QStringLiteral("saved");
        FilmStudyRules::mergeSaved(rows, saved);
        QCOMPARE(idsOf(rows), (QStringList {"b", "a", "c"}));
        QCOMPARE(rows.at(1).coreTheme, QStringLiteral("saved"));
        QCOMPARE(FilmStudyRules::indexOfId("c", rows), 2);
        QVERIFY(!FilmStudyRules::indexOfId("z", rows));
    }

    void visibleRows_data()
    {
        QTest::addColumn<QString>("ownId");
        QTest::addColumn<bool>("isSuper");
        QTest::addColumn<QString>("creatorId");
        QTest::addColumn<QString>("query");
        QTest::addColumn<ArchiveDateSpan>("span");
        QTest::addColumn<QStringList>("ids");
        const ArchiveDateSpan all;
        // A member asks for the records of m-lin but still gets those of m-zhou, the own id:
        // without isSuper the creator filter has no say.
        QTest::newRow("member: own only") << "m-zhou" << false << "m-lin"
                                          << "" << all << QStringList {"z1", "z2"};
        // With neither an account id nor isSuper there is nobody whose records could be shown, so
        // the result is empty and not everything.
        QTest::newRow("no account: none") << "" << false << ""
                                          << "" << all << QStringList {};
        QTest::newRow("super: everyone") << "m-lin" << true << ""
                                         << "" << all << QStringList {"l1", "z1", "z2", "c1"};
        QTest::newRow("super: one creator") << "m-lin" << true << "m-zhou"
                                            << "" << all << QStringList {"z1", "z2"};
        // A query of blanks alone counts as no query. Taken literally, three spaces would match
        // none of the texts.
        QTest::newRow("spaces filter nothing")
            << "m-lin" << true << ""
            << "   " << all << QStringList {"l1", "z1", "z2", "c1"};
        // Finds l1 through its theme "Three-second HOOK", so a match may lie inside the text and
        // differ in case.
        QTest::newRow("case folded") << "m-lin" << true << ""
                                     << "hook" << all << QStringList {"l1"};
        // The unaccented query finds "Café" in the explanation of z2, which also shows that fields
        // other than the theme are searched.
        QTest::newRow("accents folded") << "m-lin" << true << ""
                                        << "cafe" << all << QStringList {"z2"};
        QTest::newRow("creator name") << "m-lin" << true << ""
                                      << "陈思雨" << all << QStringList {"c1"};
        QTest::newRow("ids are not searched") << "m-lin" << true << ""
                                              << "z1" << all << QStringList {};
        // One pickDay call makes a span of a single day, the second call for the other span below
        // sets its other end.
        ArchiveDateSpan oneDay;
        oneDay.pickDay(shanghai(2026, 3, 2));
        // Created at 23:30 UTC on 1 March: 2 March in Shanghai.
        QTest::newRow("one Shanghai day") << "m-lin" << true << ""
                                          << "" << oneDay << QStringList {"z2"};
        // The later day is picked first, yet the span runs from 3 to 10 March. c1 at 00:00 on the
        // 3rd and l1 at 23:00 on the 10th are inside, as both end days count in full. z1 at 00:30
        // on the 11th and z2 on the 2nd are outside.
        ArchiveDateSpan backwards;
        backwards.pickDay(shanghai(2026, 3, 10));
        backwards.pickDay(shanghai(2026, 3, 3));
        QTest::newRow("span picked backwards, bounds included")
            << "m-lin" << true << ""
            << "" << backwards << QStringList {"l1", "c1"};
    }
    void visibleRows()
    {
        QFETCH(QString, ownId);
        QFETCH(bool, isSuper);
        QFETCH(QString, creatorId);
        QFETCH(QString, query);
        QFETCH(ArchiveDateSpan, span);
        QFETCH(QStringList, ids);
        FilmStudyRecord l1 = filmStudy("l1", 1, "m-lin", "林晓", shanghaiMs(2026, 3, 10, 23));
        l1.coreTheme = QStringLiteral("Three-second HOOK");
        FilmStudyRecord z1 = filmStudy("z1", 1, "m-zhou", "周明", shanghaiMs(2026, 3, 11, 0, 30));
        // Built in UTC on purpose: 23:30 on 1 March is 07:30 on 2 March in Shanghai, so the
        // one-day row fails if days are cut in UTC.
        FilmStudyRecord z2
            = filmStudy("z2", 1, "m-zhou", "周明",
                        QDateTime(QDate(2026, 3, 1), QTime(23, 30), Qt::UTC).toMSecsSinceEpoch());
        z2.explanation = QStringLiteral("Café 探店");
        FilmStudyRecord c1 = filmStudy("c1", 1, "m-chen", "陈思雨", shanghaiMs(2026, 3, 3, 0));
        // Texts that do not repeat the ids.
        for (FilmStudyRecord *record : {&l1, &z1, &z2, &c1}) {
            // The sample texts contain the record id, as in "主题 a 1" for record a, so without this
            // loop the query "z1" would hit a theme. The two texts that the queries look for, the
            // theme of l1 and the explanation of z2, are left as they are.
            record->videoUrl = QStringLiteral("https://v.douyin.com/x/");
            if (record != &l1)
                record->coreTheme = QStringLiteral("主题");
            if (record != &z2)
                record->explanation = QStringLiteral("阐述");
        }
        // By time the records would run z1, l1, c1, z2. The expected lists follow the order given
        // here instead, so the filter must keep the order of its input and not sort.
        QCOMPARE(idsOf(FilmStudyRules::visibleRows({l1, z1, z2, c1}, ownId, isSuper, creatorId,
                                                   query, span)),
                 ids);
    }

    // The page's folded texts made once per row find exactly what the shared filter finds.
    void foldedTextsMatchTheSharedFilter_data()
    {
        // The queries cover case, accents, full-width letters, ligatures, the sharp s, blanks and
        // Chinese text. Only the equality of the two search paths is checked for them. Which rows
        // a query should find is stated in visibleRows_data.
        QTest::addColumn<QString>("query");
        for (const char *query : {"hook", "HOOK", "cafe", "CAFÉ", "ｈｏｏｋ", "探店", "周明",
                                  "eclair", "douyin", "  ", "ß", "ss", "ﬁ", "é", "z1"})
            QTest::newRow(query) << QString::fromUtf8(query);
    }
    void foldedTextsMatchTheSharedFilter()
    {
        QFETCH(QString, query);
        QList<FilmStudyRecord> rows;
        const QStringList themes {"Three-second HOOK", "Café 探店",   "Straße", "ﬁlm",
                                  "ｈｏｏｋ 全角",     "e\u0301clair"};
        // Odd rows belong to m-zhou and even rows to m-lin, so the pass without isSuper compares
        // the two paths on r0, r2 and r4 alone.
        for (qsizetype index = 0; index < themes.size(); ++index) {
            FilmStudyRecord record
                = filmStudy(QStringLiteral("r%1").arg(index), 1, index % 2 ? "m-zhou" : "m-lin",
                            index % 2 ? "周明" : "林晓");
            record.coreTheme = themes.at(index);
            rows << record;
        }
        QHash<QString, FilmStudyRules::SearchTexts> folded;
        for (const FilmStudyRecord &record : rows)
            folded.insert(record.id, FilmStudyRules::searchTextsOf(record));
        // The lookup hands out a pointer into the hash, which is valid because the hash outlives
        // the lookup and is not changed after it is filled. Each row must have its entry by then,
        // since dereferencing the end iterator of a missing id is undefined.
        const FilmStudyRules::SearchTextsLookup lookup
            = [&folded](const FilmStudyRecord &record) { return &*folded.constFind(record.id); };
        for (const bool isSuper : {true, false}) {
            QCOMPARE(
                idsOf(FilmStudyRules::visibleRows(rows, "m-lin", isSuper, "", query, {}, lookup)),
                idsOf(FilmStudyRules::visibleRows(rows, "m-lin", isSuper, "", query, {})));
        }
    }

    void creatorChoices()
    {
        // The first record of a creator names them; equal names go by id; the order is by
        // code point, so a name above U+FFFF sorts after one at U+FF21.
        const QList<FilmStudyRecord> rows {
            filmStudy("1", 1, "m-b", "周明"),
            filmStudy("2", 1, "m-a", "周明"),
            filmStudy("3", 1, "m-b", "周明 (old)"),
            filmStudy("4", 1, "m-x", QStringLiteral("\U00020000")),
            filmStudy("5", 1, "m-y", QStringLiteral("\uFF21")),
            filmStudy("6", 1, "m-z", "Zoe"),
        };
        QStringList shown;
        for (const FilmStudyRecord &choice : FilmStudyRules::creatorChoices(rows))
            shown << choice.creatorId + u'=' + choice.creatorName;
        // Six records give five choices: m-b occurs twice and keeps the name of its first record.
        // U+20000 is stored in UTF-16 as a surrogate pair that starts with D840, below FF21, so a
        // comparison of code units would wrongly put m-x before m-y.
        QCOMPARE(shown,
                 (QStringList {"m-z=Zoe", "m-a=周明", "m-b=周明", "m-y=\uFF21",
                               QStringLiteral("m-x=\U00020000")}));
    }

    void dateFilterOpensOnTheSpansFirstMonth()
    {
        FixedClock clock(shanghai(2026, 7, 20));
        FilmStudyFilters filters(clock);
        // The month is held as an instant, and midnight of 1 July in Shanghai is 16:00 UTC on 30
        // June. It has to be converted before its date can be compared.
        const auto month = [&] { return ShanghaiCalendar::localDate(filters.dateMonth()); };
        QCOMPARE(month(), QDate(2026, 7, 1));
        ArchiveDateSpan span;
        // The days are picked backwards, so the month must come from the start of the ordered span
        // and not from the first click.
        span.pickDay(shanghai(2026, 5, 12));
        span.pickDay(shanghai(2026, 5, 5));
        filters.setDateSpan(span);
        // Moves the shown month away from that of the span, so that opening the filter has
        // something to correct.
        filters.setDateMonth(
            DateTexts::startOfMonth(shanghai(2026, 2, 3), ShanghaiCalendar::timeZone()));
        filters.openDateFilter();
        QCOMPARE(month(), QDate(2026, 5, 1));
        // Without a span the filter opens on the month of the clock, July, and does not stay on
        // May.
        filters.setDateSpan({});
        filters.openDateFilter();
        QCOMPARE(month(), QDate(2026, 7, 1));
        // Clearing every filter keeps the month.
        filters.setQuery(QStringLiteral("x"));
        filters.setDateMonth(
            DateTexts::startOfMonth(shanghai(2026, 2, 3), ShanghaiCalendar::timeZone()));
        filters.clearAll();
        QVERIFY(filters.query().isEmpty());
        QCOMPARE(month(), QDate(2026, 2, 1));
    }

    void saveBody()
    {
        FilmStudyEditor fresh;
        // The blanks around the theme must reach the request body as typed. Trimming is expected
        // of the returned record instead, as confirmation shows.
        fresh.setCoreTheme(QStringLiteral("  主题  "));
        const QJsonObject created = FilmStudyRules::saveBody(fresh).toJson();
        QCOMPARE(created.value("requestId").toString(), fresh.id());
        QCOMPARE(created.value("coreTheme").toString(), QStringLiteral("  主题  "));
        QCOMPARE(created.value("videoUrl").toString(), QString());
        // A new record has no version to refer to, so the key is left out altogether and not sent
        // as zero.
        QVERIFY(!created.contains("version"));

        // The version in the body is that of the record the editor was opened on, here 7.
        FilmStudyEditor edit(filmStudy("a", 7));
        const QJsonObject edited = FilmStudyRules::saveBody(edit).toJson();
        QCOMPARE(edited.value("version").toInteger(), 7);
        QCOMPARE(FilmStudyRules::saveBody(edit).requestId, edit.id());
    }

    void confirmation_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("confirmed");
        // An empty change leaves the good answer as it is: version 3 was sent and 4 comes back.
        // Versions 3 and 4 both confirm, 2 does not.
        QTest::newRow("as expected") << "" << true;
        QTest::newRow("same version") << "sameVersion" << true;
        QTest::newRow("lower version") << "lowerVersion" << false;
        QTest::newRow("other createdAt") << "createdAt" << false;
        QTest::newRow("other id") << "id" << false;
        QTest::newRow("other creator") << "creator" << false;
        // Here the returned theme equals the sent one character for character and is still
        // refused, because the answer must hold the trimmed text.
        QTest::newRow("untrimmed theme kept") << "untrimmed" << false;
        // A new editor has no record, so there is no earlier id, creator, time or version that the
        // answer could contradict.
        QTest::newRow("new record") << "new" << true;
    }
    void confirmation()
    {
        QFETCH(QString, change);
        QFETCH(bool, confirmed);
        const FilmStudyRecord original = filmStudy("a", 3);
        FilmStudyEditor editor(change == "new" ? std::nullopt : std::optional(original));
        editor.setCoreTheme(QStringLiteral(" 新主题\n"));
        // The editor for a new record starts with empty texts. Copying link and explanation leaves
        // the theme as the one text that differs between what is sent and what returns.
        editor.setVideoUrl(original.videoUrl);
        editor.setExplanation(original.explanation);
        const FilmStudyRequest sent = FilmStudyRules::saveBody(editor);
        // Starts from an answer that confirms the save. Each branch then changes one property, so
        // a refusal can have only that cause.
        FilmStudyRecord returned = original;
        returned.coreTheme = QStringLiteral("新主题");
        returned.version = 4;
        if (change == "sameVersion")
            returned.version = 3;
        else if (change == "lowerVersion")
            returned.version = 2;
        else if (change == "createdAt")
            returned.createdAt += 1;
        else if (change == "id")
            returned.id = QStringLiteral("b");
        else if (change == "creator")
            returned.creatorId = QStringLiteral("m-zhou");
        else if (change == "untrimmed")
            returned.coreTheme = QStringLiteral(" 新主题\n");
        QCOMPARE(FilmStudyRules::confirmsSave(returned, sent, editor.record()), confirmed);
    }

    void linkFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("linkHint");
        // The example.com link comes first, yet the other one is kept, so the choice does not
        // simply go by position. The words around the link are dropped.
        QTest::newRow("share text with two links")
            << "看看 https://example.com/a 这个 https://v.douyin.com/iRk3Tea1/ 复制打开"
            << "https://v.douyin.com/iRk3Tea1/"
            << "";
        QTest::newRow("plain web link") << "see www.bilibili.com/video/BV1 ok"
                                        << "http://www.bilibili.com/video/BV1"
                                        << "";
        // With nothing to extract, the typed text stays untouched and only the hint appears, so no
        // input is lost.
        QTest::newRow("no link") << "没有链接的文字"
                                 << "没有链接的文字"
                                 << "未识别到视频链接，请检查输入内容";
    }
    void linkFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, linkHint);
        FilmStudyFormModel form(nullptr, FilmStudyEditor::make(), false, {}, {}, {});
        // The text goes in raw and is reduced by the separate filterVideoLink call, whose outcome
        // is read from both the editor and the hint.
        form.setVideoUrl(typed);
        form.filterVideoLink();
        QCOMPARE(form.editor().videoUrl(), kept);
        QCOMPARE(form.linkHint(), linkHint);
        // The next keystroke clears the hint.
        form.setVideoUrl(kept + u'x');
        QVERIFY(form.linkHint().isEmpty());
    }

    void openVideoOnlyForCleanWebLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("offered");
        QTest::newRow("https") << "https://v.douyin.com/a/" << true;
        // Blanks around the link are ignored, while the blank inside the next one rules it out: it
        // is not cut off or escaped.
        QTest::newRow("surrounding spaces") << "  https://v.douyin.com/a/  " << true;
        QTest::newRow("space inside") << "https://v.douyin.com/a b" << false;
        QTest::newRow("credentials") << "https://user:pw@v.douyin.com/a" << false;
        QTest::newRow("other scheme") << "ftp://v.douyin.com/a" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
    }
    void openVideoOnlyForCleanWebLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, offered);
        FilmStudyFormModel form(nullptr, FilmStudyEditor::make(), true, {}, {}, {});
        form.setVideoUrl(link);
        // Only the presence of a value is compared, not the address it holds.
        QCOMPARE(form.openableVideo().has_value(), offered);
    }
};

// No slot needs a widget, so a run without a GUI application is enough. As the Q_OBJECT class is
// defined in a .cpp file, the moc output has to be included after it.
QTEST_GUILESS_MAIN(tst_FilmStudyRules)
#include "tst_FilmStudyRules.moc"
