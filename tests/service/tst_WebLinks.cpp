/*
 * Tests free functions that turn loose text and JSON into links and short display texts. One group
 * normalises a typed link, parses it strictly, recognises share hosts and finds links inside
 * longer text; the other builds history lines, video status texts and the gift flag. Nearly every
 * test is a table whose rows go through one function, with an invalid QVariant standing for "no
 * result". The functions keep no state between rows, apart from the set of seen links that the
 * caller hands to detectedWebLinks and the time zone fixed once at the start.
 */
#include "HistoryLineText.h"
#include "JsonLiteral.h"
#include "VideoTexts.h"
#include "WebLinks.h"

#include <QTimeZone>
#include <QtTest>

// Several slots bear the name of the function they test. Inside the class the plain name finds the
// slot, so those calls need the leading :: to reach the free function.
class TestWebLinks : public QObject
{
    Q_OBJECT

private slots:
    // Called once before all other slots, so the zone is set before any history time is formatted.
    void initTestCase();

    void normalizedWebLink_data();
    void normalizedWebLink();
    void strictWebURL_data();
    void strictWebURL();
    void isShareLinkHost_data();
    void isShareLinkHost();
    void detectedWebLinks();
    void firstVideoLink_data();
    void firstVideoLink();
    void firstWebLink_data();
    void firstWebLink();

    void historyLineText_data();
    void historyLineText();
    void historyLabels();
    void videoStatusText_data();
    void videoStatusText();
    void jsonGiftFlag_data();
    void jsonGiftFlag();
};

void TestWebLinks::initTestCase()
{
    // The history time uses the machine's zone; pin it.
    qputenv("TZ", "Asia/Shanghai");
    // Setting the variable changes the environment alone; tzset() makes the C library read it
    // again.
    tzset();
}

void TestWebLinks::normalizedWebLink_data()
{
    QTest::addColumn<QString>("text");
    // An invalid QVariant means that no link is expected. QVariant with an empty text would be
    // valid and mean something else.
    QTest::addColumn<QVariant>("expected");
    const QString longHost
        = QStringLiteral("https://example.com/") + QString(1980, QLatin1Char('a'));
    // Guards the two boundary rows below: 20 characters of prefix plus 1980 letters must make
    // exactly 2000.
    QCOMPARE(longHost.size(), 2000);

    QTest::newRow("padded host") << QStringLiteral("  example.com \n")
                                 << QVariant("https://example.com");
    // Slashes at both ends are stripped when the scheme is missing. With a scheme, as in the next
    // row, the trailing slash stays.
    QTest::newRow("path with slashes around")
        << QStringLiteral("//example.com/a/b/") << QVariant("https://example.com/a/b");
    QTest::newRow("https kept") << QStringLiteral("https://example.com/a/")
                                << QVariant("https://example.com/a/");
    QTest::newRow("http kept") << QStringLiteral("http://example.com")
                               << QVariant("http://example.com");
    // The scheme is recognised in any case, but the text is returned as typed and not rewritten in
    // lower case.
    QTest::newRow("upper-case scheme as typed")
        << QStringLiteral("HTTPS://Example.com/A") << QVariant("HTTPS://Example.com/A");
    QTest::newRow("other scheme") << QStringLiteral("ftp://example.com") << QVariant();
    QTest::newRow("no scheme before ://") << QStringLiteral("://example.com") << QVariant();
    QTest::newRow("empty") << QString() << QVariant();
    // The ideographic space U+3000 counts as a blank too, so nothing is left after trimming.
    QTest::newRow("blank") << QStringLiteral(" \u3000\t") << QVariant();
    QTest::newRow("only slashes") << QStringLiteral("///") << QVariant();
    // The limit is inclusive: 2000 characters pass and one more in the next row is refused.
    QTest::newRow("2000 characters") << longHost << QVariant(longHost);
    QTest::newRow("2001 characters") << longHost + QLatin1Char('a') << QVariant();
    // Each e with its accent is two UTF-16 units but one character to the reader. The text has 20
    // + 2 * 1980 = 3980 units and 2000 characters and is accepted, so the limit must not be
    // checked with size().
    QTest::newRow("2000 characters with combining marks")
        << QStringLiteral("https://example.com/")
            + QString(1980, QLatin1Char('e')).replace(QLatin1String("e"), QStringLiteral("e\u0301"))
        << QVariant(QStringLiteral("https://example.com/")
                    + QString(1980, QLatin1Char('e'))
                          .replace(QLatin1String("e"), QStringLiteral("e\u0301")));
    // A blank inside makes the text no link, while the Chinese path in the next row passes and is
    // not percent-encoded.
    QTest::newRow("space in host") << QStringLiteral("exa mple.com") << QVariant();
    QTest::newRow("Chinese path") << QStringLiteral("example.com/脚本")
                                  << QVariant("https://example.com/脚本");
}

