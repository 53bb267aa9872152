/*
 * Checks the texts and geometry of the project tile, its selection and painting, and the filter
 * tabs of the section heading. A ProjectCard is filled in by hand and given to a ProjectTile,
 * whose layout() then tells where things lie and which texts are shown; a SectionHeading is
 * clicked through its tabs. Both report by signal, with the test in the place of the page. The
 * tests share the stored language: initTestCase sets the settings path first, and the last test
 * switches to English and ends on Simplified Chinese, the language whose texts the others expect.
 */
#include "AppLanguage.h"
#include "AvatarPicture.h"
#include "KelvraFonts.h"
#include "MacFilterTab.h"
#include "Motion.h"
#include "PersonNameChip.h"
#include "ProjectCard.h"
#include "ProjectTile.h"
#include "SectionHeading.h"

#include <QFontMetricsF>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class tst_ProjectTile : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. The settings path counts only for QSettings objects made later,
    // so it is set before any test makes one. A temporary directory that could not be created
    // fails here, which keeps the tests from running.
    void initTestCase()
    {
        Motion::overrideReduceMotion(true);
        QVERIFY(m_settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    }

    void periodTexts_data();
    void periodTexts();
    void progressOrMonthlyLine_data();
    void progressOrMonthlyLine();
    void tileTogglesThroughThePage();
    void peopleOrColourDots();
    void tileIsAHandfulOfObjects();
    void firstPersonLiesOnTop();

    void headingTabsSetTheSelection();
    void headingWithoutTitleIsOnlyTheStrip();
    void shortTabListSitsAtTheRightEnd();
    void textsFollowTheInterfaceLanguage();

private:
    QTemporaryDir m_settingsDir;
};

void tst_ProjectTile::periodTexts_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("period");
    QTest::newRow("caption wins") << "第3期"
                                  << "3.1"
                                  << "3.31"
                                  << "第3期";
    QTest::newRow("start and end") << ""
                                   << "3.1"
                                   << "3.31"
                                   << "3.1 — 3.31";
    QTest::newRow("start only") << ""
                                << "3.1"
                                << ""
                                << "3.1 起";
    // An end date alone stands bare, while a start date alone takes the suffix 起.
    QTest::newRow("end only") << ""
                              << ""
                              << "3.31"
                              << "3.31";
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << "";
    // Only a truly empty caption falls through to the dates. The single space is shown as it is,
    // where trimming would have given 3.1 起.
    QTest::newRow("blank caption is not empty") << " "
                                                << "3.1"
                                                << ""
                                                << " ";
}

void tst_ProjectTile::periodTexts()
{
    QFETCH(QString, caption);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, period);
    ProjectCard card;
    card.cycleCaption = caption;
    card.startDate = start;
    card.endDate = end;
    QCOMPARE(card.periodText(), period);

    ProjectTile tile(card);
    // The layout is worked out from the tile's size, so the size has to be set before layout() is
    // read.
    tile.resize(300, 172);
    QCOMPARE(tile.layout().dateCapsule.isEmpty(), period.isEmpty());
    QCOMPARE(tile.layout().shownPeriod, period);
    // The status capsule keeps the right end of the row either way.
    QCOMPARE(tile.layout().statusCapsule.right(), 300.0 - 16);
}

void tst_ProjectTile::progressOrMonthlyLine_data()
{
    QTest::addColumn<std::optional<qint64>>("monthly");
    QTest::addColumn<std::optional<QString>>("target");
    QTest::addColumn<bool>("showsProgress");
    QTest::addColumn<QString>("text");
    QTest::newRow("monthly count") << std::optional<qint64>(12) << std::optional<QString>() << false
                                   << QStringLiteral("本月已发 12 条");
    QTest::newRow("remaining") << std::optional<qint64>() << std::optional<QString>() << true
                               << QStringLiteral("剩 4 条");
    // A target label brings the progress line back even with a monthly count; the monthly line
    // shows only when there is a count and no label.
    QTest::newRow("target label wins over monthly")
        << std::optional<qint64>(12) << std::optional<QString>(QStringLiteral("目标 60%")) << true
        << QStringLiteral("目标 60%");
}

