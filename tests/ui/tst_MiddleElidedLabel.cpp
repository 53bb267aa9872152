/*
 * Checks that a label shortens long text in the middle to fit its width while still returning the
 * whole text, and that it treats markup as plain characters.
 */
#include "MiddleElidedLabel.h"

#include <QtTest>

class TestMiddleElidedLabel : public QObject
{
    Q_OBJECT
private slots:
    void cutsInTheMiddleToItsWidth_data();
    void cutsInTheMiddleToItsWidth();
    void showsTextAsPlainText();
};

void TestMiddleElidedLabel::cutsInTheMiddleToItsWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("cut");

    QTest::newRow("narrow") << 160 << true;
    QTest::newRow("wide enough") << 2000 << false;
}

void TestMiddleElidedLabel::cutsInTheMiddleToItsWidth()
{
    QFETCH(int, width);
    QFETCH(bool, cut);

    // The link has 25 + 80 + 4 = 109 characters. At a width of 160 that is under 1.5 pixels each,
    // so the narrow row has to cut.
    const QString link = QStringLiteral("https://docs.example.com/") + QString(80, QLatin1Char('a'))
        + QStringLiteral("/end");
    MiddleElidedLabel label;
    label.setFullText(link);
    label.resize(width, 24);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));

    QCOMPARE(label.fullText(), link);
    if (cut) {
        QVERIFY(label.text().contains(QChar(0x2026)));
        QVERIFY(label.text().startsWith(QStringLiteral("https://")));
        QVERIFY(label.text().endsWith(QStringLiteral("/end")));
        QVERIFY(label.fontMetrics().horizontalAdvance(label.text()) <= width);
    } else {
        QCOMPARE(label.text(), link);
    }
    // A new text is cut again at the same width; the layout never asks for the whole text's room.
    label.setFullText(QStringLiteral("短"));
    QCOMPARE(label.text(), QStringLiteral("短"));
    // A minimum width of 0 lets a layout shrink the label below its text.
    QCOMPARE(label.minimumSizeHint().width(), 0);
}

void TestMiddleElidedLabel::showsTextAsPlainText()
{
    MiddleElidedLabel label;
    label.setFullText(QStringLiteral("<b>bold</b>"));
    // With automatic format detection, tags like these would be rendered as bold.
    QCOMPARE(label.textFormat(), Qt::PlainText);
}

QTEST_MAIN(TestMiddleElidedLabel)
#include "tst_MiddleElidedLabel.moc"