void TestWebLinks::normalizedWebLink()
{
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    const auto link = ::normalizedWebLink(text);
    // Compared before the value, so that a missing link fails the row here and is not
    // dereferenced.
    QCOMPARE(link.has_value(), expected.isValid());
    if (link)
        QCOMPARE(*link, expected.toString());
}

void TestWebLinks::strictWebURL_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("link") << QStringLiteral("https://v.example.com/a?b=1")
                          << QVariant("https://v.example.com/a?b=1");
    QTest::newRow("blanks around")
        << QStringLiteral(" \nhttps://example.com/a\u3000") << QVariant("https://example.com/a");
    // The result is a QUrl, which stores the scheme in lower case. normalizedWebLink would have
    // returned HTTP as typed.
    QTest::newRow("upper-case scheme")
        << QStringLiteral("HTTP://example.com") << QVariant("http://example.com");
    // Blanks are tolerated around the link but not within it, and the next row holds U+3000 to the
    // same rule.
    QTest::newRow("space inside") << QStringLiteral("https://example.com/a b") << QVariant();
    QTest::newRow("ideographic space inside")
        << QStringLiteral("https://example.com/a\u3000b") << QVariant();
    // A user name alone is enough for refusal, and so is a password without a user name in the
    // next row.
    QTest::newRow("user name") << QStringLiteral("https://user@example.com") << QVariant();
    QTest::newRow("password") << QStringLiteral("https://:secret@example.com") << QVariant();
    // Nothing is added to a bare host here, unlike in normalizedWebLink.
    QTest::newRow("no scheme") << QStringLiteral("example.com") << QVariant();
    QTest::newRow("other scheme") << QStringLiteral("ftp://example.com") << QVariant();
    // Three slashes leave the host empty, so a correct scheme is not enough.
    QTest::newRow("no host") << QStringLiteral("https:///path") << QVariant();
    QTest::newRow("empty") << QString() << QVariant();
}

void TestWebLinks::strictWebURL()
{
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    const auto url = ::strictWebURL(text);
    QCOMPARE(url.has_value(), expected.isValid());
    if (url)
        QCOMPARE(url->toString(), expected.toString());
}

void TestWebLinks::isShareLinkHost_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("expected");
    QTest::newRow("domain") << QStringLiteral("https://douyin.com/x") << true;
    QTest::newRow("subdomain") << QStringLiteral("https://v.douyin.com/x") << true;
    QTest::newRow("second domain") << QStringLiteral("https://www.iesdouyin.com/share") << true;
    // QUrl keeps the host in lower case, so the spelling in the text makes no difference.
    QTest::newRow("upper case") << QStringLiteral("https://V.DOUYIN.COM/x") << true;
    // Ending in the right letters is not enough: the domain must be the whole host or follow a
    // dot.
    QTest::newRow("suffix without dot") << QStringLiteral("https://notdouyin.com/x") << false;
    // The domain has to stand at the end of the host; at the front it proves nothing about who
    // owns it.
    QTest::newRow("domain as a prefix") << QStringLiteral("https://douyin.com.evil.com") << false;
    // The domain occurs in the address, but a mailto URL has no host to compare.
    QTest::newRow("no host") << QStringLiteral("mailto:a@douyin.com") << false;
}

void TestWebLinks::isShareLinkHost()
{
    QFETCH(QString, url);
    QFETCH(bool, expected);
    QCOMPARE(::isShareLinkHost(QUrl(url)), expected);
}

