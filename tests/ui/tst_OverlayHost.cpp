/*
 * Checks how an overlay sizes its panel, dims the window around it and announces itself to its
 * page. The first tests call the static size and cover calculations from tables. The later ones
 * show real hosts and follow one overlay through the page's bridge and the shared dimmer box, from
 * showing through closing to deletion. The dimmer box is shared by the whole process, so a test
 * has to retire what it reports there. The last test covers a panel that takes its height from its
 * content.
 */
#include "KitEnvironment.h"
#include "MacOverlayHost.h"
#include "MacPageOverlayBridge.h"
#include "MacWindowDimmer.h"
#include "MacWindowDimmerBox.h"
#include "OverlayPanelSurface.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

class TestOverlayHost : public QObject
{
    Q_OBJECT

private slots:
    void overlayPanel_data();
    void overlayPanel();
    void coversWindow_data();
    void coversWindow();
    void hostBesideTheSidebarDimsTheWholeWindow();
    void overlayRegistry();
    void panelFollowsItsContent();
};

void TestOverlayHost::overlayPanel_data()
{
    QTest::addColumn<QSizeF>("host");
    QTest::addColumn<double>("width"); // 0: none
    QTest::addColumn<double>("height"); // 0: none
    QTest::addColumn<QSizeF>("expected");

    // The panel may take the host's size less 112 in each direction. Here that leaves 888 × 688,
    // so the default of 640 × 680 fits.
    QTest::newRow("defaults") << QSizeF(1000, 800) << 0.0 << 0.0 << QSizeF(640, 680);
    QTest::newRow("wide wish bounded by the margins")
        << QSizeF(1000, 800) << 900.0 << 0.0 << QSizeF(888, 680);
    // 300 − 112 = 188 is below the floor of 360 × 320, so the floor wins and the panel is larger
    // than its host.
    QTest::newRow("tiny host keeps the floor")
        << QSizeF(300, 300) << 0.0 << 0.0 << QSizeF(360, 320);
    QTest::newRow("task detail") << QSizeF(1280, 840) << 480.0 << 0.0 << QSizeF(480, 680);
    // 600 − 112 = 488 is less than the 640 wished for, so the height is cut while the width stays
    // 480.
    QTest::newRow("low host") << QSizeF(1280, 600) << 480.0 << 640.0 << QSizeF(480, 488);
}

void TestOverlayHost::overlayPanel()
{
    QFETCH(QSizeF, host);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QSizeF, expected);
    const auto wish
        = [](double value) { return value > 0 ? std::optional<double>(value) : std::nullopt; };
    // Zero stands for no wish in the table and becomes an empty optional, which selects the
    // default size.
    QCOMPARE(MacOverlayHost::panelSize(host, wish(width), wish(height)), expected);
}

void TestOverlayHost::coversWindow_data()
{
    QTest::addColumn<QRectF>("window");
    QTest::addColumn<QRectF>("host");
    QTest::addColumn<bool>("covers");

    QTest::newRow("same rectangle") << QRectF(0, 0, 1280, 840) << QRectF(0, 0, 1280, 840) << true;
    QTest::newRow("within 11 points") << QRectF(0, 0, 1280, 840) << QRectF(0, 0, 1269, 829) << true;
    QTest::newRow("12 points narrower")
        << QRectF(0, 0, 1280, 840) << QRectF(0, 0, 1268, 840) << false;
    // The right edges meet, since 96 + 1184 = 1280, but the left edge and the width are off by 96.
    QTest::newRow("beside the sidebar")
        << QRectF(0, 0, 1280, 840) << QRectF(96, 0, 1184, 840) << false;
    // The rectangles are equal and the answer is still false: matching alone is not enough when
    // the window has no real size.
    QTest::newRow("degenerate window") << QRectF(0, 0, 1, 1) << QRectF(0, 0, 1, 1) << false;
}

void TestOverlayHost::coversWindow()
{
    QFETCH(QRectF, window);
    QFETCH(QRectF, host);
    QFETCH(bool, covers);
    QCOMPARE(MacOverlayHost::coversWindow(window, host), covers);
}