void tst_ProjectTile::progressOrMonthlyLine()
{
    QFETCH(std::optional<qint64>, monthly);
    QFETCH(std::optional<QString>, target);
    QFETCH(bool, showsProgress);
    QFETCH(QString, text);
    ProjectCard card;
    card.remainingCount = 4;
    card.monthlyPublished = monthly;
    card.targetProgressLabel = target;
    QCOMPARE(card.showsProgress(), showsProgress);
    QCOMPARE(showsProgress ? card.progressText() : card.monthlyText(), text);
}

void tst_ProjectTile::tileTogglesThroughThePage()
{
    ProjectCard card;
    card.id = QStringLiteral("p1");
    card.name = QStringLiteral("山野食记");
    card.todoCount = 5;
    ProjectTile tile(card, false);
    tile.resize(300, 172);
    tile.show();
    QCOMPARE(tile.height(), 172);
    QCOMPARE(tile.accessibleName(), QStringLiteral("山野食记，5个待办"));
    QCOMPARE(tile.accessibilityHint(), QStringLiteral("只看这个项目的今日待办"));

    QString selectedId;
    // Plays the page: a request for the tile already chosen clears the choice, any other request
    // takes the card's id. The tile's selection changes only through setSelected.
    connect(&tile, &ProjectTile::selectRequested, &tile, [&] {
        selectedId = selectedId == card.id ? QString() : card.id;
        tile.setSelected(selectedId == card.id);
    });
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(150, 86));
    QVERIFY(tile.isSelected());
    QVERIFY(tile.isHighlighted());
    // Motion is reduced for the whole run, so the wash is at its end value right after the click.
    QCOMPARE(tile.washAmount(), 1.0);
    QCOMPARE(tile.accessibilityHint(), QStringLiteral("再点一次看全部今日待办"));
    // The selected trait follows the page's selection, never the click itself.
    QVERIFY(tile.isChecked());
    // This changes the tile alone; selectedId is still p1. Selecting it again brings the two back
    // in step, so the second click clears the choice.
    tile.setSelected(false);
    QVERIFY(!tile.isChecked());
    tile.setSelected(true);
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(150, 86));
    QVERIFY(!tile.isSelected());
    QVERIFY(!tile.isChecked());
    QVERIFY(selectedId.isEmpty());
    // The keyboard reaches the tile and Space presses it, as a click does.
    QVERIFY(tile.focusPolicy() & Qt::TabFocus);
    QTest::keyClick(&tile, Qt::Key_Space);
    QCOMPARE(selectedId, card.id);
}

void tst_ProjectTile::peopleOrColourDots()
{
    ProjectCard card;
    card.name = QStringLiteral("一个很长很长很长很长很长很长的项目名称");
    ProjectTile tile(card);
    tile.resize(300, 172);
    QVERIFY(tile.layout().avatarItems.isEmpty());
    QCOMPARE(tile.layout().name.right(), 300.0 - 16);
    card.avatarColors = {Qt::red, Qt::blue};
    tile.setCard(card);
    // Two colours take two places in the layout but make no avatar objects.
    QCOMPARE(tile.layout().avatarItems.size(), 2);
    QVERIFY(tile.avatars().isEmpty());
    // avatarColors stays filled, so a count of one below shows that people replace the dots
    // instead of joining them.
    card.people = {{QStringLiteral("林晓"), std::nullopt, QStringLiteral("u1"), QString()}};
    tile.setCard(card);
    QCOMPARE(tile.layout().avatarItems.size(), 1);
    QCOMPARE(tile.avatars().size(), 1);
    QCOMPARE(tile.avatars().first()->content(), KelvraAvatar::Content::InitialBadge);
    // The stack ends at the trailing padding; the name stops 8 points before it, cut to fit.
    const ProjectTileLayout &l = tile.layout();
    QCOMPARE(l.avatarItems.last().right(), 300.0 - 16);
    QCOMPARE(l.name.right(), l.avatarItems.first().left() - 8);
    QVERIFY(l.shownName.endsWith(QChar(0x2026)));
    QVERIFY(QFontMetricsF(KelvraFonts::system(19, QFont::Black)).horizontalAdvance(l.shownName)
            <= l.name.width());
}

