/*
 * Writes messages with PhoneCaptchaProtocol, strips the line end and parses them again, then
 * checks kind and payload. The data functions supply the rows that the test of the same name runs
 * through one at a time. Broken input goes straight to the parser, which must give an empty
 * result.
 */
#include "PhoneCaptchaProtocol.h"

#include <QtTest>

using Kind = PhoneCaptchaProtocol::Kind;

// The lines between the client and the captcha program: what one side writes the other reads
// back unchanged, and anything else is no message at all.
class TestPhoneCaptchaProtocol : public QObject
{
    Q_OBJECT

private slots:
    void tokensSurviveTheirLine_data();
    void tokensSurviveTheirLine();
    void messagesReadBack();
    void brokenLines_data();
    void brokenLines();
};

void TestPhoneCaptchaProtocol::tokensSurviveTheirLine_data()
{
    QTest::addColumn<QString>("token");
    QTest::newRow("plain") << QStringLiteral("local-captcha-1234");
    // Unescaped, this token would break into several lines, and its middle would look like a place
    // message.
    QTest::newRow("line end and spaces") << QStringLiteral("a b\nplace 0 0 1 1\r\nc");
    // Text that already looks escaped: %41 must come back as these three characters, not as A.
    QTest::newRow("percent signs") << QStringLiteral("%41%%0A");
    QTest::newRow("CJK and emoji") << QString::fromUtf8("验证\xF0\x9F\x98\x80");
    // 16384 characters of three UTF-8 bytes each, so 49152 bytes before any escaping must still
    // fit the line limit.
    QTest::newRow("longest usable") << QString(16384, QChar(0x9a8c));
}

void TestPhoneCaptchaProtocol::tokensSurviveTheirLine()
{
    QFETCH(QString, token);
    const QByteArray line = PhoneCaptchaProtocol::token(token);
    QVERIFY(line.endsWith('\n'));
    QCOMPARE(line.count('\n'), 1);
    // The parser takes a line without its line end, so chopped(1) drops the one just checked.
    const auto message = PhoneCaptchaProtocol::parse(line.chopped(1));
    QVERIFY(message);
    QCOMPARE(message->kind, Kind::Token);
    QCOMPARE(message->token, token);
}

void TestPhoneCaptchaProtocol::messagesReadBack()
{
    // A negative x, as on a screen left of the primary one, must keep its sign.
    const QRect rect(-1920, 40, 396, 264);
    const auto place = PhoneCaptchaProtocol::parse(PhoneCaptchaProtocol::place(rect).chopped(1));
    QVERIFY(place);
    QCOMPARE(place->kind, Kind::Place);
    QCOMPARE(place->rect, rect);
    const QList<std::pair<QByteArray, Kind>> simple {
        {PhoneCaptchaProtocol::close(), Kind::Close},
        {PhoneCaptchaProtocol::loadFailed(), Kind::LoadFailed},
        {PhoneCaptchaProtocol::expired(), Kind::Expired},
        {PhoneCaptchaProtocol::closed(), Kind::Closed},
    };
    for (const auto &[line, kind] : simple) {
        const auto message = PhoneCaptchaProtocol::parse(line.chopped(1));
        QVERIFY2(message, line.constData());
        QCOMPARE(message->kind, kind);
    }
}

void TestPhoneCaptchaProtocol::brokenLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unknown word") << QByteArray("hello");
    QTest::newRow("chromium chatter")
        << QByteArray("[1216/201500.123:ERROR:gpu_init.cc(523)] Passthrough is not supported");
    QTest::newRow("token with a raw space") << QByteArray("token ab cd");
    QTest::newRow("token with raw UTF-8") << QByteArray("token \xe9\xaa\x8c");
    QTest::newRow("place, three numbers") << QByteArray("place 1 2 3");
    QTest::newRow("place, not numbers") << QByteArray("place a 2 3 4");
    QTest::newRow("place, empty size") << QByteArray("place 0 0 0 10");
    QTest::newRow("place, huge size") << QByteArray("place 0 0 99999 10");
    QTest::newRow("failed, unknown reason") << QByteArray("failed because");
    // Six bytes past the limit, made of plain letters so that nothing but its length is wrong.
    QTest::newRow("too long") << "token "
            + QByteArray(PhoneCaptchaProtocol::maximumLineLength, 'a');
}

void TestPhoneCaptchaProtocol::brokenLines()
{
    QFETCH(QByteArray, line);
    QVERIFY(!PhoneCaptchaProtocol::parse(line));
}

QTEST_GUILESS_MAIN(TestPhoneCaptchaProtocol)
#include "tst_PhoneCaptchaProtocol.moc"
