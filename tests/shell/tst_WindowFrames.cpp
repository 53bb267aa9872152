#include "KelvraMainWindow.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {

// A widget that notes where it stood each time it was painted.
class Probe : public QWidget
{
public:
    using QWidget::QWidget;
    QList<int> paintedAt;

protected:
    void paintEvent(QPaintEvent *) override { paintedAt << y(); }
};

// Sends what the event loop holds: the frames and layouts that earlier events queued, and those
// that sending them queues in turn (a layout's repaint, the frame after it).
void sendQueuedEvents()
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace

class TestWindowFrames : public QObject
{
    Q_OBJECT

private slots:
    void aFramePaintsTheLayoutItsChangesAskFor_data();
    void aFramePaintsTheLayoutItsChangesAskFor();
};

void TestWindowFrames::aFramePaintsTheLayoutItsChangesAskFor_data()
{
    QTest::addColumn<int>("sectionHeight");
    // The section above grows or shrinks: the probe moves and is painted where it now stands.
    QTest::newRow("moved down") << 180;
    QTest::newRow("moved up") << 20;
    // Nothing moves: the one paint the frame was asked for, and no other.
    QTest::newRow("in place") << 60;
}

// A change that posts a repaint and then, from a later event of the same pass (as a store
// change's handlers do), a layout: the frame waits for the layout, so that nothing is painted
// where it stood before it moved, and nothing is painted twice.
void TestWindowFrames::aFramePaintsTheLayoutItsChangesAskFor()
{
    QFETCH(int, sectionHeight);

    KelvraMainWindow window;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *section = new QWidget;
    section->setFixedHeight(60);
    auto *probe = new Probe;
    probe->setFixedHeight(40);
    column->addWidget(section);
    column->addWidget(probe);
    column->addStretch(1);
    window.setCentralWidget(content);
    window.resize(400, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!probe->paintedAt.isEmpty());
    sendQueuedEvents();
    probe->paintedAt.clear();

    // The repaint is queued first; the layout is asked for by an event handled before it.
    probe->update();
    QMetaObject::invokeMethod(
        section, [section, sectionHeight] { section->setFixedHeight(sectionHeight); },
        Qt::QueuedConnection);
    QTRY_VERIFY(!probe->paintedAt.isEmpty());
    // A second frame, as a layout done after the first would ask for, is sent too.
    sendQueuedEvents();

    QCOMPARE(probe->paintedAt, QList<int> {sectionHeight});
}

QTEST_MAIN(TestWindowFrames)
#include "tst_WindowFrames.moc"
