/*
 * Runs literal HTTP answers through HttpResponseParser and checks the state, status code, body and
 * connection reuse that come out. Qt Test calls each data function first and then the test of the
 * same name once for every row. A parser carries its progress from one feed to the next, so each
 * case starts on a new one. Some cases also read the body through a callback or report the peer's
 * close, since an answer without a declared length ends there.
 */
#include "HttpResponseParser.h"

#include <QtTest>

using State = HttpResponseParser::State;

class TestHttpResponseParser : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void bodyLimit_data();
    void bodyLimit();
    void headLimit();
    void keepAliveHint();
    void failedBodyReadIsNoAnswer();
};

void TestHttpResponseParser::answers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closed"); // the peer closed after the bytes
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("keeps");

    const int complete = int(State::Complete);
    const int reading = int(State::Reading);
    const int malformed = int(State::Malformed);
    // Head and body arrive together: the head is 38 bytes, the blank line ends it, and the five
    // bytes after it complete the answer without a close.
    QTest::newRow("length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello")
                            << false << complete << 200 << QByteArray("hello") << true;
    QTest::newRow("no reason, bare newlines")
        << QByteArray("HTTP/1.1 201\nContent-Length: 2\n\n{}") << false << complete << 201
        << QByteArray("{}") << true;
    // Chunk sizes are hexadecimal and an extension after the semicolon is ignored: 3 gives "abc"
    // and A gives ten digits, 13 bytes in all. The trailer has to be consumed as part of the
    // answer, or the connection could not be kept.
    QTest::newRow("chunks with extensions and trailers")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                      "3;x=y\r\nabc\r\nA\r\n0123456789\r\n0\r\nX-Trailer: 1\r\n\r\n")
        << false << complete << 200 << QByteArray("abc0123456789") << true;
    // A parser that went by the length would still be waiting for 99 bytes. The chunks decide, and
    // the zero chunk ends the body after "ok".
    QTest::newRow("chunked wins over a length")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n"
                      "2\r\nok\r\n0\r\n\r\n")
        << false << complete << 200 << QByteArray("ok") << true;
    // With neither a length nor chunks, the close is what ends the body, so this answer becomes
    // complete only through finishAtClose and its connection cannot be used again.
    QTest::newRow("until close") << QByteArray("HTTP/1.1 500 Error\r\n\r\n{\"message\":\"x\"}")
                                 << true << complete << 500 << QByteArray("{\"message\":\"x\"}")
                                 << false;
    // The same framing without the close stays in Reading, yet the bytes received so far can
    // already be taken.
    QTest::newRow("until close, still open") << QByteArray("HTTP/1.1 200 OK\r\n\r\nabc") << false
                                             << reading << 200 << QByteArray("abc") << false;
    // The heads with 100 and 103 are passed over and the status reported is that of the final
    // answer, 202.
    QTest::newRow("interim answers skipped")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early\r\nLink: x\r\n\r\n"
                      "HTTP/1.1 202 Accepted\r\nContent-Length: 0\r\n\r\n")
        << false << complete << 202 << QByteArray() << true;
    // A 204 is complete at its blank line. Treated like other answers without a length, it would
    // wait for a close that may not come.
    QTest::newRow("204 has no body") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false
                                     << complete << 204 << QByteArray() << true;
    // The value is written "Close" here, so the match must not depend on case.
    QTest::newRow("connection close") << QByteArray("HTTP/1.1 200 OK\r\nConnection: Close\r\n"
                                                    "Content-Length: 2\r\n\r\n{}")
                                      << false << complete << 200 << QByteArray("{}") << false;
    // The length completes the body as it does for HTTP/1.1, but an HTTP/1.0 answer that does not
    // ask for keep-alive gives up its connection.
    QTest::newRow("HTTP/1.0") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\n{}")
                              << false << complete << 200 << QByteArray("{}") << false;
    // The surplus bytes do not spoil the finished answer or enter its body, but they make the
    // connection unfit for another request.
    QTest::newRow("bytes after the answer")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}HTTP/1.1") << false << complete
        << 200 << QByteArray("{}") << false;
    // The line starting with a blank continues X-A instead of counting as a header without a
    // colon, and a length given as a list of equal numbers counts as that one number.
    QTest::newRow("folded header, equal lengths")
        << QByteArray("HTTP/1.1 200 OK\r\nX-A: a\r\n b\r\nContent-Length: 2, 2\r\n\r\n{}") << false
        << complete << 200 << QByteArray("{}") << true;
    // Two of nine bytes came before the close. The state stays Reading, which tells the caller
    // that the answer is incomplete, and the partial body can still be taken.
    QTest::newRow("cut in the body") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nab")
                                     << true << reading << 200 << QByteArray("ab") << false;
    QTest::newRow("cut in a chunk")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab") << true
        << reading << 200 << QByteArray("ab") << false;
    // A status line that is refused leaves the status at 0. The rows further down that fail after
    // it keep the status already read.
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH\r\n") << false << malformed << 0
                              << QByteArray() << false;
    QTest::newRow("HTTP/2 status line")
        << QByteArray("HTTP/2 200\r\n\r\n") << false << malformed << 0 << QByteArray() << false;
    QTest::newRow("two-digit status")
        << QByteArray("HTTP/1.1 20 OK\r\n\r\n") << false << malformed << 0 << QByteArray() << false;
    // Unlike 100 and 103, a 101 is not skipped: after it the connection would no longer speak
    // HTTP/1.1, so no final answer can follow.
    QTest::newRow("switching protocols") << QByteArray("HTTP/1.1 101 Switching\r\n\r\n") << false
                                         << malformed << 101 << QByteArray() << false;
    QTest::newRow("header without colon") << QByteArray("HTTP/1.1 200 OK\r\nbroken\r\n\r\n")
                                          << false << malformed << 200 << QByteArray() << false;
    QTest::newRow("blank in a header name")
        << QByteArray("HTTP/1.1 200 OK\r\nContent Length: 2\r\n\r\n{}") << false << malformed << 200
        << QByteArray() << false;
    QTest::newRow("negative length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n")
                                     << false << malformed << 200 << QByteArray() << false;
    // Equal lengths are accepted above, but 2 against 3 leaves the end of the body undecided, so
    // neither is chosen.
    QTest::newRow("differing lengths")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}")
        << false << malformed << 200 << QByteArray() << false;
    QTest::newRow("bad chunk size")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n") << false
        << malformed << 200 << QByteArray() << false;
    // After the two bytes "ok" a line end must follow, and X stands there. The two bytes already
    // decoded are withheld, as the expected empty body shows.
    QTest::newRow("chunk without its line end")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nokX\r\n") << false
        << malformed << 200 << QByteArray() << false;
    // Twenty hexadecimal f digits need 80 bits, more than a 64-bit size holds. The size must be
    // refused instead of wrapping round to a smaller number.
    QTest::newRow("chunk size overflowing")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                      "ffffffffffffffffffff\r\n")
        << false << malformed << 200 << QByteArray() << false;
}