void TestWebLinks::detectedWebLinks()
{
    const QList<QUrl> matches = detectLinks(QStringLiteral(
        "a https://x.com/1 b ftp://f.com c mailto:q d me@mail.com e https://u:p@x.com "
        "f https://x.com/1 g https://v.douyin.com/abc/ h www.example.com."));
    // Passed by reference and filled by the call, which lets a caller drop duplicates over several
    // texts.
    QSet<QString> seen;
    const QList<QUrl> web = ::detectedWebLinks(matches, false, seen);
    QCOMPARE(web,
             (QList<QUrl> {QUrl("https://x.com/1"), QUrl("https://v.douyin.com/abc/"),
                           QUrl("http://www.example.com")}));
    QCOMPARE(seen.size(), 3);
    // The same matches with the same set give nothing, because all three links are already in it.
    QVERIFY(::detectedWebLinks(matches, false, seen).isEmpty());
    // A new set is needed: with the filled one, the share link would be left out as a duplicate.
    QSet<QString> fresh;
    // With true as the second argument, links to other hosts are left out and the share link alone
    // remains.
    QCOMPARE(::detectedWebLinks(matches, true, fresh),
             QList<QUrl> {QUrl("https://v.douyin.com/abc/")});
    QSet<QString> none;
    // An empty URL and one with a scheme but no host are skipped.
    QVERIFY(::detectedWebLinks({QUrl(), QUrl("https://")}, false, none).isEmpty());
}

void TestWebLinks::firstVideoLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");
    // A share link wins over an ordinary link that stands earlier in the text.
    QTest::newRow("share link after a product page")
        << QStringLiteral("商品 https://shop.example.com/item?id=1 看看【作品】"
                          "https://v.douyin.com/iRNBwkSq/ 复制此链接，打开抖音搜索")
        << QVariant("https://v.douyin.com/iRNBwkSq/");
    // No blank separates the link from the Chinese words, so they have to end it on one side and
    // begin it on the other.
    QTest::newRow("share link glued to Chinese text")
        << QStringLiteral("7.43 复制打开抖音https://v.douyin.com/abc/复制此链接")
        << QVariant("https://v.douyin.com/abc/");
    // Without a share link the first ordinary one is taken, and the comma after it is not part of
    // it.
    QTest::newRow("only other links")
        << QStringLiteral("见 https://a.example.com/x, 和 https://b.example.com/y")
        << QVariant("https://a.example.com/x");
    // The first address has the domain of a share host, yet a mail address does not count as a
    // link to it.
    QTest::newRow("only e-mail addresses")
        << QStringLiteral("联系 me@douyin.com 或 you@example.com") << QVariant();
    // Credentials rule out even a link to a share host, and the search goes on to the next one.
    QTest::newRow("credentials skipped")
        << QStringLiteral("https://u:p@v.douyin.com/a https://ok.example.com")
        << QVariant("https://ok.example.com");
    QTest::newRow("no links") << QStringLiteral("没有链接") << QVariant();
}

void TestWebLinks::firstVideoLink()
{
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    const auto url = ::firstVideoLink(text);
    QCOMPARE(url.has_value(), expected.isValid());
    if (url)
        QCOMPARE(url->toString(), expected.toString());
}

void TestWebLinks::firstWebLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("full stop dropped")
        << QStringLiteral("see https://example.com/a.") << QVariant("https://example.com/a");
    QTest::newRow("in parentheses")
        << QStringLiteral("(https://example.com/a)") << QVariant("https://example.com/a");
    QTest::newRow("Chinese text after")
        << QStringLiteral("脚本https://example.com/a链接") << QVariant("https://example.com/a");
    // The result is text and keeps the capitals, whereas a QUrl would change the scheme and the
    // host.
    QTest::newRow("upper-case scheme")
        << QStringLiteral("HTTPS://Example.com/A") << QVariant("HTTPS://Example.com/A");
    // Position decides and not the scheme, as this row and the next show with the two schemes
    // swapped.
    QTest::newRow("http before https")
        << QStringLiteral("http://first.com https://second.com") << QVariant("http://first.com");
    QTest::newRow("https before http")
        << QStringLiteral("https://first.com http://second.com") << QVariant("https://first.com");
    QTest::newRow("trailing !? dropped")
        << QStringLiteral("https://example.com/a!?") << QVariant("https://example.com/a");
    QTest::newRow("http and one character") << QStringLiteral("http://a") << QVariant();
    QTest::newRow("http and two characters")
        << QStringLiteral("http://ab") << QVariant("http://ab");
    QTest::newRow("https and nothing") << QStringLiteral("https://") << QVariant();
    QTest::newRow("https and one character")
        << QStringLiteral("https://a") << QVariant("https://a");
    // The accent U+0301 belongs to the e before it, and the two are judged as one character. The
    // link therefore ends at "caf", without a bare e.
    QTest::newRow("combining sequence ends the link")
        << QStringLiteral("https://example.com/cafe\u0301") << QVariant("https://example.com/caf");
    QTest::newRow("emoji ends the link")
        << QStringLiteral("https://example.com/a😀b") << QVariant("https://example.com/a");
    QTest::newRow("quote ends the link")
        << QStringLiteral("\"https://example.com/a\"") << QVariant("https://example.com/a");
    // The link ends at the first < and the search stops with it; the second link is not
    // considered.
    QTest::newRow("stop characters") << QStringLiteral("https://example.com/a<b https://x.com/c|d")
                                     << QVariant("https://example.com/a");
    // The carriage return has to end the link as well, or it would stay attached to the address.
    QTest::newRow("CRLF ends the link")
        << QStringLiteral("https://example.com/a\r\nnext") << QVariant("https://example.com/a");
    // A bare host is not looked for in running text, although normalizedWebLink accepts it as
    // typed input.
    QTest::newRow("no link") << QStringLiteral("example.com") << QVariant();
    QTest::newRow("empty") << QString() << QVariant();
}

