/*
 * Checks, from fixed inputs, how published videos are grouped and labelled, how covers are
 * decoded, and what a video update sends as JSON. Most tests come in pairs: the _data slot fills a
 * table, then the slot of the same name runs once per row and fetches the columns by name. Small
 * helpers build the records, projects, dates and image links that the rows use, and a fixed clock
 * takes the place of the current time. No state is kept between rows.
 */
#include "AccountProject.h"
#include "FixedClock.h"
#include "KelvraVideoRecord.h"
#include "PublishRules.h"
#include "VideoUpdateRequest.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

const QTimeZone shanghai("Asia/Shanghai");

QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), shanghai);
}

// An argument left out stays std::nullopt, meaning absent rather than empty. A row that needs a
// date but no project id passes {} in the third place.
KelvraVideoRecord record(const QString &id, const std::optional<QString> &project,
                         const std::optional<QString> &projectId = std::nullopt,
                         const std::optional<QDateTime> &publishedAt = std::nullopt)
{
    KelvraVideoRecord video;
    video.id = id;
    video.project = project;
    video.projectId = projectId;
    video.publishedAt = publishedAt;
    return video;
}

AccountProject project(const QString &id, const QString &name)
{
    AccountProject account;
    account.id = id;
    account.name = name;
    return account;
}

// Encodes a real PNG in memory for the cover test. bytes is declared before buffer because the
// buffer writes into it and must be destroyed first.
QString pngDataURL()
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// "name: id id | name: id" for comparing groups in one line.
QString describe(const QList<PublishAccountGroup> &groups)
{
    QStringList parts;
    // Groups and rows are written in the order received, so a wrong order makes the text differ
    // just as a wrong group does.
    for (const PublishAccountGroup &group : groups) {
        QStringList ids;
        for (const KelvraVideoRecord &row : group.rows)
            ids << row.id;
        parts << group.name + QStringLiteral(": ") + ids.join(QLatin1Char(' '));
    }
    return parts.join(QStringLiteral(" | "));
}

} // namespace

class tst_PublishRules : public QObject
{
    Q_OBJECT

private slots:
    void grouping_data()
    {
        QTest::addColumn<QList<KelvraVideoRecord>>("rows");
        QTest::addColumn<QString>("expected");
        // Both records carry the id p-1, the second with blanks around it, so both land under the
        // store's 茶隐 and 旧名 is dropped. Neither has a date, so the descending id puts b before a.
        QTest::newRow("store name wins over the record's own")
            << QList<KelvraVideoRecord> {record("a", "旧名", "p-1"), record("b", "茶隐", " p-1 ")}
            << "茶隐: b a";
        // Three ways to have no usable name: nothing but blanks, a text shaped like a record id,
        // and a project id the store doesn't hold with no name to fall back on. They share one
        // group.
        QTest::newRow("blank, record id and unknown account go to 无")
            << QList<KelvraVideoRecord> {record("a", "  "), record("b", "rec12345678"),
                                         record("c", std::nullopt, "p-gone")}
            << "无: c b a";
        QTest::newRow("names differing in blanks form one group")
            << QList<KelvraVideoRecord> {record("a", " 小满 "), record("b", "小满")} << "小满: b a";
        // Latin before Chinese; Chinese by code point, not pinyin (吧 U+5427 before 啊 U+554A).
        QTest::newRow("plain code point order")
            << QList<KelvraVideoRecord> {record("a", "啊"), record("b", "吧"), record("c", "Zoo"),
                                         record("d", "apple")}
            << "Zoo: c | apple: d | 吧: b | 啊: a";
        // In UTF-16, U+20000 begins with the surrogate 0xD840, which is below 0xFF21, so comparing
        // QString units would put it first. By code point it is the larger and goes last.
        QTest::newRow("above U+FFFF after U+FF21, unlike UTF-16")
            << QList<KelvraVideoRecord> {record("a", QString::fromUcs4(U"\U00020000")),
                                         record("b", QString::fromUcs4(U"\uFF21"))}
            << QString::fromUcs4(U"\uFF21: b | \U00020000: a");
        // v4 of May leads. v5 and v1 share 1 March, so the higher id goes first, and the undated
        // v3 and v2 close the group by the same tie rule.
        QTest::newRow("newest first, undated last, ties by descending id")
            << QList<KelvraVideoRecord> {record("v1", "茶隐", {}, at(2026, 3, 1)),
                                         record("v2", "茶隐"), record("v3", "茶隐"),
                                         record("v4", "茶隐", {}, at(2026, 5, 1)),
                                         record("v5", "茶隐", {}, at(2026, 3, 1))}
            << "茶隐: v4 v5 v1 v3 v2";
    }
    void grouping()
    {
        QFETCH(QList<KelvraVideoRecord>, rows);
        QFETCH(QString, expected);
        const QList<AccountProject> projects {project("p-1", " 茶隐 ")};
        QCOMPARE(describe(PublishRules::accountGroups(rows, projects)), expected);
    }