// Each row must give the same result for all three ways of delivery, so the outcome cannot depend
// on where the bytes are split.
void TestHttpResponseParser::answers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closed);
    QFETCH(int, state);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, keeps);

    // At once, one byte at a time as a slow connection delivers it, and as the exchange reads a
    // connection whose bytes come seven at a time: a body of known length read straight into
    // the answer, the rest fed as it comes.
    enum class Delivery { AtOnce, ByteByByte, AsTheExchangeReads };
    for (const Delivery delivery :
         {Delivery::AtOnce, Delivery::ByteByByte, Delivery::AsTheExchangeReads}) {
        // The limit of 1024 is above every body in the table, so no row here fails because of its
        // size.
        HttpResponseParser parser(1024);
        if (delivery == Delivery::ByteByByte) {
            // Feeding goes on after the answer is complete or malformed, so later bytes must leave
            // a malformed state as it is and must still count as surplus after a complete one.
            for (qsizetype i = 0; i < bytes.size(); ++i)
                parser.feed(QByteArrayView(bytes).sliced(i, 1));
        } else if (delivery == Delivery::AsTheExchangeReads) {
            // Here arrived counts the bytes the simulated connection has delivered and read those
            // the parser has taken, so read never passes arrived.
            qsizetype arrived = 0;
            qsizetype read = 0;
            // In the first row, 43 bytes long, the sixth step brings arrived to 42: feed takes the
            // last three bytes of the head and "hell". The seventh step brings one byte, which
            // goes through readBody.
            while (parser.state() == State::Reading && arrived < bytes.size()) {
                arrived = qMin(bytes.size(), arrived + 7);
                while (parser.state() == State::Reading && read < arrived) {
                    const qint64 available = arrived - read;
                    if (parser.bodyRemaining() > 0) {
                        // The callback may be offered less room than there are bytes, so it copies
                        // the smaller amount. It moves read itself, and that is what lets the
                        // inner loop end.
                        parser.readBody(available, [&](char *into, qint64 most) {
                            const qint64 taken = qMin(most, available);
                            memcpy(into, bytes.constData() + read, size_t(taken));
                            read += taken;
                            return taken;
                        });
                    } else {
                        // While no body of known length is pending, everything that has arrived
                        // goes to feed, which may include the start of the body.
                        parser.feed(QByteArrayView(bytes).sliced(read, available));
                        read = arrived;
                    }
                }
            }
            // Bytes that come after the answer are still past it.
            if (read < bytes.size())
                parser.feed(QByteArrayView(bytes).sliced(read));
        } else {
            parser.feed(bytes);
        }
        // The close is reported after the last byte, as finishAtClose judges the answer by what
        // has been fed before it.
        if (closed)
            parser.finishAtClose();
        QCOMPARE(int(parser.state()), state);
        QCOMPARE(parser.status(), status);
        QCOMPARE(parser.takeBody(), body);
        QCOMPARE(parser.keepsConnection(), keeps);
        // This holds for malformed input as well, even where no status could be read.
        QVERIFY(parser.hasStarted());
    }
}

