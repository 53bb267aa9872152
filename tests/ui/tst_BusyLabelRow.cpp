/*
 * Checks that a busy button's spinner and label are centred together as one row, and that the
 * spinner is created once and then only shown or hidden. The row places the spinner as a child of
 * the button, while the label is only measured, so the tests work out its edges from the font.
 */
#include "BusyLabelRow.h"
#include "KelvraFonts.h"
#include "ProgressSpinner.h"

#include <QtTest>

class TestBusyLabelRow : public QObject
{
    Q_OBJECT
private slots:
    void rowIsCentredAsOne_data();
    void rowIsCentredAsOne();
    void spinnerIsMadeOnceAndHides();
};

void TestBusyLabelRow::rowIsCentredAsOne_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("width");

    QTest::newRow("wide") << QStringLiteral("添加") << 420;
    QTest::newRow("odd width") << QStringLiteral("下一步") << 301;
    // The label may be wider than the button, so the left edge can be negative; the centring must
    // still hold.
    QTest::newRow("narrower than the row") << QStringLiteral("正在提交很长的说明") << 90;
}

void TestBusyLabelRow::rowIsCentredAsOne()
{
    QFETCH(QString, label);
    QFETCH(int, width);
    const QFont font = KelvraFonts::system(17, QFont::DemiBold);
    const qreal labelWidth = QFontMetricsF(font).horizontalAdvance(label);

    QWidget button;
    button.resize(width, 52);
    BusyLabelRow row(&button, Qt::white);
    // Alone, the label is centred.
    QCOMPARE(row.labelLeft(font, label), (width - labelWidth) / 2);

    row.setBusy(true, font, label);
    ProgressSpinner *spinner = row.spinner();
    QVERIFY(spinner);
    QCOMPARE(spinner->tint(), QColor(Qt::white));
    // A copy, kept to compare with after the resize. QRect::right() is the last column inside, so
    // the spinner's edge is one further.
    const QRect placed = spinner->geometry();
    const qreal left = row.labelLeft(font, label);
    // Spinner, 8 points, label; the two outer margins are equal.
    QVERIFY(qAbs(left - (placed.right() + 1) - BusyLabelRow::spinnerGap) <= 0.5);
    const qreal outerRight = width - (left + labelWidth);
    // The spinner sits on whole points while the text width is fractional, so the margins may
    // differ by up to one.
    QVERIFY2(qAbs(placed.left() - outerRight) <= 1,
             qPrintable(QStringLiteral("%1 / %2").arg(placed.left()).arg(outerRight)));
    QCOMPARE(placed.center().y(), button.rect().center().y());

    // A resize places it again.
    button.resize(width + 40, 52);
    // Resizing the button alone is not relied on to move the spinner. Of the 40 points added, half
    // go to each side, so it moves by 20.
    row.place(font, label);
    QCOMPARE(spinner->geometry().left(), placed.left() + 20);
}

void TestBusyLabelRow::spinnerIsMadeOnceAndHides()
{
    const QFont font = KelvraFonts::system(14);
    QWidget button;
    button.resize(200, 44);
    // A child counts as visible only when its parent is shown, which the isVisible() check below
    // needs.
    button.show();
    BusyLabelRow row(&button, Qt::black);
    row.setBusy(false, font, QStringLiteral("派单"));
    // Setting a row that was never busy to not busy creates no spinner.
    QVERIFY(!row.spinner());
    row.makeSpinner();
    ProgressSpinner *spinner = row.spinner();
    QVERIFY(spinner && spinner->isHidden());
    row.setBusy(true, font, QStringLiteral("派单"));
    // The spinner made ahead of time is reused, not replaced by a second one.
    QCOMPARE(row.spinner(), spinner);
    QVERIFY(spinner->isVisible());
    QVERIFY(row.isBusy());
    row.setBusy(false, font, QStringLiteral("派单"));
    QVERIFY(spinner->isHidden());
    QVERIFY(!row.isBusy());
}

QTEST_MAIN(TestBusyLabelRow)
#include "tst_BusyLabelRow.moc"
