/*
 * Checks which answers HttpImageFetcher hands to its callback, using a network manager that
 * replies from memory. FakeNetwork records each request and returns a FakeReply with the preset
 * status and body, and the reply announces its end on a later turn of the event loop. The tests
 * therefore wait for the finished counter before they judge whether the callback ran.
 */
#include "HttpImageFetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

// Answers every request with one status and body, after a turn of the event loop.
class FakeReply : public QNetworkReply
{
public:
    FakeReply(const QNetworkRequest &request, int status, const QByteArray &body, QObject *parent)
        : QNetworkReply(parent)
        , m_body(body)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        open(QIODevice::ReadOnly);
        // Signals sent from the constructor would reach nobody, because the receiver can connect
        // only after createRequest has returned the reply.
        QTimer::singleShot(0, this, [this] {
            emit readyRead();
            emit finished();
        });
    }
    // An abort does not stop the timer, so finished is still emitted and a test waiting for it can
    // go on.
    void abort() override { }
    qint64 bytesAvailable() const override
    {
        // QIODevice may have moved bytes from m_body into its own buffer before the caller reads
        // them, so that buffer is added or the count would be too low.
        return m_body.size() - m_offset + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        // Once the body is used up this gives 0, and earlier reads carry on from m_offset.
        const qint64 n = qMin(max, qint64(m_body.size() - m_offset));
        memcpy(data, m_body.constData() + m_offset, size_t(n));
        m_offset += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_offset = 0;
};

class FakeNetwork : public QNetworkAccessManager
{
public:
    // Status and body are passed to a reply when it is created, so a test sets them before it
    // calls fetch.
    int status = 200;
    QByteArray body;
    QList<QNetworkRequest> requests;
    // Replies that have finished; the fetcher hears each in the same emission.
    int finished = 0;

protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &request, QIODevice *) override
    {
        requests.append(request);
        // The manager is the parent and deletes the reply with itself if nothing has deleted it
        // earlier.
        auto *reply = new FakeReply(request, status, body, this);
        connect(reply, &QNetworkReply::finished, this, [this] { ++finished; });
        return reply;
    }
};

} // namespace

// The picture fetcher of the interface: only a 200 answer within the byte cap is handed on, and
// the request carries no credentials.
class tst_ImageFetch : public QObject
{
    Q_OBJECT

private slots:
    void responseStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("handed");
        QTest::newRow("200") << 200 << true;
        // Even another success status such as 201 is not handed on.
        QTest::newRow("201") << 201 << false;
        QTest::newRow("304") << 304 << false;
        QTest::newRow("404") << 404 << false;
    }

    void responseStatus()
    {
        QFETCH(int, status);
        QFETCH(bool, handed);
        // Declared before the fetcher, the manager is destroyed after it and outlives its use.
        FakeNetwork network;
        network.status = status;
        network.body = QByteArrayLiteral("picture");
        HttpImageFetcher fetcher;
        fetcher.setNetworkAccessManager(&network);
        std::optional<QByteArray> body;
        const QUrl url(QStringLiteral("https://cdn.example.com/p.png"));
        fetcher.fetch(url, 1024, [&](const QUrl &finalUrl, const QByteArray &bytes) {
            QCOMPARE(finalUrl, url);
            body = bytes;
        });
        // Waiting here keeps the test independent of whether fetch sends its request at once or
        // later.
        QTRY_COMPARE(network.requests.size(), 1);
        const QNetworkRequest &request = network.requests.first();
        QCOMPARE(request.rawHeader("User-Agent"), QByteArray("Mozilla/5.0"));
        QVERIFY(!request.hasRawHeader("Authorization"));
        // The timeout is in milliseconds, so a transfer may stall for eight seconds.
        QCOMPARE(request.transferTimeout(), 8000);
        QTRY_COMPARE(network.finished, 1);
        // The optional tells a callback that never ran from one that was given empty bytes.
        QCOMPARE(body.has_value(), handed);
        if (handed)
            QCOMPARE(*body, QByteArrayLiteral("picture"));
    }

    void bodyOverTheCapIsDropped()
    {
        FakeNetwork network;
        network.body = QByteArray(2048, 'x');
        HttpImageFetcher fetcher;
        fetcher.setNetworkAccessManager(&network);
        bool handed = false;
        // The body has 2048 bytes, one more than the cap, so it must be dropped whole and not cut
        // to 2047.
        fetcher.fetch(QUrl(QStringLiteral("https://cdn.example.com/big.png")), 2047,
                      [&](const QUrl &, const QByteArray &) { handed = true; });
        QTRY_COMPARE(network.finished, 1);
        QCOMPARE(network.requests.size(), 1);
        QVERIFY(!handed);
    }
};

QTEST_GUILESS_MAIN(tst_ImageFetch)
#include "tst_ImageFetch.moc"