void TestHttpResponseParser::bodyLimit_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("bodySize");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<int>("state");

    // The %1 is a plain marker that bodyLimit replaces with the body size. The other two heads do
    // not contain it.
    const QByteArray length = "HTTP/1.1 200 OK\r\nContent-Length: %1\r\n\r\n";
    const QByteArray chunks = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const QByteArray untilClose = "HTTP/1.1 200 OK\r\n\r\n";
    // The limit is inclusive for each kind of framing: 100 bytes pass and 101 fail.
    QTest::newRow("length at the limit") << length << 100 << false << int(State::Complete);
    QTest::newRow("length over the limit") << length << 101 << false << int(State::TooLarge);
    QTest::newRow("chunks at the limit") << chunks << 100 << true << int(State::Complete);
    QTest::newRow("chunks over the limit") << chunks << 101 << true << int(State::TooLarge);
    QTest::newRow("until close at the limit") << untilClose << 100 << false << int(State::Complete);
    QTest::newRow("until close over the limit")
        << untilClose << 101 << false << int(State::TooLarge);
}

void TestHttpResponseParser::bodyLimit()
{
    QFETCH(QByteArray, head);
    QFETCH(int, bodySize);
    QFETCH(bool, chunked);
    QFETCH(int, state);

    HttpResponseParser parser(100);
    QByteArray bytes
        = head.contains("%1") ? head.replace("%1", QByteArray::number(bodySize)) : head;
    // A declared length over the limit fails with the head, before any of the body.
    if (head.contains("Content-Length") && state == int(State::TooLarge)) {
        // Feeding the head alone must already return TooLarge, so a caller need not receive a body
        // it would have to throw away.
        QCOMPARE(parser.feed(bytes), State::TooLarge);
        return;
    }
    if (chunked) {
        // 3c is 60 in hexadecimal, so the first chunk is below the limit in both rows. The second
        // adds 40 or 41 bytes, written 28 or 29, so the limit must hold for the sum of the chunks.
        bytes += "3c\r\n" + QByteArray(60, 'a') + "\r\n";
        bytes += QByteArray::number(bodySize - 60, 16) + "\r\n" + QByteArray(bodySize - 60, 'b')
            + "\r\n0\r\n\r\n";
    } else {
        bytes += QByteArray(bodySize, 'a');
    }
    parser.feed(bytes);
    // For the 101-byte row the close comes after the failure, and finishAtClose must not turn
    // TooLarge into Complete.
    if (!head.contains("Content-Length") && !chunked)
        parser.finishAtClose();
    QCOMPARE(int(parser.state()), state);
    // A body that is too large is given up entirely, not cut to the first 100 bytes.
    QCOMPARE(parser.takeBody().size(), state == int(State::Complete) ? bodySize : 0);
}

