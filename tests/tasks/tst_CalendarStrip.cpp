#include "AppLanguage.h"
#include "FixedClock.h"
#include "MonthCalendarGrid.h"
#include "ShanghaiTime.h"
#include "WeekDateStrip.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The calendar strip at the height the task page gives it, stepped with Up and Down.
class CalendarStripTest : public QObject
{
    Q_OBJECT

private slots:
    void stepsKeepMonthPageAtTop_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        // February 2027 starts on a Monday: the shortest last page, four rows.
        QTest::newRow("next month of four rows") << shanghai(2027, 1, 15, 10) << "2026年12月"
                                                 << "2027年1月"
                                                 << "2027年2月";
        QTest::newRow("next month of five rows") << shanghai(2026, 12, 31, 23, 30) << "2026年11月"
                                                 << "2026年12月"
                                                 << "2027年1月";
        // March 2026 starts on a Sunday: six rows.
        QTest::newRow("next month of six rows") << shanghai(2026, 2, 10, 9) << "2026年1月"
                                                << "2026年2月"
                                                << "2026年3月";
    }

    void stepsKeepMonthPageAtTop()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, previous);
        QFETCH(QString, current);
        QFETCH(QString, next);
        FixedClock clock(now);
        WeekDateStrip strip(clock);
        strip.setFixedSize(420, 264);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        strip.setFocus();

        const QScrollBar *bar = strip.stream()->verticalScrollBar();
        const QList<MonthCalendarGrid *> grids = strip.grids();
        auto header = [&strip] {
            return strip.findChild<QLabel *>(QStringLiteral("calendarMonthText"))->text();
        };
        auto expectTop = [&](int shift, const QString &month) {
            QCOMPARE(strip.visibleMonthShift(), shift);
            QCOMPARE(strip.monthAnchor(), shift);
            QTRY_COMPARE(bar->value(), grids.at(shift + 1)->y());
            QCOMPARE(header(), month);
        };

        expectTop(0, current);
        QTest::keyClick(&strip, Qt::Key_Down);
        expectTop(1, next);
        // The last page stays the target.
        QTest::keyClick(&strip, Qt::Key_Down);
        expectTop(1, next);
        QTest::keyClick(&strip, Qt::Key_Up);
        expectTop(0, current);
        QTest::keyClick(&strip, Qt::Key_Up);
        expectTop(-1, previous);
        QTest::keyClick(&strip, Qt::Key_Up);
        expectTop(-1, previous);
        QTest::keyClick(&strip, Qt::Key_Down);
        QTest::keyClick(&strip, Qt::Key_Down);
        expectTop(1, next);
    }

    // Shown again, as its page is after another page, the strip is back at the current month.
    void showingAgainStartsAtTheCurrentMonth()
    {
        FixedClock clock(shanghai(2027, 1, 15, 10));
        QWidget page;
        auto *strip = new WeekDateStrip(clock, &page);
        strip->setFixedSize(420, 264);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        strip->setFocus();
        QTest::keyClick(strip, Qt::Key_Down);
        QCOMPARE(strip->monthAnchor(), 1);
        strip->hide();
        strip->show();
        QCOMPARE(strip->monthAnchor(), 0);
        QTRY_COMPARE(strip->stream()->verticalScrollBar()->value(), strip->grids().at(1)->y());
        QCOMPARE(strip->visibleMonthShift(), 0);
    }

    void freeScrollNamesTopMonth()
    {
        FixedClock clock(shanghai(2027, 1, 15, 10));
        WeekDateStrip strip(clock);
        strip.setFixedSize(420, 264);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QScrollBar *bar = strip.stream()->verticalScrollBar();
        const QList<MonthCalendarGrid *> grids = strip.grids();
        // Scrolled to the end, the last page's top is at the top of the view.
        bar->setValue(bar->maximum());
        QCOMPARE(strip.visibleMonthShift(), 1);
        QVERIFY(bar->maximum() >= grids.last()->y());
        // Just above the middle between two page tops, the nearer one names the month.
        bar->setValue(grids.at(1)->y() + (grids.at(2)->y() - grids.at(1)->y()) / 2 - 1);
        QCOMPARE(strip.visibleMonthShift(), 0);
        bar->setValue(0);
        QCOMPARE(strip.visibleMonthShift(), -1);
    }

    // The month header reads in the interface language.
    void monthHeaderFollowsTheLanguage()
    {
        QTemporaryDir settingsDir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        FixedClock clock(shanghai(2026, 12, 15, 10));
        WeekDateStrip strip(clock);
        QSettings settings;
        storeAppLanguage(settings, AppLanguage::SimplifiedChinese);
        QCOMPARE(strip.monthText(), QStringLiteral("2026年12月"));
        storeAppLanguage(settings, AppLanguage::English);
        QCOMPARE(strip.monthText(), QStringLiteral("December 2026"));
        storeAppLanguage(settings, AppLanguage::System);
    }
};

QTEST_MAIN(CalendarStripTest)
#include "tst_CalendarStrip.moc"
