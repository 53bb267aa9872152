/*
 * Checks how an address, a name and a seed become a palette colour, an initial badge or a picture,
 * from the helper functions up to the widgets that show the result. A FakeFetch installed in the
 * shared AvatarCache takes the place of the network: it answers on a later turn of the event loop,
 * and the tests then read the avatar's content, the cache and the fake's counters. The cache
 * outlives each test, so cleanup() removes the fetch and the stored pictures, and a test that
 * expects requests installs its fetch before it shows an avatar.
 */
#include "AvatarAddress.h"
#include "AvatarCache.h"
#include "AvatarPalette.h"
#include "AvatarPicture.h"
#include "AvatarStack.h"
#include "CachedRemoteImage.h"
#include "FixedClock.h"
#include "KelvraAvatar.h"
#include "Motion.h"
#include "PaintCounter.h"
#include "PersonNameChip.h"
#include "TaskTile.h"
#include "TodayTask.h"

#include <QBuffer>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

// Encodes a picture of one opaque colour. PNG is lossless, so a test can look for the same colour
// again after decoding. The format is named in save() because a buffer has no file name to take it
// from.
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

// Stands in for the program's fetch: records each address and, after a turn of the event loop,
// answers with the body from the final address, or not at all.
struct FakeFetch
{
    // Read when the answer is given, not when the fetch starts, so a change made in between still
    // counts.
    QByteArray body;
    // When false the fetch still ends and raises finished, but its callback is never called.
    bool answers = true;
    std::optional<QUrl> finalUrl; // where a redirect ended; the address itself when none
    QList<QUrl> requests;
    // Fetches that ran to their end (answered or not), and those still in flight.
    int finished = 0;
    // Goes up with a request and down when the fetch object is destroyed, so it also falls for a
    // fetch deleted before its timer fired. The finished counter misses those.
    int inFlight = 0;
    // Receiver for the destroyed signals. As the last member it is destroyed first, which cuts
    // those connections before the counter they write to is gone.
    QObject context;

    // The returned function holds a pointer to this FakeFetch, so the object has to stay where it
    // is for as long as the cache may call the function.
    AvatarCache::Fetch fetch()
    {
        return [this](const QUrl &url, qint64, AvatarCache::FetchDone done) -> QObject * {
            requests.append(url);
            // The object has no parent. It stands for the running request, and whoever receives it
            // can delete it to cancel.
            auto *fetch = new QObject;
            ++inFlight;
            QObject::connect(fetch, &QObject::destroyed, &context, [this] { --inFlight; });
            // With the fetch as the timer's context, deleting the fetch also cancels the pending
            // answer. The address and callback are captured by value because the answer comes
            // after this call has returned.
            QTimer::singleShot(0, fetch, [this, fetch, url, done] {
                if (answers)
                    done(finalUrl.value_or(url), body);
                // Raised after the callback has returned, so a test that waits for finished knows
                // the answer was already handed over.
                ++finished;
                fetch->deleteLater();
            });
            return fetch;
        };
    }
};

} // namespace

// Qt Test runs a slot once for each row its _data partner adds, and runs cleanup() after each of
// those rows, so rows share no cached pictures.
class tst_Avatars : public QObject
{
    Q_OBJECT

private slots:
    // Set once before the first test and not reset by any of them, so it holds for the whole run.
    void initTestCase() { Motion::overrideReduceMotion(true); }
    void cleanup()
    {
        // The installed function points at a FakeFetch local to the test that has just ended, so
        // it must be replaced before another avatar asks for a picture.
        AvatarCache::shared().setFetch({});
        AvatarCache::shared().clear();
    }

    // A name counts only if it matches a palette name exactly: "blue" gives 0, while "Blue" is
    // ignored and the seed "abc" gives 6, the same as with no name at all.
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

