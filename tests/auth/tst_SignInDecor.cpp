/*
 * Checks that the floating icons and the typewriter of the sign-in page repaint no more than what
 * changed. A PaintLog collects the paint events of one widget; a test clears it, moves the state
 * through the FixedClock or the LoginTypingProgress, and waits for the paint to arrive. A region
 * that is too small would pass such a check, so screenMatchesFreshRendering then compares the
 * screen with a full redraw. Paints that come from showing a window must be over before a log is
 * read.
 */
#include "FixedClock.h"
#include "KelvraFonts.h"
#include "LoginFloatingIcons.h"
#include "LoginTypewriter.h"
#include "LoginTypingProgress.h"
#include "Motion.h"

#include <QPaintEvent>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

// Records the regions a widget is asked to paint.
class PaintLog : public QObject
{
public:
    // The log belongs to the test, not to the widget. Qt drops an event filter when the filter
    // object is destroyed, so a log may end before its widget does.
    explicit PaintLog(QWidget *widget) { widget->installEventFilter(this); }

    QRegion painted() const { return m_painted; }
    int count() const { return m_count; }
    void clear()
    {
        m_painted = QRegion();
        m_count = 0;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Regions are in the coordinates of the watched widget, and those of several events
            // add up until clear() is called.
            m_painted += static_cast<QPaintEvent *>(event)->region();
            ++m_count;
        }
        // False passes the event on, so the widget still paints. True would swallow the paint and
        // leave the screen stale.
        return false;
    }

private:
    QRegion m_painted;
    int m_count = 0;
};

// What a window shows against the window drawn afresh: they differ where an update missed part
// of what changed.
bool screenMatchesFreshRendering(QWidget &window)
{
    // grabWindow() reads what is on the screen, while grab() below has the widgets draw themselves
    // again. Both are brought to one format, so that only the colours are compared, and a grab
    // that yields nothing counts as a mismatch.
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    const QImage fresh = window.grab().toImage();
    return !shown.isNull()
        && shown.convertToFormat(QImage::Format_RGB32)
        == fresh.convertToFormat(QImage::Format_RGB32);
}

// An opaque page of the table size with the icon layer and a still panel over it, in the middle
// where no icon ever comes.
struct DecorPage
{
    // Declared before the page so that it is destroyed after it: the icon layer, a child of the
    // page, is given a pointer to this clock.
    FixedClock clock {QDateTime::fromSecsSinceEpoch(1'800'000'000)};
    QWidget page;
    LoginFloatingIcons *icons;
    QWidget *panel;

    DecorPage()
    {
        page.setAutoFillBackground(true);
        page.resize(390, 410);
        icons = new LoginFloatingIcons(&page);
        icons->setClock(&clock);
        icons->setGeometry(page.rect());
        // Created after the icons, so it is stacked above them. It covers x 145 to 244 and y 180
        // to 239.
        panel = new QWidget(&page);
        panel->setGeometry(145, 180, 100, 60);
    }

    // The icons move only while their window is active, so waiting for exposure alone would not be
    // enough.
    bool showActive()
    {
        page.show();
        page.activateWindow();
        return QTest::qWaitForWindowActive(&page);
    }

    // The union of the icon rectangles at the moment of the call. A test that needs the old places
    // must ask before it advances the clock.
    QRegion iconArea() const
    {
        QRegion area;
        for (int i = 0; i < LoginFloatingIcons::iconCount; ++i)
            area += icons->iconRect(i);
        return area;
    }
};

} // namespace

class TestSignInDecor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void iconsRepaintOnlyWhereTheyMove();
    void iconsStandStill_data();
    void iconsStandStill();
    void typewriterRepaintsOnlyWhatChanged();
    void typewriterMeasuresFollowItsPhrasesAndFont();
};

void TestSignInDecor::init()
{
    // Runs before each data row too, so the override set by the "reduced" row does not reach the
    // next test.
    Motion::overrideReduceMotion(false);
}

void TestSignInDecor::cleanupTestCase()
{
    Motion::overrideReduceMotion(std::nullopt);
}

