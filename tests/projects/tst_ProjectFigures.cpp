/*
 * Checks the numbers and texts that stand for one project on its card and in its detail: cycles,
 * tiles, video rows, cover thumbnails and collections. Two builders supply the data, counted for
 * contract projects and selfOperated for the other kind, and tests change single fields from
 * there. Tiles are addressed by their position in the lists from figureRow, infoTiles and
 * collectionTiles, so moving a tile means changing the indexes here. The clock is fixed at 16 May
 * 2026, and the expected texts are Chinese except where countsReadInTheLanguage switches the
 * interface language.
 */
#include "AppLanguage.h"
#include "FixedClock.h"
#include "InterfaceLanguage.h"
#include "PrivateSettings.h"
#include "ProjectCardFigures.h"
#include "ProjectDetailFigures.h"
#include "ProjectSamples.h"
#include "StatusPalette.h"

#include <QPainter>
#include <QtTest>

using namespace ProjectDetailFigures;

namespace {

// The videos from counted fall on 1 to 14 May, so under this clock they are in the current month
// and already past.
const QDateTime may16 = shanghai(2026, 5, 16, 10);

// A contract project with `counted` videos in May, spread over the first days.
AccountProject counted(qint64 quota, int counted)
{
    // The name, level and producer set here reappear word for word in the accessible name that
    // cardFigures expects.
    AccountProject p = sampleProject("p", "茶隐", "合作中", quota);
    p.level = QStringLiteral("S");
    p.producer = QStringLiteral("周岚");
    for (int i = 0; i < counted; ++i) {
        PublishedVideo v;
        v.id = QString::number(i);
        // The remainder keeps the day between 1 and 14 however many videos are asked for: i = 13
        // gives the 14th and i = 14 starts again on the 1st.
        v.publishedOn = shanghai(2026, 5, 1 + i % 14, 10);
        p.videos << v;
    }
    return p;
}

// An empty target means that none was set, which is different from a target of 0. The quota of 10
// differs from the targets used below, so a figure taken from the wrong field shows up. The counts
// are set directly and no videos are added.
AccountProject selfOperated(std::optional<qint64> target)
{
    AccountProject p = sampleProject("s", "自营", "合作中", 10);
    p.operationMode = QStringLiteral("self");
    p.publicationTarget = target;
    p.publishedCount = 5;
    p.openTaskCount = 2;
    p.monthlyPublishedCount = 3;
    return p;
}

QStringList valuesOf(const QList<Tile> &tiles)
{
    QStringList values;
    for (const Tile &tile : tiles)
        values << tile.value;
    return values;
}

} // namespace