void tst_ProjectTile::tileIsAHandfulOfObjects()
{
    ProjectCard card;
    card.level = QStringLiteral("S级");
    card.name = QStringLiteral("山野食记");
    card.people = {{QStringLiteral("王磊"), std::nullopt, QStringLiteral("u1"), QString()},
                   {QStringLiteral("陈静"), std::nullopt, QStringLiteral("u2"), QString()},
                   {QStringLiteral("赵一鸣"), std::nullopt, QStringLiteral("u3"), QString()}};
    ProjectTile tile(card, true);
    tile.resize(300, 172);
    tile.show();
    // Objects made on first show or paint count too, so the window has to be exposed before
    // counting.
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    QVERIFY(tile.findChildren<QWidget *>().isEmpty());
    // With three people the bound of four leaves no room for an object for each text, capsule and
    // badge.
    QVERIFY2(tile.findChildren<QObject *>().size() <= 4,
             qPrintable(QString::number(tile.findChildren<QObject *>().size())));
}

void tst_ProjectTile::firstPersonLiesOnTop()
{
    ProjectCard card;
    card.people
        = {{QStringLiteral("王磊"), std::nullopt, QStringLiteral("u1"), QStringLiteral("blue")},
           {QStringLiteral("陈静"), std::nullopt, QStringLiteral("u2"), QStringLiteral("orange")}};
    ProjectTile tile(card);
    tile.resize(300, 172);
    const QImage image = tile.grab().toImage();
    const QList<QRectF> items = tile.layout().avatarItems;
    QCOMPARE(items.size(), 2);
    // Badges start 16 apart, so the point taken below, 20 in from the first, is 4 in from the
    // second: both cover it.
    QCOMPARE(items.at(1).left() - items.at(0).left(), 16.0);
    // Where the two overlap, the first person's badge shows.
    const QPoint overlap(qRound(items.at(0).left() + 20), qRound(items.at(0).center().y()));
    // The arguments run name, colour, id, while the person above lists the id before the colour.
    const QColor first = PersonNameChip::fallbackColor(
        QStringLiteral("王磊"), QStringLiteral("blue"), QStringLiteral("u1"));
    // The grabbed image is in device pixels, so the logical point is scaled: at a ratio of 2, (x,
    // y) is read at (2x, 2y).
    const QColor painted = image.pixelColor(overlap * image.devicePixelRatio());
    QVERIFY2(qAbs(painted.red() - first.red()) < 8 && qAbs(painted.green() - first.green()) < 8
                 && qAbs(painted.blue() - first.blue()) < 8,
             qPrintable(painted.name() + QLatin1Char(' ') + first.name()));
}

void tst_ProjectTile::headingTabsSetTheSelection()
{
    SectionHeading heading(QStringLiteral("今日待办"),
                           {QStringLiteral("全部"), QStringLiteral("逾期"), QStringLiteral("待审")},
                           QStringLiteral("全部"));
    heading.resize(600, 40);
    heading.show();
    QSignalSpy changes(&heading, &SectionHeading::selectedChanged);
    QVERIFY(heading.tabs().at(0)->isOn());
    QTest::mouseClick(heading.tabs().at(1), Qt::LeftButton);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(heading.selected(), QStringLiteral("逾期"));
    QVERIFY(heading.tabs().at(1)->isOn());
    QVERIFY(!heading.tabs().at(0)->isOn());
    // A click on the tab already chosen must not report a change, so the count stays 1.
    QTest::mouseClick(heading.tabs().at(1), Qt::LeftButton);
    QCOMPARE(changes.count(), 1);
}