void TestSignInDecor::iconsRepaintOnlyWhereTheyMove()
{
    DecorPage decor;
    QVERIFY(decor.showActive());
    QTRY_VERIFY(decor.icons->isAnimating());
    // The icons' frames, each painted as it comes.
    QSignalSpy frames(decor.icons->findChild<QTimer *>(), &QTimer::timeout);
    // Lets a frame pass before the logs are attached, so that they start with a page already
    // shown.
    QVERIFY(frames.wait());
    PaintLog pageLog(&decor.page);
    PaintLog panelLog(decor.panel);
    for (int step = 0; step < 3; ++step) {
        const QRegion before = decor.iconArea();
        pageLog.clear();
        panelLog.clear();
        decor.clock.advance(1500);
        // The paint comes through the event loop, so the new icon places are read only after it
        // has arrived.
        QTRY_VERIFY(pageLog.count() > 0);
        const QRegion after = decor.iconArea();
        QVERIFY(after != before);
        // The old and new places of the icons, nothing else: the still panel between them is
        // not repainted.
        QVERIFY((pageLog.painted() - before - after).isEmpty());
        // A page update that touched the panel's rectangle would make Qt paint the panel as well,
        // and the count would show it.
        QCOMPARE(panelLog.count(), 0);
        QVERIFY(screenMatchesFreshRendering(decor.page));
    }
    // Between half-pixel steps nothing is repainted.
    QVERIFY(frames.wait());
    // The frame just waited for takes up what the last step left. From here the clock stands still
    // while three more timeouts pass.
    pageLog.clear();
    for (int frame = 0; frame < 3; ++frame)
        QVERIFY(frames.wait());
    QCOMPARE(pageLog.count(), 0);
}

void TestSignInDecor::iconsStandStill_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("another window active") << QStringLiteral("inactive");
    QTest::newRow("minimised") << QStringLiteral("minimised");
    QTest::newRow("hidden") << QStringLiteral("hidden");
    QTest::newRow("reduced motion") << QStringLiteral("reduced");
}

void TestSignInDecor::iconsStandStill()
{
    QFETCH(QString, cause);
    if (cause == "reduced")
        Motion::overrideReduceMotion(true);
    DecorPage decor;
    QVERIFY(decor.showActive());
    // Declared outside the branches so that the second window stays alive, and active, until the
    // test ends.
    QWidget other;
    if (cause == "inactive") {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    } else if (cause == "minimised") {
        decor.page.showMinimized();
    } else if (cause == "hidden") {
        decor.icons->hide();
    }
    QTRY_VERIFY(!decor.icons->isAnimating());
    const std::optional<double> frozen = decor.icons->motionTime();
    // Stopped icons keep the time they had reached; under reduced motion there is no time at all.
    QCOMPARE(frozen.has_value(), cause != "reduced");
    const QRegion area = decor.iconArea();
    PaintLog log(decor.icons);
    // A jump of two seconds while stopped must change neither the kept time nor the places.
    decor.clock.advance(2000);
    QCoreApplication::processEvents();
    QVERIFY(!decor.icons->isAnimating());
    QCOMPARE(log.count(), 0);
    QCOMPARE(decor.icons->motionTime(), frozen);
    QCOMPARE(decor.iconArea(), area);
    if (cause == "reduced") {
        // Under reduced motion the icons sit at their table places.
        const QPointF centre = LoginFloatingIcons::centre(0, decor.page.size(), false, {});
        const QPointF offset = QRectF(decor.icons->iconRect(0)).center() - centre;
        // iconRect() is compared with an exact point, hence a tolerance of one pixel each way.
        QVERIFY(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1);
    }
}

