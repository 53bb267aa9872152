#include "KelvraFonts.h"
#include "TailElidedLabel.h"

#include <QFontMetricsF>
#include <QtTest>

// A label given the width it asks for shows its whole text; a narrower one cuts it at its end.
class TestTailElidedLabel : public QObject
{
    Q_OBJECT
private slots:
    void itsOwnWidthHoldsTheWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("weight");
        // Latin words at these sizes are a fraction of a pixel wider than their whole-pixel
        // advance; Chinese ones are whole.
        QTest::newRow("sheet title") << QStringLiteral("Topic") << 22.0 << int(QFont::DemiBold);
        QTest::newRow("longer title")
            << QStringLiteral("New film study") << 22.0 << int(QFont::DemiBold);
        QTest::newRow("small text")
            << QStringLiteral("Publish centre") << 13.0 << int(QFont::Medium);
        QTest::newRow("Chinese") << QStringLiteral("选题") << 22.0 << int(QFont::DemiBold);
    }

    void itsOwnWidthHoldsTheWholeText()
    {
        QFETCH(QString, text);
        QFETCH(double, size);
        QFETCH(int, weight);
        TailElidedLabel label;
        label.setFont(KelvraFonts::system(size, QFont::Weight(weight)));
        label.setFullText(text);
        label.resize(label.sizeHint());
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QVERIFY(label.sizeHint().width() >= QFontMetricsF(label.font()).horizontalAdvance(text));
        QCOMPARE(label.text(), text);

        label.resize(label.sizeHint().width() / 2, label.height());
        QVERIFY(label.text().endsWith(QChar(0x2026)));
        QVERIFY(text.startsWith(label.text().chopped(1)));
    }
};

QTEST_MAIN(TestTailElidedLabel)
#include "tst_TailElidedLabel.moc"