void tst_ProjectTile::headingWithoutTitleIsOnlyTheStrip()
{
    SectionHeading heading(QString(), {QStringLiteral("全部")}, QStringLiteral("全部"));
    heading.resize(400, 40);
    heading.show();
    // An empty title hides its label, which leaves the strip the full 400 from x 0.
    QVERIFY(heading.titleLabel()->isHidden());
    QCOMPARE(heading.strip()->geometry().left(), 0);
    QCOMPARE(heading.strip()->width(), 400);
}

void tst_ProjectTile::shortTabListSitsAtTheRightEnd()
{
    QStringList many;
    for (int i = 0; i < 20; ++i)
        many.append(QStringLiteral("筛选%1").arg(i));
    SectionHeading heading(QStringLiteral("项目"), {QStringLiteral("全部"), QStringLiteral("逾期")},
                           QStringLiteral("全部"));
    heading.resize(600, 40);
    heading.show();
    QCoreApplication::processEvents();
    const QPoint lastTab = heading.tabs().last()->mapTo(heading.strip()->viewport(), QPoint());
    // The last tab starts 58 left of the viewport's right edge, so two tabs in a 600 wide heading
    // are not left at the start of the strip.
    QCOMPARE(lastTab.x() + 48 + 10, heading.strip()->viewport()->width());

    heading.setFilters(many);
    QCoreApplication::processEvents();
    // Twenty tabs overflow the strip. The scroll bar is never shown, but its range still lets the
    // strip scroll.
    QVERIFY(heading.strip()->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(heading.strip()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// Filters stay keys while their tabs, like the card's texts, read in the interface language.
void tst_ProjectTile::textsFollowTheInterfaceLanguage()
{
    QSettings settings;
    storeAppLanguage(settings, AppLanguage::English);
    // Built after English is stored, since the tabs take their text from the language in force.
    SectionHeading heading(
        QString(), {QStringLiteral("全部"), QStringLiteral("拍摄"), QStringLiteral("客户甲")},
        QStringLiteral("全部"));
    heading.resize(600, 40);
    heading.show();
    QCOMPARE(heading.tabs().at(0)->text(), QStringLiteral("All"));
    QCOMPARE(heading.tabs().at(1)->text(), QStringLiteral("Shoot"));
    // A filter with no translation falls back to its own key.
    QCOMPARE(heading.tabs().at(2)->text(), QStringLiteral("客户甲"));
    QSignalSpy changes(&heading, &SectionHeading::selectedChanged);
    QTest::mouseClick(heading.tabs().at(1), Qt::LeftButton);
    // The signal carries the key, not the label Shoot, so listeners do not depend on the language.
    QCOMPARE(changes.takeFirst().at(0).toString(), QStringLiteral("拍摄"));
    heading.setSelected(QStringLiteral("全部"));
    QVERIFY(heading.tabs().at(0)->isOn());
    QVERIFY(!heading.tabs().at(1)->isOn());

    ProjectCard card;
    card.remainingCount = 3;
    card.startDate = QStringLiteral("3.1");
    QCOMPARE(card.progressText(), QStringLiteral("3 left"));
    QCOMPARE(card.periodText(), QStringLiteral("from 3.1"));

    storeAppLanguage(settings, AppLanguage::SimplifiedChinese);
    QEvent change(QEvent::LanguageChange);
    // The tab reads its text anew on this event; the card below needs none, as its texts are
    // worked out at each call.
    QCoreApplication::sendEvent(heading.tabs().at(1), &change);
    QCOMPARE(heading.tabs().at(1)->text(), QStringLiteral("拍摄"));
    QCOMPARE(card.progressText(), QStringLiteral("剩 3 条"));
}

QTEST_MAIN(tst_ProjectTile)
#include "tst_ProjectTile.moc"