void TestSignInDecor::typewriterRepaintsOnlyWhatChanged()
{
    LoginTypingProgress progress;
    QWidget page;
    page.setAutoFillBackground(true);
    page.resize(600, 60);
    auto *typewriter = new LoginTypewriter(&progress, &page);
    typewriter->setPhrases({QString::fromUtf8("短视频管理工具")});
    typewriter->setGeometry(0, 10, 600, 30);
    typewriter->setAnimates(true);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCoreApplication::processEvents();
    PaintLog log(typewriter);

    // Typing and deleting repaint the text's old and new extent, not the whole width.
    for (const char *typed : {"短", "短视频", "短视"}) {
        log.clear();
        progress.setTyped(QString::fromUtf8(typed));
        QTRY_VERIFY(log.count() > 0);
        // The widget is 600 wide, so repainting its whole width fails here. The last step deletes
        // a character, and the screen check below would show it if its old place were left out.
        QVERIFY(log.painted().boundingRect().width() < 200);
        QVERIFY(screenMatchesFreshRendering(page));
    }
    // A blink repaints the caret alone.
    log.clear();
    progress.setCaretVisible(false);
    QTRY_VERIFY(log.count() > 0);
    QVERIFY(log.painted().boundingRect().width() < 30);
    QVERIFY(screenMatchesFreshRendering(page));

    // Not animating: progress changes repaint nothing.
    typewriter->setAnimates(false);
    QCoreApplication::processEvents();
    // Switching the animation off may cause a paint of its own, which is let through before the
    // log is cleared.
    log.clear();
    progress.setTyped(QString::fromUtf8("短视频管"));
    progress.setCaretVisible(true);
    QCoreApplication::processEvents();
    QCOMPARE(log.count(), 0);
}

void TestSignInDecor::typewriterMeasuresFollowItsPhrasesAndFont()
{
    LoginTypingProgress progress;
    LoginTypewriter typewriter(&progress);
    const QString shortPhrase = QString::fromUtf8("短视频");
    const QString longPhrase = QString::fromUtf8("短视频团队的协作工具，从选题到发布");
    // Measures independently of the widget: the widest phrase on one line, and the tallest one
    // wrapped at the given width, each with the caret after it. Callers that pass width 0 use only
    // the first value; the 1 in qMax keeps the rectangle from being empty.
    const auto expected = [](const QStringList &phrases, int width) {
        const QFontMetrics metrics(KelvraFonts::system(15, QFont::Light));
        int widest = 0;
        int height = metrics.height();
        for (const QString &phrase : phrases) {
            const QString shown = phrase + LoginTypewriter::caret;
            widest = qMax(widest, metrics.horizontalAdvance(shown));
            height = qMax(height, metrics.boundingRect(QRect(0, 0, qMax(width, 1), 10000),
                                                       Qt::AlignHCenter | Qt::TextWordWrap, shown)
                                      .height());
        }
        return std::pair {widest, height};
    };

    typewriter.setPhrases({shortPhrase});
    const QSize small = typewriter.sizeHint();
    QCOMPARE(small.width(), expected({shortPhrase}, 0).first);
    QCOMPARE(small.height(), expected({shortPhrase}, small.width()).second);
    // Asked again, the same answer; then new phrases are measured anew, widths and wrapping.
    QCOMPARE(typewriter.sizeHint(), small);
    const int narrow = small.width();
    // Taken while only the short phrase is set. The long phrase has to wrap at this width, so the
    // height must grow once it is added.
    const int oneLine = typewriter.heightForWidth(narrow);
    typewriter.setPhrases({shortPhrase, longPhrase});
    QVERIFY(typewriter.sizeHint().width() > small.width());
    QCOMPARE(typewriter.sizeHint().width(), expected({shortPhrase, longPhrase}, 0).first);
    QVERIFY(typewriter.heightForWidth(narrow) > oneLine);
    QCOMPARE(typewriter.heightForWidth(narrow), expected({shortPhrase, longPhrase}, narrow).second);
    // Many widths, more than are kept, as a window resized by hand gives them: each answer is
    // as measured afresh.
    for (int width = 40; width < 400; width += 5)
        QCOMPARE(typewriter.heightForWidth(width),
                 expected({shortPhrase, longPhrase}, width).second);
}

// The tests show real windows, so they need the full application object and a platform where a
// window can become active and be grabbed.
QTEST_MAIN(TestSignInDecor)
#include "tst_SignInDecor.moc"
