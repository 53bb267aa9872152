/*
 * Checks that a busy button places its spinner and label as one centred row, by measuring the
 * spinner's geometry against the width of the label text.
 */
#include "MacFormActionButton.h"
#include "ProgressSpinner.h"

#include <QtTest>

class TestMacFormActionButton : public QObject
{
    Q_OBJECT
private slots:
    void busyCentresSpinnerAndLabelTogether_data();
    void busyCentresSpinnerAndLabelTogether();
};

void TestMacFormActionButton::busyCentresSpinnerAndLabelTogether_data()
{
    QTest::addColumn<bool>("primary");
    QTest::addColumn<int>("width");

    QTest::newRow("primary, wide") << true << 420;
    QTest::newRow("primary, narrow") << true << 160;
    QTest::newRow("secondary") << false << 300;
}

void TestMacFormActionButton::busyCentresSpinnerAndLabelTogether()
{
    QFETCH(bool, primary);
    QFETCH(int, width);

    MacFormActionButton button(QStringLiteral("派单"), primary, false, 52);
    button.resize(width, 52);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // Only the primary button has a spinner before it is busy, so the pointer is fetched again
    // after setBusy(true).
    QCOMPARE(button.spinner() != nullptr, primary);

    button.setBusy(true);
    ProgressSpinner *spinner = button.spinner();
    QVERIFY(spinner && spinner->isVisible());
    // The row is the spinner, 8 points, then the label; its two outer margins are equal.
    const int textWidth = QFontMetrics(button.font()).horizontalAdvance(button.text());
    const int rowWidth = spinner->width() + 8 + textWidth;
    const int left = spinner->geometry().left();
    // The bracket is the right margin. An odd remainder makes the margins differ by 1, which the
    // tolerance of 2 allows.
    QVERIFY2(qAbs(left - (width - rowWidth - left)) <= 2,
             qPrintable(QStringLiteral("left %1, row %2").arg(left).arg(rowWidth)));
    QCOMPARE(spinner->geometry().center().y(), button.rect().center().y());

    // A longer label while busy moves the spinner with it.
    button.setText(QStringLiteral("终止中…"));
    button.setBusy(true);
    // The same spinner pointer is read after the second setBusy(true), so that call must leave the
    // existing spinner alive.
    QVERIFY(spinner->geometry().left() < left);

    button.setBusy(false);
    QVERIFY(!spinner->isVisible());
}

QTEST_MAIN(TestMacFormActionButton)
#include "tst_MacFormActionButton.moc"
