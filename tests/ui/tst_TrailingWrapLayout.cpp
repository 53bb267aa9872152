#include "MacSegmentedControl.h"
#include "TrailingWrapLayout.h"

#include <QLabel>
#include <QtTest>

using Sizes = QList<QSize>;
using Rects = QList<QRect>;

// A heading row's items: the heading at the leading edge, the others packed at the trailing
// edge, and those that do not fit beside the ones before them on lines below.
class TestTrailingWrapLayout : public QObject
{
    Q_OBJECT
private slots:
    void itemsFindTheirLines_data();
    void itemsFindTheirLines();
    void aNarrowRowKeepsItsChoicesWhole();
};

void TestTrailingWrapLayout::itemsFindTheirLines_data()
{
    QTest::addColumn<Sizes>("sizes");
    QTest::addColumn<int>("width");
    QTest::addColumn<Rects>("rects");

    // Spacing 8 throughout.
    QTest::newRow("all on one line")
        << Sizes {{50, 20}, {100, 24}, {80, 24}} << 300
        << Rects {{0, 2, 50, 20}, {112, 0, 100, 24}, {220, 0, 80, 24}};
    QTest::newRow("exactly the width") << Sizes {{50, 20}, {100, 24}, {134, 24}} << 300
                                       << Rects {{0, 2, 50, 20}, {58, 0, 100, 24},
                                                 {166, 0, 134, 24}};
    QTest::newRow("the last one goes down")
        << Sizes {{50, 20}, {100, 24}, {150, 24}} << 300
        << Rects {{0, 2, 50, 20}, {200, 0, 100, 24}, {150, 32, 150, 24}};
    QTest::newRow("none beside the heading")
        << Sizes {{200, 20}, {120, 24}, {100, 24}} << 300
        << Rects {{0, 0, 200, 20}, {72, 28, 120, 24}, {200, 28, 100, 24}};
    QTest::newRow("one line each") << Sizes {{200, 20}, {250, 24}, {250, 24}} << 300
                                   << Rects {{0, 0, 200, 20}, {50, 28, 250, 24},
                                             {50, 60, 250, 24}};
    QTest::newRow("wider than the row gets the row")
        << Sizes {{50, 20}, {400, 24}} << 300 << Rects {{0, 0, 50, 20}, {0, 28, 300, 24}};
    QTest::newRow("a heading alone") << Sizes {{50, 20}} << 300 << Rects {{0, 0, 50, 20}};
    QTest::newRow("nothing") << Sizes {} << 300 << Rects {};
}

void TestTrailingWrapLayout::itemsFindTheirLines()
{
    QFETCH(Sizes, sizes);
    QFETCH(int, width);
    QFETCH(Rects, rects);
    QCOMPARE(TrailingWrapLayout::arrange(sizes, width, 8), rects);
}

// Choices too wide to stand beside the heading go below it whole, and the row grows to hold
// them; given the room, they stand on the heading's line again.
void TestTrailingWrapLayout::aNarrowRowKeepsItsChoicesWhole()
{
    QWidget column;
    auto *columnLayout = new QVBoxLayout(&column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QWidget(&column);
    auto *layout = new TrailingWrapLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *heading = new QLabel(QStringLiteral("Dispatch"), row);
    auto *people = new MacSegmentedControl(
        {QStringLiteral("Same person"), QStringLiteral("Different people")}, row);
    auto *times
        = new MacSegmentedControl({QStringLiteral("Same time"), QStringLiteral("One by one")}, row);
    auto *hidden = new QLabel(QStringLiteral("hidden"), row);
    hidden->hide();
    layout->addWidget(heading);
    layout->addWidget(hidden);
    layout->addWidget(people);
    layout->addWidget(times);
    columnLayout->addWidget(row);
    columnLayout->addStretch(1);

    const int oneLine = heading->sizeHint().width() + people->sizeHint().width()
        + times->sizeHint().width() + 16;
    // Too narrow for the heading and a choice, or for both choices, on one line.
    const int narrow = std::max(people->sizeHint().width(), times->sizeHint().width()) + 20;
    column.resize(narrow, 400);
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));
    QTRY_COMPARE(row->width(), narrow);
    for (MacSegmentedControl *choice : {people, times}) {
        QCOMPARE(choice->width(), choice->sizeHint().width());
        QVERIFY(row->rect().contains(choice->geometry()));
        QVERIFY(choice->y() >= heading->geometry().bottom());
    }
    QVERIFY(row->height() >= heading->height() + people->height() + 8);
    QCOMPARE(people->geometry().right(), row->rect().right());

    column.resize(oneLine + 40, 400);
    QTRY_COMPARE(row->width(), oneLine + 40);
    QTRY_COMPARE(people->y(), times->y());
    QVERIFY(people->geometry().intersects(QRect(0, heading->y(), row->width(), heading->height())));
    QCOMPARE(times->geometry().right(), row->rect().right());
    QCOMPARE(heading->x(), 0);
    QCOMPARE(row->height(), std::max(heading->sizeHint().height(), people->sizeHint().height()));

    // Right to left the heading keeps the leading edge, now the right one.
    column.setLayoutDirection(Qt::RightToLeft);
    QTRY_COMPARE(heading->geometry().right(), row->rect().right());
    QCOMPARE(times->x(), 0);
}

QTEST_MAIN(TestTrailingWrapLayout)
#include "tst_TrailingWrapLayout.moc"
