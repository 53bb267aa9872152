#include "AvatarAddress.h"
#include "AvatarCache.h"
#include "AvatarPalette.h"
#include "AvatarStack.h"
#include "CachedRemoteImage.h"
#include "KelvraAvatar.h"
#include "Motion.h"
#include "PersonNameChip.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QtTest>

namespace {

QByteArray pngBytes(const QColor &color, QSize size = {8, 8})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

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
        QTimer::singleShot(0, this, [this] {
            emit readyRead();
            emit finished();
        });
    }
    void abort() override { }
    qint64 bytesAvailable() const override
    {
        return m_body.size() - m_offset + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 max) override
    {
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
    int status = 200;
    QByteArray body;
    QList<QNetworkRequest> requests;

protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &request, QIODevice *) override
    {
        requests.append(request);
        return new FakeReply(request, status, body, this);
    }
};

} // namespace

class tst_Avatars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Motion::overrideReduceMotion(true); }
    void cleanup()
    {
        AvatarCache::shared().setNetworkAccessManager(nullptr);
        AvatarCache::shared().clear();
    }

    void paletteColour_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("palette name wins") << "abc"
                                           << "blue" << 0;
        QTest::newRow("capitalised name hashes") << "abc"
                                                 << "Blue" << 6;
        QTest::newRow("empty seed hashes user") << ""
                                                << "none" << 7;
        QTest::newRow("abc") << "abc"
                             << "" << 6;
        QTest::newRow("chinese seed") << "头像"
                                      << "" << 3;
        QTest::newRow("rose by name") << "x"
                                      << "rose" << 7;
    }

    void paletteColour()
    {
        QFETCH(QString, seed);
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(AvatarPalette::avatarPaletteColor(seed, name), AvatarPalette::colorAt(index));
    }

    void seedHashes()
    {
        QCOMPARE(AvatarPalette::seedHash(QString()), qint64(609887));
        QCOMPARE(AvatarPalette::seedHash(QStringLiteral("abc")), qint64(29798));
        QCOMPARE(AvatarPalette::seedHash(QStringLiteral("头像")), qint64(408899));
        // A long seed wraps around; it still yields an index.
        const int index = AvatarPalette::seedIndex(QString(200, QChar(0x10FF)));
        QVERIFY(index >= 0 && index < 8);
    }

    void normalizedAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: no URL
        QTest::newRow("http upgraded and trimmed") << "  http://cdn.example.com/a.png?x=1 \n"
                                                   << "https://cdn.example.com/a.png?x=1";
        QTest::newRow("scheme-relative") << "//cdn.example.com/a.png"
                                         << "https://cdn.example.com/a.png";
        QTest::newRow("https kept") << "https://cdn.example.com/a%20b.png"
                                    << "https://cdn.example.com/a%20b.png";
        QTest::newRow("spaces encoded") << "https://cdn.example.com/a b.png"
                                        << "https://cdn.example.com/a%20b.png";
        QTest::newRow("chinese encoded") << "https://cdn.example.com/头像.png"
                                         << "https://cdn.example.com/%E5%A4%B4%E5%83%8F.png";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "  \n "
                               << "";
    }

    void normalizedAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto url = AvatarAddress::normalizedAvatarURL(text);
        if (expected.isEmpty()) {
            QVERIFY(!url);
            return;
        }
        QVERIFY(url);
        QCOMPARE(url->toString(QUrl::FullyEncoded), expected);
    }

    void addressAcceptance_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind"); // remote, inline or refused
        const QString png = QString::fromLatin1(pngBytes(Qt::red).toBase64());
        QTest::newRow("https") << "https://cdn.example.com/a.png"
                               << "remote";
        QTest::newRow("http upgraded") << "http://cdn.example.com/a.png"
                                       << "remote";
        QTest::newRow("data image") << "data:image/png;base64," + png << "inline";
        QTest::newRow("data image with a line break")
            << "data:image/png;base64," + png.left(8) + "\n" + png.mid(8) << "refused";
        QTest::newRow("data without comma") << "data:image/png;base64"
                                            << "refused";
        QTest::newRow("data text") << "data:text/html;base64,PGI+"
                                   << "refused";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "refused";
        QTest::newRow("qrc") << "qrc:/kelvra/icons/x.svg"
                             << "refused";
        QTest::newRow("ftp") << "ftp://example.com/a.png"
                             << "refused";
        QTest::newRow("https without host") << "https:///a.png"
                                            << "refused";
    }

    void addressAcceptance()
    {
        QFETCH(QString, text);
        QFETCH(QString, kind);
        const auto bytes = AvatarAddress::inlineImageBytes(text);
        const bool isInline = bytes && !AvatarAddress::decodeImage(*bytes).isNull();
        const auto url = AvatarAddress::normalizedAvatarURL(text);
        const bool isRemote = !isInline && url && AvatarAddress::isFetchable(*url);
        QCOMPARE(isInline, kind == QLatin1String("inline"));
        QCOMPARE(isRemote, kind == QLatin1String("remote"));

        FakeNetwork network;
        network.body = pngBytes(Qt::blue);
        AvatarCache::shared().setNetworkAccessManager(&network);
        KelvraAvatar avatar(text, QStringLiteral("王"), 36, Qt::darkGreen);
        avatar.show();
        QTRY_COMPARE(network.requests.size(), isRemote ? 1 : 0);
        if (isRemote)
            QCOMPARE(network.requests.first().url().scheme(), QStringLiteral("https"));
    }

    void oversizedImagesAreRefused()
    {
        QVERIFY(AvatarAddress::decodeImage(pngBytes(Qt::red, {5000, 10})).isNull());
        QVERIFY(!AvatarAddress::decodeImage(pngBytes(Qt::red, {256, 256})).isNull());
        const QString huge = QStringLiteral("data:image/png;base64,")
            + QString(AvatarAddress::maxImageBytes * 2, QLatin1Char('A'));
        QVERIFY(!AvatarAddress::inlineImageBytes(huge));
    }

    void responseStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("shown");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("201") << 201 << false;
        QTest::newRow("304") << 304 << false;
        QTest::newRow("404") << 404 << false;
    }

    void responseStatus()
    {
        QFETCH(int, status);
        QFETCH(bool, shown);
        FakeNetwork network;
        network.status = status;
        network.body = pngBytes(Qt::blue);
        AvatarCache::shared().setNetworkAccessManager(&network);
        KelvraAvatar avatar(QStringLiteral("https://cdn.example.com/p.png"), QStringLiteral("李"),
                            36, Qt::darkGreen);
        avatar.show();
        QTRY_COMPARE(network.requests.size(), 1);
        const QNetworkRequest &request = network.requests.first();
        QCOMPARE(request.rawHeader("User-Agent"), QByteArray("Mozilla/5.0"));
        QVERIFY(!request.hasRawHeader("Authorization"));
        QCOMPARE(request.transferTimeout(), 8000);
        QTest::qWait(20);
        QCOMPARE(avatar.content() == KelvraAvatar::Content::RemotePicture, shown);
        const QUrl url(QStringLiteral("https://cdn.example.com/p.png"));
        QCOMPARE(!AvatarCache::shared().cached(url).isNull(), shown);
    }

    void secondAvatarComesFromTheCache()
    {
        FakeNetwork network;
        network.body = pngBytes(Qt::blue);
        AvatarCache::shared().setNetworkAccessManager(&network);
        const QString address = QStringLiteral("http://cdn.example.com/same.png");
        KelvraAvatar first(address, QStringLiteral("A"), 24, Qt::gray);
        first.show();
        QTRY_VERIFY(first.content() == KelvraAvatar::Content::RemotePicture);
        KelvraAvatar second(address, QStringLiteral("A"), 24, Qt::gray);
        second.show();
        QVERIFY(second.content() == KelvraAvatar::Content::RemotePicture);
        QCOMPARE(network.requests.size(), 1);
    }

    void undecodableBodyKeepsTheBadge()
    {
        FakeNetwork network;
        network.body = QByteArrayLiteral("<html>not a picture</html>");
        AvatarCache::shared().setNetworkAccessManager(&network);
        KelvraAvatar avatar(QStringLiteral("https://cdn.example.com/bad.png"), QStringLiteral("B"),
                            24, Qt::gray);
        avatar.show();
        QTRY_COMPARE(network.requests.size(), 1);
        QTest::qWait(20);
        QVERIFY(avatar.content() == KelvraAvatar::Content::InitialBadge);
    }

    void personChipWithoutName()
    {
        PersonNameChip empty(QString(), std::nullopt, QString(), QString());
        QVERIFY(!empty.avatar());
        QCOMPARE(empty.accessibleName(), QStringLiteral("任务负责人"));
        QCOMPARE(empty.sizeHint(), QSize(20, 14));

        PersonNameChip named(QStringLiteral("李娜"), std::nullopt, QStringLiteral("none"),
                             QString());
        QVERIFY(named.avatar());
        QCOMPARE(named.avatar()->fallback(),
                 AvatarPalette::avatarPaletteColor(QStringLiteral("李娜"), QString()));
        QCOMPARE(named.avatar()->initial(), QStringLiteral("李"));
    }

    void avatarStackOrder()
    {
        const QList<ProjectPerson> people
            = {{QStringLiteral("甲"), std::nullopt, QString("1"), {}},
               {QStringLiteral("乙"), std::nullopt, QString("2"), {}},
               {QStringLiteral("丙"), std::nullopt, QString("3"), {}}};
        AvatarStack stack(people, {Qt::red});
        QCOMPARE(stack.items().size(), 3);
        // The first item lies on top: it is the last child in stacking order.
        const QObjectList children = stack.children();
        QVERIFY(children.indexOf(stack.items().at(0)) > children.indexOf(stack.items().at(1)));
        QVERIFY(children.indexOf(stack.items().at(1)) > children.indexOf(stack.items().at(2)));
        QCOMPARE(stack.items().at(1)->x() - stack.items().at(0)->x(), 16);

        AvatarStack dots({}, {Qt::red, Qt::blue});
        QCOMPARE(dots.items().size(), 2);
        const QObjectList dotChildren = dots.children();
        QVERIFY(dotChildren.indexOf(dots.items().at(1)) > dotChildren.indexOf(dots.items().at(0)));

        AvatarStack none({}, {});
        QVERIFY(none.items().isEmpty());
    }
};

QTEST_MAIN(tst_Avatars)
#include "tst_Avatars.moc"