// Qt Test runs initTestCase once before the first test and cleanupTestCase once after the last, so
// the settings set up there serve the whole class and are not renewed between tests.
class tst_ProjectFigures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { usePrivateSettings("tst_ProjectFigures"); }
    void cleanupTestCase() { dropPrivateSettings(); }

    // The detail's counted figures take the count's plural form in English.
    void countsReadInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("videos");
        // The unit beside the figure of the videos in the detail's top row.
        QTest::addColumn<QString>("unit");
        // The unit is the word of the videos text without its number. Chinese keeps one form for
        // any count, while English changes from "item" to "items", so English needs a row for 1
        // and a row for 2.
        QTest::newRow("zh one") << "zh-Hans" << 1 << "1 天"
                                << "1 条"
                                << "条";
        QTest::newRow("en one") << "en" << 1 << "1 day"
                                << "1 item"
                                << "item";
        QTest::newRow("en two") << "en" << 2 << "2 days"
                                << "2 items"
                                << "items";
        QTest::newRow("zh-Hant two") << "zh-Hant" << 2 << "2 天"
                                     << "2 條"
                                     << "條";
    }
    void countsReadInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(QString, days);
        QFETCH(QString, videos);
        QFETCH(QString, unit);
        // The result is held in a named variable so that it lives until the function ends, after
        // the last comparison. The dereference requires each row's language to be one that
        // appLanguageFromRawValue knows.
        const auto restore = useInterfaceLanguage(*appLanguageFromRawValue(language));
        AccountProject project = counted(4, count);
        // The same number serves as days since the last video, as count of videos and, below, as
        // target, so one row checks the plural in three places.
        project.daysSinceLastPublish = count;
        QCOMPARE(lastPublicationValue(project), days);
        QCOMPARE(videoCountText(project), videos);
        const FixedClock clock(may16);
        const QList<Tile> figures = figureRow(project, clock);
        QCOMPARE(figures.at(0).value, QString::number(count));
        QCOMPARE(figures.at(0).unit, unit);
        // A self-operated project's target reads as the videos' count does.
        QCOMPARE(targetValue(selfOperated(count)), videos);
    }

    // Finished cycles are the whole quotas contained in the count, and the bar shows the
    // remainder: 23 videos at quota 10 make 2 cycles and 3/10. With exactly 20 the bar reads 0/10,
    // not 10/10, because the next cycle has begun.
    void cardFigures_data()
    {
        QTest::addColumn<qint64>("quota");
        QTest::addColumn<int>("videos");
        QTest::addColumn<qint64>("completed");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<QString>("barText");
        QTest::addColumn<double>("fraction");
        // The numbers are wrapped in qint64 because Qt Test checks each value against its column's
        // type, and a plain literal would be an int.
        QTest::newRow("quota 10, 23 videos")
            << qint64(10) << 23 << qint64(2) << qint64(3) << "3/10" << 0.3;
        QTest::newRow("exact multiple")
            << qint64(10) << 20 << qint64(2) << qint64(0) << "0/10" << 0.0;
        QTest::newRow("no quota") << qint64(0) << 5 << qint64(0) << qint64(0) << QString() << 0.0;
    }
    void cardFigures()
    {
        QFETCH(qint64, quota);
        QFETCH(int, videos);
        QFETCH(qint64, completed);
        QFETCH(qint64, current);
        QFETCH(QString, barText);
        QFETCH(double, fraction);
        const FixedClock clock(may16);
        const ProjectCardFigures f = ProjectCardFigures::of(counted(quota, videos), clock);
        QCOMPARE(f.completedCycles, completed);
        QCOMPARE(f.currentCycleCount, current);
        // An empty barText in the row stands for "no bar at all". That is the case with quota 0,
        // where there is nothing to measure against.
        QCOMPARE(f.progress.has_value(), !barText.isEmpty());
        if (f.progress) {
            QCOMPARE(f.progress->text, barText);
            // An absolute tolerance also suits the row that expects 0.0, where a relative
            // comparison leaves no room for a rounding error.
            QVERIFY(qAbs(f.progress->fraction - fraction) < 1e-9);
        }
        QCOMPARE(f.bottomCaption, QStringLiteral("已完成 %1 个周期").arg(completed));
        // The spoken text names the current count and the quota even when the card has no bar, so
        // with quota 0 it ends in 当前0条，共0条. Unlike the caption it has no spaces around the
        // numbers.
        QCOMPARE(
            f.accessibleName,
            QStringLiteral("打开茶隐，S，合作中，项目负责人周岚，已完成%1个周期，当前%2条，共%3条")
                .arg(completed)
                .arg(current)
                .arg(quota));
    }

    // For a self-operated project the target takes the place of the quota: 5 published of 20 gives
    // "5/20" although the quota is 10. The level reads "自运营" and there is no caption about cycles.
    void selfOperatedCards()
    {
        const FixedClock clock(may16);
        const ProjectCardFigures withTarget = ProjectCardFigures::of(selfOperated(20), clock);
        QCOMPARE(withTarget.level, QStringLiteral("自运营"));
        QVERIFY(withTarget.progress);
        QCOMPARE(withTarget.progress->text, QStringLiteral("5/20"));
        QCOMPARE(withTarget.progress->color, StatusPalette::statusGreen());
        QVERIFY(withTarget.bottomCaption.isEmpty());
        QVERIFY(withTarget.accessibleName.startsWith(QStringLiteral("打开自营，自运营，")));

        AccountProject plain = selfOperated(std::nullopt);
        // With the quota gone as well as the target there is no bar; the card falls back to the
        // summary of open tasks and the month's videos, and the caption announces the next task.
        plain.quotaCount = 0;
        plain.nextTaskAt = shanghai(2026, 5, 18, 9, 30);
        const ProjectCardFigures noTarget = ProjectCardFigures::of(plain, clock);
        QVERIFY(!noTarget.progress);
        QCOMPARE(noTarget.summary, plain.todoAndMonthlySummary());
        QCOMPARE(noTarget.bottomCaption, QStringLiteral("下一条 05-18 09:30"));

        AccountProject bare = sampleProject("b", "无名", "合作中", 0);
        const ProjectCardFigures empty = ProjectCardFigures::of(bare, clock);
        QVERIFY(empty.level.isEmpty() && empty.billingType.isEmpty() && empty.producer.isEmpty());
        QVERIFY(!empty.progress && empty.summary.isEmpty());
        // The caption about cycles remains on a card that has nothing else to tell, and reads 0.
        QCOMPARE(empty.bottomCaption, QStringLiteral("已完成 0 个周期"));
    }

    // 25 videos at quota 10 give 2 finished cycles, so the third is running and holds 5 of 10.
    // Without a quota the cycle is 0, not 1, and the progress reads 0/0 although 3 videos exist.
    void summaryAndInfo_data()
    {
        QTest::addColumn<qint64>("quota");
        QTest::addColumn<int>("videos");
        QTest::addColumn<QStringList>("figures");
        QTest::addColumn<QString>("cycle");
        QTest::addColumn<QString>("progress");
        QTest::newRow("quota 0") << qint64(0) << 3 << QStringList {"3", "0"} << "0"
                                 << "0/0";
        QTest::newRow("quota 10, 25 videos") << qint64(10) << 25 << QStringList {"25", "2"} << "3"
                                             << "5/10";
    }
    void summaryAndInfo()
    {
        QFETCH(qint64, quota);
        QFETCH(int, videos);
        QFETCH(QStringList, figures);
        QFETCH(QString, cycle);
        QFETCH(QString, progress);
        const FixedClock clock(may16);
        const AccountProject project = counted(quota, videos);
        // Only the first two figures are compared, the videos and the finished cycles; the third
        // belongs to the length of the cooperation.
        QCOMPARE(valuesOf(figureRow(project, clock)).mid(0, 2), figures);
        // The predicate answers for each permission field whether it may be shown. Here it allows
        // them all, so no value is masked.
        const QList<Tile> info = infoTiles(
            project, [](PermissionField) { return true; }, clock);
        QCOMPARE(info.size(), 10);
        QCOMPARE(info.at(0).value, cycle);
        QCOMPARE(info.at(1).value, progress);
    }

    void cooperationLengthAndMasks()
    {
        const FixedClock clock(may16);
        AccountProject project = counted(4, 1);
        // "今天" is a relative word that the clock resolves, which is why tile 6 reads 16 May 2026
        // below. A word that cannot be resolved, such as "下周", is returned as it stands.
        project.signedOn = QStringLiteral("今天");
        project.billingType = QStringLiteral("按月");
        project.cycleAmount = 1234567;
        project.cooperationStartAt = shanghai(2026, 4, 26, 10);
        const qint64 days = project.cooperationDays(clock);
        const QList<Tile> open = infoTiles(
            project, [](PermissionField) { return true; }, clock);
        QCOMPARE(open.at(9).value, QStringLiteral("¥1,234,567"));
        QCOMPARE(open.at(6).value, QStringLiteral("2026年5月16日"));
        // Less than a full month still counts as "1月" in the info tile, while the figure row gives
        // such a short time in days. Both checks apply only when the project's own figures put it
        // in that range.
        if (days > 0 && project.cooperationMonths(clock) < 1) {
            QCOMPARE(open.at(7).value, QStringLiteral("1月"));
            QCOMPARE(figureRow(project, clock).at(2).unit, QStringLiteral("天"));
        }
        const QList<Tile> masked = infoTiles(
            project, [](PermissionField) { return false; }, clock);
        // Without permission these tiles read "无" in place of their value, among them the signing
        // date at 6 and the cycle amount at 9.
        for (int index : {4, 5, 6, 9})
            QCOMPARE(masked.at(index).value, QStringLiteral("无"));
        QCOMPARE(signedOnText(QStringLiteral("下周"), clock), QStringLiteral("下周"));

        AccountProject fresh = counted(4, 0);
        fresh.signedOn.clear();
        fresh.cooperationStartAt.reset();
        // No days at all give "0月"; the rounding up to one month starts only once there is a day
        // to count.
        if (fresh.cooperationDays(clock) == 0)
            QCOMPARE(infoTiles(fresh, {}, clock).at(7).value, QStringLiteral("0月"));
    }

    // A missing number and zero read differently. No known last publication is "无" and no target
    // gives no value, whereas 0 is a real figure and becomes "0 天" or "0 条".
    void selfOperatedSummary()
    {
        AccountProject none = selfOperated(std::nullopt);
        QCOMPARE(lastPublicationValue(none), QStringLiteral("无"));
        QVERIFY(!targetValue(none));
        none.daysSinceLastPublish = 0;
        QCOMPARE(lastPublicationValue(none), QStringLiteral("0 天"));
        QCOMPARE(targetValue(selfOperated(0)), QStringLiteral("0 条"));
        const FixedClock clock(may16);
        // The second figure is the month's videos here, where a contract project shows its
        // finished cycles.
        QCOMPARE(figureRow(selfOperated(20), clock).at(1).title, QStringLiteral("本月已发"));
    }

    // Dates are rewritten without leading zeros in month and day, while the time keeps them:
    // "05.03 09:05" becomes "5月3日 09:05". A year is shown, in two digits, when it is not the
    // clock's. Text that cannot be read as a date passes through unchanged, and the separator
    // appears only when there is a number to set apart.
    void videoRows_data()
    {
        QTest::addColumn<std::optional<qint64>>("seq");
        QTest::addColumn<QString>("publishedAt");
        QTest::addColumn<QString>("meta");
        QTest::newRow("other year") << std::optional<qint64>(3) << "2024.03.05 14:30"
                                    << QStringLiteral("第3条  ·  24年3月5日 14:30");
        QTest::newRow("unreadable")
            << std::optional<qint64>() << "昨天下午" << QStringLiteral("昨天下午");
        QTest::newRow("nothing") << std::optional<qint64>() << QString() << QString();
        QTest::newRow("this year") << std::optional<qint64>(1) << "05.03 09:05"
                                   << QStringLiteral("第1条  ·  5月3日 09:05");
    }
    void videoRows()
    {
        QFETCH(std::optional<qint64>, seq);
        QFETCH(QString, publishedAt);
        QFETCH(QString, meta);
        const FixedClock clock(may16);
        PublishedVideo video;
        video.seq = seq;
        video.publishedAt = publishedAt;
        QCOMPARE(videoMetaLine(video, clock), meta);
    }

    void videoStatusGiftAndLabel()
    {
        PublishedVideo video;
        video.status = QStringLiteral("删除");
        QCOMPARE(videoStatusWord(video), QStringLiteral("删除"));
        // A video without a status counts as published; any text that is there is shown as it is.
        video.status.clear();
        QCOMPARE(videoStatusWord(video), QStringLiteral("已发布"));
        video.publishedAt = QStringLiteral("05.03 09:05");
        // The video has no title, so the label starts with the comma that would follow it.
        QCOMPARE(videoAccessibleLabel(video), QStringLiteral("，已发布，05.03 09:05"));
        QCOMPARE(coverLetter(QString()), QStringLiteral("无"));
        // The emoji and its skin tone are two code points, four QChars in all, that form one
        // visible character. Taking only the first QChar would leave half a surrogate pair.
        QCOMPARE(coverLetter(QStringLiteral("👍🏽好")), QStringLiteral("👍🏽"));

        const AccountProject contract = counted(4, 0);
        // Either of the two flags is enough to allow the mark. A self-operated project, or a
        // self-operated video in a contract project, rules it out even with both set.
        QVERIFY(canMarkGift(contract, video, true, false));
        QVERIFY(canMarkGift(contract, video, false, true));
        QVERIFY(!canMarkGift(contract, video, false, false));
        QVERIFY(!canMarkGift(selfOperated(20), video, true, true));
        video.selfOperated = true;
        QVERIFY(!canMarkGift(contract, video, true, true));

        QCOMPARE(videoListHeight(0), 0);
        // One row is 56 high and each further one adds 68, so three make 56 + 2 × 68 = 192. Seven
        // stop at 328, the height of five rows.
        QCOMPARE(videoListHeight(1), 56);
        QCOMPARE(videoListHeight(3), 192);
        QCOMPARE(videoListHeight(7), 328);
    }

    // The side is 56 times the scale, giving 112 at 2.0. A scale below 1 does not shrink the
    // picture: 0.5 still yields 56.
    void thumbnails_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("side");
        QTest::newRow("retina") << 2.0 << 112;
        QTest::newRow("half") << 0.5 << 56;
    }
    void thumbnails()
    {
        QFETCH(double, scale);
        QFETCH(int, side);
        // Left half red, right half blue: aspect-fill keeps the middle, cut at both sides.
        QImage source(200, 100, QImage::Format_ARGB32);
        QPainter p(&source);
        p.fillRect(0, 0, 100, 100, Qt::red);
        p.fillRect(100, 0, 100, 100, Qt::blue);
        // The painter has to finish before the image is read, since it holds the image as its
        // paint device until then.
        p.end();
        const QImage thumb = renderRoundedThumbnail(source, scale);
        QCOMPARE(thumb.width(), side);
        QCOMPARE(thumb.height(), side);
        // The corner lies outside the rounded shape and must be fully transparent. The next two
        // points lie a quarter of the side from the left and right edges, well away from the
        // colour border in the middle. At scale 2.0 the source becomes 224 × 112 and loses 56 on
        // each side, which puts that border at 56.
        QCOMPARE(thumb.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(thumb.pixelColor(side / 4, side / 2).red(), 255);
        QCOMPARE(thumb.pixelColor(side * 3 / 4, side / 2).blue(), 255);
        QVERIFY(renderRoundedThumbnail(QImage(), scale).isNull());

        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        source.save(&buffer, "PNG");
        // The space at the front is deliberate: an address with blanks around it must still load.
        // A web address gives a null image, as does a data address without the comma that
        // introduces its content.
        const QString address = QStringLiteral(" data:image/png;base64,") + png.toBase64();
        QVERIFY(!coverThumbnail(address, scale).isNull());
        QVERIFY(coverThumbnail(QStringLiteral("https://example.com/a.png"), scale).isNull());
        QVERIFY(coverThumbnail(QStringLiteral("data:image/png;base64"), scale).isNull());
    }

    // The first tile is the amount received, which reads "¥0" when nothing came in, and the second
    // is the amount due, grouped in thousands. Without permission both read "无", so a masked
    // amount cannot be mistaken for zero.
    void collections()
    {
        AccountProject project = counted(4, 0);
        project.receivable = 1234567;
        const QList<Tile> open = collectionTiles(project, [](PermissionField) { return true; });
        QCOMPARE(valuesOf(open), (QStringList {"¥0", "¥1,234,567"}));
        const QList<Tile> masked = collectionTiles(project, [](PermissionField) { return false; });
        QCOMPARE(valuesOf(masked), (QStringList {"无", "无"}));
        // An empty first part leaves its comma in place, as in the label of a video without a
        // title.
        QCOMPARE(receiptAccessibleLabel(QString(), 5), QStringLiteral("，已收，¥5"));
    }
};

QTEST_MAIN(tst_ProjectFigures)
#include "tst_ProjectFigures.moc"