    void dateLineAndLabel_data()
    {
        // Values streamed into a row must match the column type exactly, which is why the rows
        // spell out std::optional. A plain string literal is stored as a QString.
        QTest::addColumn<std::optional<qint64>>("seq");
        QTest::addColumn<std::optional<QDateTime>>("publishedAt");
        QTest::addColumn<bool>("showsGift");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("label");
        QTest::newRow("neither") << std::optional<qint64>() << std::optional<QDateTime>() << true
                                 << "无"
                                 << "开箱，无，无，赠送";
        QTest::newRow("sequence only")
            << std::optional<qint64>(12) << std::optional<QDateTime>() << false << "第12条"
            << "开箱，无，第12条";
        // The clock stands at 1 June 2026, so a date in 2026 is shown without its year.
        QTest::newRow("both, this year")
            << std::optional<qint64>(3) << std::optional<QDateTime>(at(2026, 3, 5)) << false
            << QString::fromUtf8("第3条  \u00b7  3月5日")
            << QString::fromUtf8("开箱，无，第3条  \u00b7  3月5日");
        // 2025 differs from the clock's year, so two digits of the year lead. The time is half an
        // hour before midnight in Shanghai: in a zone one hour ahead it would be 1 January 2026
        // and the year would vanish.
        QTest::newRow("date of another year")
            << std::optional<qint64>() << std::optional<QDateTime>(at(2025, 12, 31, 23, 30)) << true
            << "25年12月31日"
            << "开箱，无，25年12月31日，赠送";
    }
    void dateLineAndLabel()
    {
        QFETCH(std::optional<qint64>, seq);
        QFETCH(std::optional<QDateTime>, publishedAt);
        QFETCH(bool, showsGift);
        QFETCH(QString, line);
        QFETCH(QString, label);
        const FixedClock clock(at(2026, 6, 1));
        KelvraVideoRecord video = record("v", std::nullopt, std::nullopt, publishedAt);
        video.seq = seq;
        video.caption = QStringLiteral("开箱");
        video.url = QString();
        // The video is a gift in all rows, so 赠送 in the label depends on showsGift alone.
        video.gift = true;
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        QCOMPARE(PublishRules::dateLine(video, chinese, clock), line);
        QCOMPARE(PublishRules::accessibilityLabel(video, showsGift, chinese, clock), label);
    }

    void cover_data()
    {
        QTest::addColumn<std::optional<QString>>("cover");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("image");
        QTest::addColumn<QString>("fallback");
        const QString png = pngDataURL();
        const qsizetype comma = png.indexOf(QLatin1Char(','));
        QTest::newRow("inline png")
            << std::optional<QString>(QStringLiteral(" \n") + png + "\n") << "春天" << true << "春";
        // Cutting at comma + 9 leaves eight base64 characters before the line break, so it falls
        // inside the data. Blanks around the whole link are tolerated, as the row above shows, but
        // not this; QByteArray::fromBase64 would skip the break by default.
        QTest::newRow("line break inside the base64")
            << std::optional<QString>(png.left(comma + 9) + "\n" + png.mid(comma + 9)) << "春天"
            << false << "春";
        QTest::newRow("web link") << std::optional<QString>("https://img.example/c.png") << "夏日"
                                  << false << "夏";
        QTest::newRow("no comma") << std::optional<QString>("data:image/png;base64") << "秋"
                                  << false << "秋";
        QTest::newRow("not an image")
            << std::optional<QString>("data:image/png;base64,aGVsbG8=") << "冬" << false << "冬";
        // Three emoji held together by zero-width joiners read as one character, so the fallback
        // has to take a whole grapheme; the first QChar would be half a surrogate pair. The flag
        // below is likewise two code points.
        QTest::newRow("family emoji")
            << std::optional<QString>() << QString::fromUtf8("👨‍👩‍👧 一家") << false
            << QString::fromUtf8("👨‍👩‍👧");
        QTest::newRow("flag") << std::optional<QString>() << QString::fromUtf8("🇨🇳中") << false
                              << QString::fromUtf8("🇨🇳");
        // The caption isn't trimmed: its leading blank is the first character and becomes the
        // fallback.
        QTest::newRow("untrimmed caption") << std::optional<QString>() << " 空格" << false << " ";
        QTest::newRow("no caption") << std::optional<QString>() << QString() << false << "无";
    }
    void cover()
    {
        QFETCH(std::optional<QString>, cover);
        QFETCH(QString, caption);
        QFETCH(bool, image);
        QFETCH(QString, fallback);
        QCOMPARE(!PublishRules::coverImage(cover).isNull(), image);
        QCOMPARE(PublishRules::coverFallback(caption), fallback);
    }