void TestWebLinks::firstWebLink()
{
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    const auto link = ::firstWebLink(text);
    QCOMPARE(link.has_value(), expected.isValid());
    if (link)
        QCOMPARE(*link, expected.toString());
}

void TestWebLinks::historyLineText_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    // 2026-03-07 10:15:00 in Shanghai.
    const QByteArray at
        = QByteArray::number(QDateTime(QDate(2026, 3, 7), QTime(10, 15), QTimeZone("Asia/Shanghai"))
                                 .toMSecsSinceEpoch());

    // The name is trimmed, and the time follows it as month, day, hour and minute on the first
    // line. The action stands on the second.
    QTest::newRow("create with name and time") << QByteArray(
        R"({"actorName":" 林晓 ","actorId":"m-lin","action":"create","at":)" + at + "}")
                                               << QStringLiteral("林晓 · 03-07 10:15\n创建了任务");
    // A name that looks like an id is replaced by the general word 成员, so that no raw id is shown.
    QTest::newRow("id-like name") << QByteArray(R"({"actorName":"usr_123","action":"publish"})")
                                  << QStringLiteral("成员\n完成发布");
    QTest::newRow("name equal to id")
        << QByteArray(R"({"actorName":"ou_x","actorId":"ou_x","action":"publish"})")
        << QStringLiteral("成员\n完成发布");
    // Here the name has no id-like prefix; being equal to actorId is reason enough to replace it.
    QTest::newRow("name equal to a plain id")
        << QByteArray(R"({"actorName":"abc","actorId":"abc","action":"publish"})")
        << QStringLiteral("成员\n完成发布");
    // Rec with a capital is an ordinary name and stays.
    QTest::newRow("prefix is case-sensitive")
        << QByteArray(R"({"actorName":"Rec 小组","action":"publish"})")
        << QStringLiteral("Rec 小组\n完成发布");
    // A name of the wrong kind counts as none, and a time of zero is left out together with its
    // separator.
    QTest::newRow("no name, time zero")
        << QByteArray(R"({"actorName":5,"at":0,"action":"pass_screen"})")
        << QStringLiteral("成员\n审核通过");
    // Field names are turned into labels first and then sorted: 发布文案 becomes 文案 and comes after
    // 截止时间. Three labels are shown, and 等4项 gives the full count, so 负责人 is counted but not named.
    QTest::newRow("four fields sorted") << QByteArray(
        R"({"actorName":"周明","after":{"负责人":1,"截止时间":1,"脚本":1,"发布文案":1}})")
                                        << QStringLiteral("周明\n修改了截止时间、文案、脚本等4项");
    // Exactly three labels fit, so no count is added.
    QTest::newRow("three fields, no count")
        << QByteArray(R"({"actorName":"周明","after":{"负责人":1,"截止时间":1,"脚本":1}})")
        << QStringLiteral("周明\n修改了截止时间、脚本、负责人");
    // Two fields share the label 任务状态 and a third has no label. One entry remains, and it would be
    // counted as one.
    QTest::newRow("duplicate labels counted once")
        << QByteArray(R"({"actorName":"周明","after":{"最后状态":1,"任务状态":1,"未知":1}})")
        << QStringLiteral("周明\n修改了任务状态");
    // A known action has precedence; the changed fields are read when the action has no label.
    QTest::newRow("unknown action falls to fields")
        << QByteArray(R"({"actorName":"周明","action":"other","after":{"任务备注":1}})")
        << QStringLiteral("周明\n修改了备注");
    QTest::newRow("unknown action, no after")
        << QByteArray(R"({"actorName":"周明","action":"other"})")
        << QStringLiteral("周明\n更新了任务");
    // With neither a labelled action nor a labelled field, the line falls back to 更新了任务.
    QTest::newRow("only unlabelled fields")
        << QByteArray(R"({"actorName":"周明","after":{"未知":1}})")
        << QStringLiteral("周明\n更新了任务");
    QTest::newRow("after of wrong kind")
        << QByteArray(R"({"actorName":"周明","after":["任务备注"]})")
        << QStringLiteral("周明\n更新了任务");
    // The number cannot be held as a date, so the time is dropped and the rest of the line is
    // still built.
    QTest::newRow("time beyond the date range")
        << QByteArray(R"({"actorName":"周明","at":1e300,"action":"create"})")
        << QStringLiteral("周明\n创建了任务");
}

