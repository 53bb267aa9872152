#include "ActiveWindowProbe.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

// The window test behind the poll and the background refreshes, on real windows of the
// offscreen platform.
class TestActiveWindowProbe : public QObject
{
    Q_OBJECT

private slots:
    void windows_data();
    void windows();
};

void TestActiveWindowProbe::windows_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("active");
    QTest::newRow("a visible normal window") << "normal" << true;
    QTest::newRow("only a minimised window") << "minimised" << false;
    QTest::newRow("only a window above the normal level") << "on top" << false;
    QTest::newRow("only a hidden window") << "hidden" << false;
}

void TestActiveWindowProbe::windows()
{
    QFETCH(QString, state);
    QFETCH(bool, active);

    // Activating a window makes the application active on this platform.
    QWidget anchor;
    anchor.show();
    anchor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&anchor));
    QVERIFY(ActiveWindowProbe::appHasActiveWindow());

    QWidget window;
    if (state == "on top")
        window.setWindowFlag(Qt::WindowStaysOnTopHint);
    window.show();
    if (state == "minimised")
        window.showMinimized();
    if (state == "hidden")
        window.hide();
    anchor.hide();
    QTRY_COMPARE(ActiveWindowProbe::appHasActiveWindow(), active);
}

QTEST_MAIN(TestActiveWindowProbe)
#include "tst_ActiveWindowProbe.moc"