void TestOverlayHost::hostBesideTheSidebarDimsTheWholeWindow()
{
    QWidget window;
    window.resize(1280, 840);
    auto *page = new QWidget(&window);
    // Leaves a strip 96 wide at the left as the sidebar. The point (48, 400) tested below lies in
    // the middle of it.
    page->setGeometry(96, 0, 1184, 840);
    MacPageOverlayBridge bridge;
    // The bridge is set on the page before the host is made inside it, so that showing the host
    // can register there.
    KitEnvironment::setPageOverlayBridge(page, &bridge);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    bool allowClose = false;
    int closes = 0;
    auto *content = new QPushButton(QStringLiteral("内容"));
    MacOverlayHost::Options options;
    options.panelWidth = 480;
    options.panelHeight = 400;
    // Reads allowClose at each attempt, so the test can change the answer while the overlay is
    // open.
    options.canClose = [&] { return allowClose; };
    // The closing callback just counts. The host therefore survives a close, and its overlayID()
    // can still be used afterwards.
    auto *host = new MacOverlayHost(
        content, options, [&] { ++closes; }, page);
    host->show();
    QVERIFY(!host->coversWindow());
    QVERIFY(bridge.isPresented());

    MacWindowDimmer *dimmer = MacWindowDimmerBox::shared().view();
    QVERIFY(dimmer);
    QCOMPARE(dimmer->parentWidget(), &window);
    QCOMPARE(dimmer->geometry(), window.rect());
    // The panel is mapped to window coordinates because the dimmer is a child of the window and
    // fills it. Coordinates within the page would be 96 too far left.
    const QRectF hole(QPointF(host->panel()->mapTo(&window, QPoint(0, 0))),
                      QSizeF(host->panel()->size()));
    QCOMPARE(dimmer->hole(), hole);
    // The sidebar area is dimmed and takes no clicks; the panel's hole lets clicks through.
    QVERIFY(dimmer->dimRegion().contains(QPoint(48, 400)));
    QVERIFY(!dimmer->dimRegion().contains(hole.center().toPoint()));
    QSignalSpy clicked(content, &QPushButton::clicked);
    QTest::mouseClick(content, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);

    // A close test that refuses keeps everything.
    KitEnvironment::closeOverlay(content)();
    QCOMPARE(closes, 0);
    QVERIFY(MacWindowDimmerBox::shared().view());
    allowClose = true;
    KitEnvironment::closeOverlay(content)();
    QCOMPARE(closes, 1);
    // Closing removes the dimmer at once, although the host has not been deleted yet.
    QVERIFY(!MacWindowDimmerBox::shared().view());
    // A late report of the retired overlay changes nothing.
    MacWindowDimmerBox::shared().report(host->overlayID(), QUuid::createUuid(), &window, hole);
    QVERIFY(!MacWindowDimmerBox::shared().view());
    // Deleted by hand while the bridge and the captured locals still exist. The window was
    // declared before them, so its children would otherwise outlive them.
    delete host;
    QVERIFY(!bridge.isPresented());
}

void TestOverlayHost::overlayRegistry()
{
    MacPageOverlayBridge bridge;
    QSignalSpy published(&bridge, &MacPageOverlayBridge::presentedChanged);
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    bridge.registerOverlay(first, [] {});
    bridge.registerOverlay(first, [] {});
    QCOMPARE(bridge.order(), QList<QUuid> {first});
    // The second registration of the same id adds no entry but still emits the signal, which makes
    // two emissions for one entry.
    QCOMPARE(published.count(), 2);
    bridge.unregisterOverlay(second);
    // Removing an id that was not registered emits nothing.
    QCOMPARE(published.count(), 2);
    bridge.registerOverlay(second, [] {});
    bridge.unregisterOverlay(first);
    QVERIFY(bridge.isPresented());
    bridge.unregisterOverlay(second);
    QVERIFY(!bridge.isPresented());

    // Two holes: the newer shows; clearing it brings the older back; a stale reporter cannot
    // clear a newer one's hole.
    QWidget window;
    window.resize(800, 600);
    MacWindowDimmerBox &box = MacWindowDimmerBox::shared();
    const QUuid older = QUuid::createUuid();
    const QUuid newer = QUuid::createUuid();
    const QUuid olderSource = QUuid::createUuid();
    const QUuid newerSource = QUuid::createUuid();
    box.report(older, olderSource, &window, QRectF(10, 10, 100, 100));
    box.report(newer, newerSource, &window, QRectF(200, 200, 100, 100));
    QCOMPARE(box.view()->hole(), QRectF(200, 200, 100, 100));
    // The overlay is right but the source is not the one that reported its hole, so the call is
    // ignored.
    box.clearHole(newer, olderSource);
    QCOMPARE(box.view()->hole(), QRectF(200, 200, 100, 100));
    box.clearHole(newer, newerSource);
    QCOMPARE(box.view()->hole(), QRectF(10, 10, 100, 100));
    // Both are retired, including the newer one whose hole is already cleared, so that the shared
    // box is left without a view.
    box.retire(older);
    box.retire(newer);
    QVERIFY(!box.view());
}

// A panel sized to its content grows when a line appears in it (a refusal's hint) and shrinks
// when it goes, without a resize of the window.
void TestOverlayHost::panelFollowsItsContent()
{
    QWidget window;
    window.resize(1280, 840);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    for (int i = 0; i < 3; ++i) {
        auto *field = new QLabel(QStringLiteral("字段"), content);
        // A fixed height also sets the maximum height, which the loop below uses as the height
        // each label should have.
        field->setFixedHeight(40);
        layout->addWidget(field);
    }
    auto *hint = new QLabel(QStringLiteral("验证码错误"), content);
    hint->setFixedHeight(30);
    // A hidden widget takes no room in the layout, so the first height counts the three fields
    // alone.
    hint->hide();
    layout->addWidget(hint);
    MacOverlayHost::Options options;
    options.panelWidth = 420;
    options.fitsContent = true;
    auto *host = new MacOverlayHost(content, options, [] {}, &window);
    host->show();
    const int before = host->panel()->height();
    // The fitted height is the content's own size hint, with nothing added for a frame.
    QCOMPARE(before, content->sizeHint().height());

    hint->show();
    // The layout change is passed on through the event loop, so the new height is waited for
    // rather than read at once.
    QTRY_VERIFY(host->panel()->height() > before);
    QCOMPARE(host->panel()->height(), content->sizeHint().height());
    // Every row keeps its height: none is squashed to make room.
    for (const QLabel *label : content->findChildren<QLabel *>())
        QCOMPARE(label->height(), label->maximumHeight());
    hint->hide();
    QTRY_COMPARE(host->panel()->height(), before);
    delete host;
}

QTEST_MAIN(TestOverlayHost)
#include "tst_OverlayHost.moc"