    // Pins the exact hash values, so a changed hash would show here before it recoloured people.
    // Modulo 8 they leave 7, 6 and 3, the indices paletteColour() expects for the same three
    // seeds.
    void seedHashes()
    {
        QCOMPARE(AvatarPalette::seedHash(QString()), qint64(609887));
        QCOMPARE(AvatarPalette::seedHash(QStringLiteral("abc")), qint64(29798));
        QCOMPARE(AvatarPalette::seedHash(QStringLiteral("头像")), qint64(408899));
        // A long seed wraps around; it still yields an index.
        const int index = AvatarPalette::seedIndex(QString(200, QChar(0x10FF)));
        QVERIFY(index >= 0 && index < 8);
    }

    // Whitespace is trimmed at both ends but encoded inside the address. An escape already present
    // is kept: "a%20b" does not become "a%2520b".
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
        // The result is optional. The blank rows end at the check for no value, and the others
        // verify it before reading through it.
        const auto url = AvatarAddress::normalizedAvatarURL(text);
        if (expected.isEmpty()) {
            QVERIFY(!url);
            return;
        }
        QVERIFY(url);
        // Compared fully encoded, since the default string form of a QUrl may show escapes decoded
        // and hide a difference.
        QCOMPARE(url->toString(QUrl::FullyEncoded), expected);
    }

    void addressAcceptance_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind"); // remote, inline or refused
        // A real PNG, because the inline rows have to decode as well as parse.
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

    // Sorts each address with the helpers first, then gives the same text to a widget, so the two
    // cannot drift apart unnoticed.
    void addressAcceptance()
    {
        QFETCH(QString, text);
        QFETCH(QString, kind);
        const auto bytes = AvatarAddress::inlineImageBytes(text);
        // Inline needs both steps: bytes taken from the data address, and a picture decoded from
        // them.
        const bool isInline = bytes && !AvatarAddress::decodeImage(*bytes).isNull();
        const auto url = AvatarAddress::normalizedAvatarURL(text);
        const bool isRemote = !isInline && url && AvatarAddress::isFetchable(*url);
        QCOMPARE(isInline, kind == QLatin1String("inline"));
        QCOMPARE(isRemote, kind == QLatin1String("remote"));

        FakeFetch network;
        network.body = pngBytes(Qt::blue);
        AvatarCache::shared().setFetch(network.fetch());
        KelvraAvatar avatar(text, QStringLiteral("王"), 36, Qt::darkGreen);
        avatar.show();
        // Only a remote address may reach the fetch. An inline picture is drawn from its own bytes
        // and a refused address asks for nothing.
        QTRY_COMPARE(network.requests.size(), isRemote ? 1 : 0);
        if (isRemote)
            QCOMPARE(network.requests.first().scheme(), QStringLiteral("https"));
    }

    void oversizedImagesAreRefused()
    {
        // Refused for its width of 5000 pixels, although it is only 10 high and its file is small.
        QVERIFY(AvatarAddress::decodeImage(pngBytes(Qt::red, {5000, 10})).isNull());
        QVERIFY(!AvatarAddress::decodeImage(pngBytes(Qt::red, {256, 256})).isNull());
        const QString huge = QStringLiteral("data:image/png;base64,")
            + QString(AvatarAddress::maxImageBytes * 2, QLatin1Char('A'));
        // Four base64 characters carry three bytes, so twice maxImageBytes in characters would
        // decode to about one and a half times the limit.
        QVERIFY(!AvatarAddress::inlineImageBytes(huge));
    }

    // What the fetch hands back decides what shows; the answer's status and headers are the
    // fetcher's (the service suite checks them).
    void fetchOutcomes_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("finalUrl");
        QTest::addColumn<bool>("shown");
        QTest::newRow("picture") << true << "https://cdn.example.com/p.png" << true;
        QTest::newRow("failed fetch") << false << "https://cdn.example.com/p.png" << false;
        QTest::newRow("redirected to http") << true << "http://cdn.example.com/p.png" << false;
    }

    void fetchOutcomes()
    {
        QFETCH(bool, answers);
        QFETCH(QString, finalUrl);
        QFETCH(bool, shown);
        FakeFetch network;
        network.answers = answers;
        // Has no effect in the row where the fetch does not answer, as it is read only when the
        // callback is called.
        network.finalUrl = QUrl(finalUrl);
        network.body = pngBytes(Qt::blue);
        AvatarCache::shared().setFetch(network.fetch());
        KelvraAvatar avatar(QStringLiteral("https://cdn.example.com/p.png"), QStringLiteral("李"),
                            36, Qt::darkGreen);
        avatar.show();
        // Waits for the fetch to end rather than for a picture, since two of the three rows must
        // end without one.
        QTRY_COMPARE(network.finished, 1);
        QCOMPARE(network.requests.size(), 1);
        QCOMPARE(avatar.content() == KelvraAvatar::Content::RemotePicture, shown);
        const QUrl url(QStringLiteral("https://cdn.example.com/p.png"));
        // Looked up under the address first asked for. A refused redirect must leave nothing
        // there, or the next avatar would show it from the cache.
        QCOMPARE(!AvatarCache::shared().cached(url).isNull(), shown);
    }

    // Without a fetch installed the kit sends nothing and keeps the badge.
    void noFetchKeepsTheBadge()
    {
        KelvraAvatar avatar(QStringLiteral("https://cdn.example.com/p.png"), QStringLiteral("李"),
                            36, Qt::darkGreen);
        avatar.show();
        // Gives any queued load a turn to run before the badge is checked.
        QCoreApplication::processEvents();
        QVERIFY(avatar.content() == KelvraAvatar::Content::InitialBadge);
    }

    void secondAvatarComesFromTheCache()
    {
        FakeFetch network;
        network.body = pngBytes(Qt::blue);
        AvatarCache::shared().setFetch(network.fetch());
        const QString address = QStringLiteral("http://cdn.example.com/same.png");
        KelvraAvatar first(address, QStringLiteral("A"), 24, Qt::gray);
        first.show();
        QTRY_VERIFY(first.content() == KelvraAvatar::Content::RemotePicture);
        KelvraAvatar second(address, QStringLiteral("A"), 24, Qt::gray);
        second.show();
        // Checked at once, with no turn of the event loop after show(): a cached picture has to be
        // there without a flash of the badge.
        QVERIFY(second.content() == KelvraAvatar::Content::RemotePicture);
        QCOMPARE(network.requests.size(), 1);
    }

    void undecodableBodyKeepsTheBadge()
    {
        FakeFetch network;
        network.body = QByteArrayLiteral("<html>not a picture</html>");
        AvatarCache::shared().setFetch(network.fetch());
        KelvraAvatar avatar(QStringLiteral("https://cdn.example.com/bad.png"), QStringLiteral("B"),
                            24, Qt::gray);
        avatar.show();
        QTRY_COMPARE(network.finished, 1);
        QCOMPARE(network.requests.size(), 1);
        // The fetch did answer here, so it is the failed decoding that keeps the badge.
        QVERIFY(avatar.content() == KelvraAvatar::Content::InitialBadge);
    }

    // A tile paints its avatar itself: it loads the picture once shown and repaints when it
    // arrives; a tile hidden before the answer drops the load.
    void paintedAvatarLoadsWhileShown()
    {
        FakeFetch network;
        network.body = pngBytes(Qt::blue);
        AvatarCache::shared().setFetch(network.fetch());
        FixedClock clock(QDateTime(QDate(2025, 3, 5), QTime(9, 0), QTimeZone("Asia/Shanghai")));
        TodayTask task;
        task.id() = QStringLiteral("t1");
        task.assigneeName() = QStringLiteral("李娜");
        task.setAssigneeAvatarUrl(QStringLiteral("https://cdn.example.com/tile.png"));
        TaskTile tile(clock);
        tile.setTask(task);
        tile.resize(320, 172);
        // The tile has its task but is not shown yet; even after a turn of the event loop it must
        // not have asked for the picture.
        QCoreApplication::processEvents();
        QVERIFY(network.requests.isEmpty());
        QVERIFY(tile.avatar()->content() == KelvraAvatar::Content::InitialBadge);

        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        // Starts counting only once the window is exposed, so earlier paints are left out.
        PaintCounter counter(&tile);
        QTRY_VERIFY(tile.avatar()->content() == KelvraAvatar::Content::RemotePicture);
        QCOMPARE(network.requests.size(), 1);
        QTRY_VERIFY(counter.count > 0);
        const QImage image = tile.grab().toImage();
        // The layout is in logical points and the grabbed image in device pixels, hence the
        // scaling. At a ratio of 2, a centre at (30, 40) is read at (60, 80).
        const QPoint centre = tile.layout().avatar->center() * image.devicePixelRatio();
        const QColor painted = image.pixelColor(centre);
        QVERIFY2(painted.blue() > 220 && painted.red() < 20 && painted.green() < 20,
                 qPrintable(painted.name()));

        // Another person on a hidden tile: the load in flight goes with the hiding.
        task.setAssigneeAvatarUrl(QStringLiteral("https://cdn.example.com/other.png"));
        // The tile is still visible, so the new address starts loading at once. No turn of the
        // event loop comes before hide(), so the fake cannot have answered yet.
        tile.setTask(task);
        QVERIFY(tile.avatar()->isLoading());
        tile.hide();
        QVERIFY(!tile.avatar()->isLoading());
        // The dropped fetch is gone before it answers, or answers to no one.
        QTRY_COMPARE(network.inFlight, 0);
        QVERIFY(tile.avatar()->content() == KelvraAvatar::Content::InitialBadge);
        // The dropped load must not fill the cache either.
        QVERIFY(AvatarCache::shared().cached(QUrl(*task.assigneeAvatarUrl())).isNull());
    }

    void personChipWithoutName()
    {
        // With no name there is no avatar, only a general accessible name and a small fixed size.
        PersonNameChip empty(QString(), std::nullopt, QString(), QString());
        QVERIFY(!empty.avatar());
        QCOMPARE(empty.accessibleName(), QStringLiteral("任务负责人"));
        QCOMPARE(empty.sizeHint(), QSize(20, 14));

        PersonNameChip named(QStringLiteral("李娜"), std::nullopt, QStringLiteral("none"),
                             QString());
        QVERIFY(named.avatar());
        // "none" is not a palette name, so the colour comes from hashing a seed, here the person's
        // name.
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
        // Three people and one colour make three items: the colours become items of their own only
        // when there are no people, as in the stack of dots below.
        QCOMPARE(stack.items().size(), 3);
        // The first item lies on top: it is the last child in stacking order.
        const QObjectList children = stack.children();
        QVERIFY(children.indexOf(stack.items().at(0)) > children.indexOf(stack.items().at(1)));
        QVERIFY(children.indexOf(stack.items().at(1)) > children.indexOf(stack.items().at(2)));
        // Neighbours start 16 points apart, so the step does not depend on the order they are
        // stacked in.
        QCOMPARE(stack.items().at(1)->x() - stack.items().at(0)->x(), 16);

        AvatarStack dots({}, {Qt::red, Qt::blue});
        QCOMPARE(dots.items().size(), 2);
        const QObjectList dotChildren = dots.children();
        // Dots stack the other way round from people: the later dot lies on top.
        QVERIFY(dotChildren.indexOf(dots.items().at(1)) > dotChildren.indexOf(dots.items().at(0)));

        AvatarStack none({}, {});
        QVERIFY(none.items().isEmpty());
    }
};

// The class is declared in this source file, so its generated moc code has to be included after
// it.
QTEST_MAIN(tst_Avatars)
#include "tst_Avatars.moc"