void TestWebLinks::historyLineText()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QCOMPARE(::historyLineText(jsonObjectLiteral(json)), expected);
}

void TestWebLinks::historyLabels()
{
    // The sizes are fixed on purpose: whoever adds or removes a label has to update the number
    // here too.
    QCOMPARE(historyActionLabels().size(), 12);
    QCOMPARE(historyFieldLabels().size(), 15);
    // Equal addresses show that the function returns a reference to one shared table and does not
    // build a new one per call.
    QCOMPARE(&historyActionLabels(), &historyActionLabels());
    QCOMPARE(historyActionLabels().value("set_review_status"), "更新了审核状态");
    QCOMPARE(historyFieldLabels().value("本站已圈"), "完成标记");
}

void TestWebLinks::videoStatusText_data()
{
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absent") << QVariant() << "已发布";
    QTest::newRow("empty") << QVariant("") << "已发布";
    // The status is trimmed before it is compared, so the padded 正常 counts as normal. The next row
    // shows that other texts are returned trimmed as well.
    QTest::newRow("normal padded") << QVariant(" 正常\n") << "已发布";
    QTest::newRow("other padded") << QVariant(" 审核中 ") << "审核中";
}

void TestWebLinks::videoStatusText()
{
    QFETCH(QVariant, status);
    QFETCH(QString, expected);
    // Keeps absent and empty apart on the way in: an invalid QVariant becomes nullopt, while ""
    // stays a present but empty text.
    const std::optional<QString> input
        = status.isValid() ? std::optional<QString>(status.toString()) : std::nullopt;
    QCOMPARE(::videoStatusText(input), expected);
}

void TestWebLinks::jsonGiftFlag_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("expected");
    // The inner quotes belong to the JSON, so the row passes a JSON text and not bare characters.
    QTest::newRow("padded 是") << QByteArray(R"(" 是 ")") << true;
    QTest::newRow("是赠送") << QByteArray(R"("是赠送")") << true;
    QTest::newRow("赠送") << QByteArray(R"("赠送")") << true;
    QTest::newRow("padded true") << QByteArray(R"(" true\n")") << true;
    QTest::newRow("text 1") << QByteArray(R"("1")") << true;
    // Text is compared with regard to case, so "true" counts but "True" does not.
    QTest::newRow("True") << QByteArray(R"("True")") << false;
    QTest::newRow("否") << QByteArray(R"("否")") << false;
    QTest::newRow("boolean true") << QByteArray("true") << true;
    QTest::newRow("boolean false") << QByteArray("false") << false;
    QTest::newRow("number 1") << QByteArray("1") << true;
    // Among numbers 1 stands for yes; a value such as 2 is not taken as true merely for being
    // non-zero.
    QTest::newRow("number 2") << QByteArray("2") << false;
    QTest::newRow("null") << QByteArray("null") << false;
    // No JSON at all must give false, the same as null.
    QTest::newRow("missing") << QByteArray() << false;
    // An array is not opened, even when its single element would count as yes.
    QTest::newRow("array") << QByteArray(R"(["是"])") << false;
}

void TestWebLinks::jsonGiftFlag()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, expected);
    // jsonLiteral accepts single values such as true or 1, which jsonObjectLiteral in the history
    // test is not used for.
    QCOMPARE(::jsonGiftFlag(jsonLiteral(json)), expected);
}

QTEST_GUILESS_MAIN(TestWebLinks)
#include "tst_WebLinks.moc"