void TestHttpResponseParser::headLimit()
{
    HttpResponseParser parser(1024);
    parser.feed("HTTP/1.1 200 OK\r\n");
    const QByteArray header = "X-Filler: " + QByteArray(1000, 'x') + "\r\n";
    State state = State::Reading;
    // Each header line is 1012 bytes, so 300 of them make about 300 kB. The bound lets the test
    // end with a failed comparison if the head is never refused.
    for (int i = 0; i < 300 && state == State::Reading; ++i)
        state = parser.feed(header);
    QCOMPARE(state, State::Malformed);

    HttpResponseParser endless(1024);
    // This header line has no end, and with the 25 bytes before the filler the head is past the
    // limit. The parser must refuse it without waiting for the line to finish.
    QCOMPARE(endless.feed("HTTP/1.1 200 OK\r\nX-Line: "
                          + QByteArray(HttpResponseParser::headLimitBytes, 'y')),
             State::Malformed);
}

void TestHttpResponseParser::keepAliveHint()
{
    HttpResponseParser parser(1024);
    // The timeout stands second in the list, so the hint has to be found by its name and not by
    // its place.
    parser.feed("HTTP/1.1 200 OK\r\nKeep-Alive: max=100, timeout=3\r\nContent-Length: 0\r\n\r\n");
    QCOMPARE(parser.keepAliveSeconds(), std::optional<int>(3));
    // Header names are looked up without regard to case, and the value comes back as it was sent.
    QCOMPARE(parser.header("KEEP-alive"), std::optional<QByteArray>("max=100, timeout=3"));
    QCOMPARE(parser.header("location"), std::nullopt);
}

void TestHttpResponseParser::failedBodyReadIsNoAnswer()
{
    // The connection fails, or answers more than it was asked for: the answer is unusable.
    for (const qint64 answered : {qint64(-1), qint64(4)}) {
        HttpResponseParser parser(1024);
        // Two of the five body bytes come with the head, so three remain for readBody.
        parser.feed("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhe");
        QCOMPARE(parser.bodyRemaining(), 3);
        QCOMPARE(parser.readBody(3, [&](char *, qint64) { return answered; }), State::Malformed);
        // With nothing remaining, a caller that loops on bodyRemaining stops after the failure.
        // The "he" received earlier is dropped too, unlike the body of an answer cut short by a
        // close.
        QCOMPARE(parser.bodyRemaining(), 0);
        QVERIFY(parser.takeBody().isEmpty());
        QVERIFY(!parser.keepsConnection());
    }
}

// The main function made here creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestHttpResponseParser)
#include "tst_HttpResponseParser.moc"
