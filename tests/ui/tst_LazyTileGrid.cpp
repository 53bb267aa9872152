#include "LazyTileGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

QStringList numberedKeys(int count, const QString &prefix = QStringLiteral("k"))
{
    QStringList keys;
    for (int i = 0; i < count; ++i)
        keys << prefix + QString::number(i);
    return keys;
}

// A 400 × 300 view scrolling a column with a heading and the grid under it, as a page does.
struct Fixture
{
    QScrollArea area;
    LazyTileGrid *grid = nullptr;
    QStringList keys;
    int made = 0;
    QStringList bound;

    Fixture()
    {
        area.resize(400, 300);
        area.setWidgetResizable(true);
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *heading = new QLabel(QStringLiteral("heading"), content);
        heading->setFixedHeight(50);
        column->addWidget(heading);
        grid = new LazyTileGrid(
            [this](QWidget *parent) {
                ++made;
                return new QLabel(parent);
            },
            [this](QWidget *tile, qsizetype index) {
                static_cast<QLabel *>(tile)->setText(keys.at(index));
                bound << keys.at(index);
            },
            content);
        column->addWidget(grid);
        column->addStretch(1);
        area.setWidget(content);
        grid->setScrollArea(&area);
        grid->setShape({2, 0, 100, 10, QMargins(0, 0, 0, 20), std::nullopt});
        area.show();
    }

    void setKeys(const QStringList &next)
    {
        keys = next;
        grid->setKeys(next);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (QWidget *tile : grid->tiles()) {
            if (tile->isVisible())
                texts << static_cast<QLabel *>(tile)->text();
        }
        return texts;
    }
};

} // namespace

class tst_LazyTileGrid : public QObject
{
    Q_OBJECT

private slots:
    void buildsOnlyTheTilesNearTheView();
    void keepsEachTileOnItsKey();
    void shapeAndSizes_data();
    void shapeAndSizes();
    void repeatedKeysGetTilesOfTheirOwn();
    void withoutScrollAreaEveryTileIsBuilt();
    void heldDirectlyByAScrollAreaStaysSeeThrough();
    void tabWalksEveryTileInTheListsOrder_data();
    void tabWalksEveryTileInTheListsOrder();
};

void tst_LazyTileGrid::buildsOnlyTheTilesNearTheView()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.area));
    f.setKeys(numberedKeys(10000));
    QCOMPARE(f.grid->height(), 5000 * 110 - 10 + 20);
    // The grid starts 50 down a 300-high view and the margin is half the view on each side:
    // rows 0 to 3 of 110.
    QCOMPARE(f.shownTexts(), numberedKeys(8));
    QCOMPARE(f.made, 8);
    QCOMPARE(f.grid->tiles().first()->geometry(), QRect(0, 0, 195, 100));
    QCOMPARE(f.grid->tiles().at(3)->geometry(), QRect(205, 110, 195, 100));

    // Far down the list the same tiles serve other keys.
    f.area.verticalScrollBar()->setValue(50 + 110 * 4000);
    const QStringList shown = f.shownTexts();
    QVERIFY(shown.contains(QStringLiteral("k8000")));
    QVERIFY(shown.contains(QStringLiteral("k8001")));
    QVERIFY(!shown.contains(QStringLiteral("k0")));
    QCOMPARE(f.made, 14);
    for (QWidget *tile : f.grid->tiles()) {
        const QRect inView(tile->mapTo(f.area.viewport(), QPoint(0, 0)), tile->size());
        QVERIFY(inView.intersects(f.area.viewport()->rect().adjusted(0, -150, 0, 150)));
    }
    // Scrolling binds only the tiles that change keys.
    f.bound.clear();
    f.area.verticalScrollBar()->setValue(f.area.verticalScrollBar()->value() + 110);
    QCOMPARE(f.bound.size(), 2);
}