    void aCoverOverTheCapsIsNotDecoded()
    {
        // A picture larger than the size cap, compressed small.
        QImage huge(5000, 10, QImage::Format_Mono);
        // A single colour compresses to few bytes, so it is the 5000 pixel width that goes over a
        // cap here, not the length of the data.
        huge.fill(0);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        huge.save(&buffer, "PNG");
        QVERIFY(PublishRules::coverImage(QStringLiteral("data:image/png;base64,")
                                         + QString::fromLatin1(bytes.toBase64()))
                    .isNull());
        // Base64 longer than the byte cap allows is refused before decoding.
        const QString tooLong
            = QStringLiteral("data:image/png;base64,") + QString(8 * 1024 * 1024, QLatin1Char('A'));
        // The length of the text is enough to know the size: 8388608 characters stand for 6291456
        // bytes, three for every four.
        QVERIFY(PublishRules::coverImage(tooLong).isNull());
    }

    void updateBody_data()
    {
        QTest::addColumn<std::optional<bool>>("gift");
        QTest::addColumn<std::optional<QString>>("url");
        QTest::addColumn<std::optional<QDateTime>>("time");
        QTest::addColumn<QByteArray>("json");
        // An absent field leaves its key out of the body. A set one is sent even when it is false:
        // gift goes out as 是 or 否, not as a JSON boolean.
        QTest::newRow("gift alone")
            << std::optional<bool>(true) << std::optional<QString>() << std::optional<QDateTime>()
            << QByteArray("{\"gift\":\"是\"}");
        QTest::newRow("counted and link")
            << std::optional<bool>(false) << std::optional<QString>("https://v.example/1")
            << std::optional<QDateTime>()
            << QByteArray("{\"gift\":\"否\",\"url\":\"https://v.example/1\"}");
        QTest::newRow("time alone")
            << std::optional<bool>() << std::optional<QString>()
            << std::optional<QDateTime>(QDateTime::fromMSecsSinceEpoch(1767225600123, Qt::UTC))
            << QByteArray("{\"publishedAt\":1767225600123}");
        QTest::newRow("nothing") << std::optional<bool>() << std::optional<QString>()
                                 << std::optional<QDateTime>() << QByteArray("{}");
    }
    void updateBody()
    {
        QFETCH(std::optional<bool>, gift);
        QFETCH(std::optional<QString>, url);
        QFETCH(std::optional<QDateTime>, time);
        QFETCH(QByteArray, json);
        const VideoUpdateRequest request {gift, url, time};
        // Comparing bytes works because QJsonObject keeps its keys sorted, gift before url,
        // whatever order they were inserted in.
        QCOMPARE(QJsonDocument(request.toJson()).toJson(QJsonDocument::Compact), json);
        // A request counts as empty exactly when it would send {}, so isEmpty and toJson have to
        // change together when a field is added.
        QCOMPARE(request.isEmpty(), json == "{}");
    }

    void halfMillisecondsRoundAwayFromZero_data()
    {
        QTest::addColumn<double>("milliseconds");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("half up") << 1767225600123.5 << qint64(1767225600124);
        QTest::newRow("below half") << 1767225600123.25 << qint64(1767225600123);
        // Adding a half and rounding down would give 0 here; rounding away from zero gives -1.
        QTest::newRow("negative half") << -0.5 << qint64(-1);
        QTest::newRow("whole") << 42.0 << qint64(42);
    }
    void halfMillisecondsRoundAwayFromZero()
    {
        QFETCH(double, milliseconds);
        QFETCH(qint64, expected);
        QCOMPARE(VideoUpdateRequest::wholeMilliseconds(milliseconds), expected);
    }
};

QTEST_MAIN(tst_PublishRules)
#include "tst_PublishRules.moc"
