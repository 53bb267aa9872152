/*
 * Checks the helpers that shrink an image to a longest side, encode it as JPEG and put text on the
 * clipboard.
 */
#include "WindowUtilities.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QtTest>

class TestWindowUtilities : public QObject
{
    Q_OBJECT

private slots:
    void downscaledSize_data();
    void downscaledSize();
    void jpegOfAnAvatar();
    void copyToPasteboard();
};

void TestWindowUtilities::downscaledSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("expected");

    QTest::newRow("wide") << QSize(1024, 512) << QSize(256, 128);
    QTest::newRow("small stays") << QSize(200, 100) << QSize(200, 100);
    // The height would be 10 * 256 / 10000 = 0.256 and round to 0, so it is held at 1.
    QTest::newRow("thin never zero") << QSize(10000, 10) << QSize(256, 1);
    // The longer side sets the scale whichever it is: 300 * 256 / 900 = 85.3, rounded to 85.
    QTest::newRow("tall") << QSize(300, 900) << QSize(85, 256);
    // 3 * 256 / 512 is exactly 1.5 and becomes 2.
    QTest::newRow("half rounds away from zero") << QSize(512, 3) << QSize(256, 2);
}

void TestWindowUtilities::downscaledSize()
{
    QFETCH(QSize, size);
    QFETCH(QSize, expected);
    QCOMPARE(WindowUtilities::downscaledSize(size, 256), expected);
}

void TestWindowUtilities::jpegOfAnAvatar()
{
    QImage image(1024, 512, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const std::optional<QByteArray> data = WindowUtilities::downscaledJPEGData(image, 256, 0.45);
    QVERIFY(data);
    QImage decoded;
    QVERIFY(decoded.loadFromData(*data, "JPEG"));
    QCOMPARE(decoded.size(), QSize(256, 128));
    // A null image yields an empty optional, not an empty byte array.
    QVERIFY(!WindowUtilities::downscaledJPEGData(QImage(), 256, 0.45));
}

void TestWindowUtilities::copyToPasteboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    // Text that is blank once trimmed must leave the clipboard alone; the text set beforehand
    // makes an overwrite visible.
    WindowUtilities::copyToPasteboard(QStringLiteral(" \n\t "));
    QCOMPARE(clipboard->text(), QStringLiteral("before"));
    WindowUtilities::copyToPasteboard(QStringLiteral("  lin@xinghe.example\n"));
    QCOMPARE(clipboard->text(), QStringLiteral("lin@xinghe.example"));
}

QTEST_MAIN(TestWindowUtilities)
#include "tst_WindowUtilities.moc"