void tst_LazyTileGrid::keepsEachTileOnItsKey()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.area));
    f.setKeys({"a", "b", "c", "d"});
    QWidget *c = f.grid->tileForKey(QStringLiteral("c"));
    QVERIFY(c);
    QCOMPARE(c->pos(), QPoint(0, 110));

    // A key put in front moves the others on; their tiles go with them and are bound again.
    f.bound.clear();
    f.setKeys({"z", "a", "b", "c", "d"});
    QCOMPARE(f.grid->tileForKey(QStringLiteral("c")), c);
    QCOMPARE(c->pos(), QPoint(205, 110));
    QCOMPARE(f.shownTexts(), QStringList({"z", "a", "b", "c", "d"}));
    QCOMPARE(f.bound, QStringList({"z", "a", "b", "c", "d"}));
    QCOMPARE(f.made, 5);

    // A dropped key's tile waits hidden and serves the next new key.
    f.setKeys({"a", "c"});
    QCOMPARE(f.shownTexts(), QStringList({"a", "c"}));
    QCOMPARE(f.grid->tileForKey(QStringLiteral("c")), c);
    f.setKeys({"a", "c", "new1", "new2", "new3"});
    QCOMPARE(f.made, 5);
    QCOMPARE(f.shownTexts(), QStringList({"a", "c", "new1", "new2", "new3"}));

    f.setKeys({});
    QVERIFY(f.grid->tiles().isEmpty());
    QVERIFY(!c->isVisible());
    QCOMPARE(f.grid->height(), 0 + 20);
}

void tst_LazyTileGrid::shapeAndSizes_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("tileWidth");
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("last");
    // The gap between rows when it differs from the one between columns (10), else −1.
    QTest::addColumn<int>("rowSpacing");

    // Columns share the width out: (400 − 2 × 10) / 3 = 126.
    QTest::newRow("stretched columns")
        << 3 << 0 << 7 << QSize(400, 3 * 100 + 2 * 10 + 20) << QRect(0, 220, 126, 100) << -1;
    // A row not filled shares out the width less the gaps between the tiles it holds.
    QTest::newRow("row partly filled")
        << 3 << 0 << 2 << QSize(400, 100 + 20) << QRect(130 + 10, 0, 130, 100) << -1;
    // One row of tiles of their own width is as wide as they are.
    QTest::newRow("one row") << 5 << 60 << 5 << QSize(5 * 60 + 4 * 10, 120)
                             << QRect(4 * 70, 0, 60, 100) << -1;
    QTest::newRow("row with fewer keys than columns")
        << 5 << 60 << 2 << QSize(2 * 60 + 10, 120) << QRect(70, 0, 60, 100) << -1;
    // Rows closer than columns: the height and the rows' places follow the row gap, the
    // columns keep theirs.
    QTest::newRow("row gap of its own")
        << 3 << 0 << 7 << QSize(400, 3 * 100 + 2 * 4 + 20) << QRect(0, 208, 126, 100) << 4;
    QTest::newRow("row gap of its own, tiles of their own width")
        << 2 << 60 << 3 << QSize(2 * 60 + 10, 2 * 100 + 30 + 20) << QRect(0, 130, 60, 100) << 30;
    QTest::newRow("no row gap") << 2 << 0 << 4 << QSize(400, 2 * 100 + 20)
                                << QRect(200 + 5, 100, 195, 100) << 0;
}

void tst_LazyTileGrid::shapeAndSizes()
{
    QFETCH(int, columns);
    QFETCH(int, tileWidth);
    QFETCH(int, count);
    QFETCH(QSize, size);
    QFETCH(QRect, last);
    QFETCH(int, rowSpacing);

    QWidget window;
    window.resize(400, 600);
    LazyTileGrid grid([](QWidget *parent) { return new QWidget(parent); },
                      [](QWidget *, qsizetype) {}, &window);
    LazyTileGrid::Shape shape {columns, tileWidth, 100, 10, QMargins(0, 0, 0, 20), std::nullopt};
    if (rowSpacing >= 0)
        shape.rowSpacing = rowSpacing;
    grid.setShape(shape);
    grid.setKeys(numberedKeys(count));
    if (tileWidth == 0)
        grid.resize(400, grid.height());
    window.show();
    QCOMPARE(grid.size(), size);
    QCOMPARE(grid.tiles().size(), count);
    QCOMPARE(grid.tiles().constLast()->geometry(), last);
}

void tst_LazyTileGrid::repeatedKeysGetTilesOfTheirOwn()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.area));
    f.setKeys({"a", "a", "b"});
    QCOMPARE(f.shownTexts(), QStringList({"a", "a", "b"}));
    QCOMPARE(f.made, 3);
    f.setKeys({"b"});
    QCOMPARE(f.shownTexts(), QStringList({"b"}));
}

void tst_LazyTileGrid::withoutScrollAreaEveryTileIsBuilt()
{
    QWidget window;
    LazyTileGrid grid([](QWidget *parent) { return new QWidget(parent); },
                      [](QWidget *, qsizetype) {}, &window);
    grid.setShape({4, 0, 10, 0, {}, std::nullopt});
    grid.setKeys(numberedKeys(100));
    QCOMPARE(grid.tiles().size(), 100);
}

// A scroll area fills the widget it holds; the grid must stay clear of it, or what lies
// behind the area shows through its gaps (seen in a list inside an overlay panel).
void tst_LazyTileGrid::heldDirectlyByAScrollAreaStaysSeeThrough()
{
    QScrollArea area;
    auto *grid = new LazyTileGrid([](QWidget *parent) { return new QLabel(parent); },
                                  [](QWidget *, qsizetype) {});
    area.setWidget(grid);
    grid->setScrollArea(&area);
    QVERIFY(!grid->autoFillBackground());
}

void tst_LazyTileGrid::tabWalksEveryTileInTheListsOrder_data()
{
    QTest::addColumn<bool>("stopInside");
    QTest::newRow("each tile a stop") << false;
    QTest::newRow("a stop inside each tile") << true;
}

void tst_LazyTileGrid::tabWalksEveryTileInTheListsOrder()
{
    QFETCH(bool, stopInside);
    // A field, a 400 × 300 view of a two-column grid of buttons, and a button after it.
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    column->addWidget(before);
    auto *area = new QScrollArea(&window);
    area->setFixedSize(400, 300);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As the kit's style has it: the area is no stop of its own.
    area->setFocusPolicy(Qt::ClickFocus);
    auto *content = new QWidget;
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    QStringList keys = numberedKeys(60);
    // A tile is a button, or a row that is no stop with a button in it.
    const auto make = [stopInside](QWidget *parent) -> QWidget * {
        if (!stopInside)
            return new QPushButton(parent);
        auto *row = new QWidget(parent);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->addWidget(new QPushButton(row));
        return row;
    };
    const auto buttonOf = [stopInside](QWidget *tile) {
        return stopInside ? tile->findChild<QPushButton *>() : static_cast<QPushButton *>(tile);
    };
    auto *grid = new LazyTileGrid(
        make,
        [&keys, buttonOf](QWidget *tile, qsizetype index) {
            buttonOf(tile)->setText(keys.at(index));
        },
        content);
    inner->addWidget(grid);
    inner->addStretch(1);
    area->setWidget(content);
    grid->setScrollArea(area);
    grid->setShape({2, 0, 100, 10, QMargins(), std::nullopt});
    column->addWidget(area);
    auto *after = new QPushButton(QStringLiteral("after"), &window);
    column->addWidget(after);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Far fewer tiles are built than there are keys, and they are handed on as the view moves.
    grid->setKeys(keys);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(grid->tiles().size() < 20);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(0);

    const auto focusedText = [] {
        auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
        return button ? button->text() : QString();
    };
    const auto inView = [area] {
        QWidget *focus = QApplication::focusWidget();
        const QRect tile(focus->mapTo(area->viewport(), QPoint()), focus->size());
        return area->viewport()->rect().contains(tile);
    };
    before->setFocus(Qt::OtherFocusReason);
    for (const QString &key : std::as_const(keys)) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedText(), key);
        QVERIFY(inView());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focusedText(), keys.constLast());
    for (qsizetype i = keys.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(focusedText(), keys.at(i));
        QVERIFY(inView());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), before);

    // A new order of the same keys is the order Tab takes.
    std::reverse(keys.begin(), keys.end());
    grid->setKeys(keys);
    QCoreApplication::processEvents();
    before->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedText(), keys.at(i));
    }
}

QTEST_MAIN(tst_LazyTileGrid)
#include "tst_LazyTileGrid.moc"
