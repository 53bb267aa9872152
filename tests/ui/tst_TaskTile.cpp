/*
 * Checks a task card from the text it derives to the pixels it paints. A task, a locale and a
 * clock are turned into content, the content and the tile's size into a layout, and painting
 * follows that layout. Most tests set a task on a tile and then read content(), layout() or a
 * grabbed image. The tiles read time from a fixed clock that is put back before each test, so
 * words such as "today" can be checked and midnight can be crossed by hand.
 */
#include "AvatarPicture.h"
#include "FixedClock.h"
#include "KitEnvironment.h"
#include "Motion.h"
#include "PaintCounter.h"
#include "Palette.h"
#include "RecordContextMenu.h"
#include "TaskTile.h"
#include "TaskTileContent.h"
#include "TodayTask.h"

#include <QAccessible>
#include <QBuffer>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <memory>

namespace {

// Dates made by at() lie in this zone, so day boundaries do not depend on the zone of the machine
// running the tests.
const QTimeZone shanghai("Asia/Shanghai");

// Leaving out the time gives midnight at the start of that day.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), shanghai);
}

// The shared starting task: due at 18:00 on the day the clock shows, with an assignee and an owner
// who differ, so a test can tell which of them a tile displays.
TodayTask sampleTask()
{
    TodayTask t;
    t.id() = QStringLiteral("t1");
    // The blanks around the stage are deliberate input: titles must come out without them, as in
    // "0305剪辑（3条）".
    t.phase() = QStringLiteral(" 剪辑 ");
    t.status() = QStringLiteral("进行中");
    t.statusColor() = QColor(40, 160, 90);
    t.project() = QStringLiteral("山野食记");
    t.quantity() = 3;
    t.note() = QStringLiteral("春季上新");
    t.setDeliveryTime(QStringLiteral("今天 18:00"));
    t.dueDate() = at(2025, 3, 5, 18, 0);
    t.assigneeName() = QStringLiteral("王磊");
    t.assigneeIds() = {QStringLiteral("u-wang")};
    t.setAssigneeAvatarColor(QStringLiteral("blue"));
    t.setTaskOwnerName(QStringLiteral("陈静"));
    t.setTaskOwnerId(QStringLiteral("u-chen"));
    return t;
}

// A small picture as an inline avatar address.
QString inlineAvatar()
{
    // The picture is encoded in memory and carried in the address itself, so no file or network is
    // needed to load it.
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before the image can be saved into it; the bytes land in
    // the array it was given.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

} // namespace

// Slots create their tiles as locals, so the clock member outlives each tile that refers to it.
class tst_TaskTile : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. With reduced motion the hover lift jumps to its end value,
    // so it can be read straight after the event.
    void initTestCase() { Motion::overrideReduceMotion(true); }
    // Runs before each test and each data row, which undoes the clock moves made by the midnight
    // tests.
    void init() { m_clock.set(at(2025, 3, 5, 9, 0)); }

    void displayTitles_data();
    void displayTitles();
    void displayTitlesInTheLanguage_data();
    void displayTitlesInTheLanguage();
    void capsulesByTaskState_data();
    void capsulesByTaskState();
    void archivePresentationOverrides();
    void menuOffersDeleteOnlyForFinished_data();
    void menuOffersDeleteOnlyForFinished();
    void clickAndMenuReport();
    void hoverLiftsAtOnceWithReducedMotion();

    void tileIsAHandfulOfObjects();
    void partsAreLaidOutAcrossTheWidth_data();
    void partsAreLaidOutAcrossTheWidth();
    void textColoursFollowTheChipSurface();
    void paintsWhatItShows();
    void avatarFollowsThePerson();

    void redrawsWhenWhatItShowsChanges_data();
    void redrawsWhenWhatItShowsChanges();
    void unchangedTaskIsNotRedrawn();
    void relativeDayTextMovesAtMidnight();
    void midnightTimerRedrawsTheDayText();
    void tilesOfOneClockShareOneMidnightTimer();

private:
    FixedClock m_clock {QDateTime(QDate(2025, 3, 5), QTime(9, 0), QTimeZone("Asia/Shanghai"))};
};

void tst_TaskTile::displayTitles_data()
{
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<bool>("dueDate");
    QTest::addColumn<bool>("createdDate");
    QTest::addColumn<QString>("title");
    // The title is month and day, stage, then count: 5 March with three pieces becomes
    // "0305剪辑（3条）".
    QTest::newRow("due date, three")
        << qint64(3) << true << false << QStringLiteral("0305剪辑（3条）");
    // A quantity of 0 is shown as 1, so a title never announces zero pieces.
    QTest::newRow("quantity 0 counts 1")
        << qint64(0) << true << false << QStringLiteral("0305剪辑（1条）");
    QTest::newRow("twelve") << qint64(12) << true << false << QStringLiteral("0305剪辑（12条）");
    // Without a due date the created date supplies the prefix: 28 February gives "0228".
    QTest::newRow("created date only")
        << qint64(1) << false << true << QStringLiteral("0228剪辑（1条）");
    // With neither date the prefix is dropped entirely; no placeholder takes its place.
    QTest::newRow("no date") << qint64(2) << false << false << QStringLiteral("剪辑（2条）");
}

void tst_TaskTile::displayTitles()
{
    QFETCH(qint64, quantity);
    QFETCH(bool, dueDate);
    QFETCH(bool, createdDate);
    QFETCH(QString, title);

    TodayTask t = sampleTask();
    t.quantity() = quantity;
    // The sample task has a due date, so the rows without one must clear it.
    if (!dueDate)
        t.dueDate().reset();
    if (createdDate)
        t.createdDate() = at(2025, 2, 28, 23, 30);
    QCOMPARE(TaskTileContent::localizedDisplayTitle(t, QLocale(QStringLiteral("zh-Hans"))), title);
}

void tst_TaskTile::displayTitlesInTheLanguage_data()
{
    // The stage is passed as the stored Chinese word in each row; the language only decides how it
    // is worded in the title.
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    // English adds spaces and plain brackets and drops the measure word, giving "0305 Edit (3)".
    QTest::newRow("edit, English") << "剪辑"
                                   << "en" << QStringLiteral("0305 Edit (3)");
    // Traditional Chinese keeps the compact form but changes the characters, both in the stage and
    // in the measure word.
    QTest::newRow("edit, Traditional") << "剪辑"
                                       << "zh-Hant" << QStringLiteral("0305剪輯（3條）");
    // A task without a stage is titled by the word for one task, not by the task centre's name.
    QTest::newRow("no stage, English") << "任务"
                                       << "en" << QStringLiteral("0305 Task (3)");
    QTest::newRow("no stage, Traditional") << "任务"
                                           << "zh-Hant" << QStringLiteral("0305任務（3條）");
    QTest::newRow("no stage, Simplified") << "任务"
                                          << "zh-Hans" << QStringLiteral("0305任务（3条）");
}

void tst_TaskTile::displayTitlesInTheLanguage()
{
    QFETCH(QString, phase);
    QFETCH(QString, language);
    QFETCH(QString, title);

    TodayTask t = sampleTask();
    t.quantity() = 3;
    t.phase() = phase;
    const QLocale locale(language);
    QCOMPARE(TaskTileContent::localizedDisplayTitle(t, locale), title);
    // The task's own title, which the searches and the notice rows read, says the same.
    QCOMPARE(t.displayTitle(locale), title);
}

void tst_TaskTile::capsulesByTaskState_data()
{
    // The first column picks how the task is altered; the other four hold what is expected. An
    // empty time means that no time capsule is shown at all.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("timeInLabel");

    QTest::newRow("active") << "active" << QStringLiteral("今天 18:00") << QString()
                            << QStringLiteral("王磊") << QStringLiteral("今天 18:00");
    // The sample still has its due date here, yet an empty delivery text is enough to leave the
    // time out.
    QTest::newRow("active without delivery time")
        << "noDelivery" << QString() << QString() << QStringLiteral("王磊") << QString();
    // With no due date to work from, the delivery text is shown just as it was stored.
    QTest::newRow("active without due date")
        << "noDue" << QStringLiteral("3月9日 交付") << QString() << QStringLiteral("王磊")
        << QStringLiteral("3月9日 交付");
    // While the next step is review, the owner takes the assignee's place in the person capsule.
    QTest::newRow("in review shows the owner")
        << "review" << QStringLiteral("今天 18:00") << QString() << QStringLiteral("陈静")
        << QStringLiteral("今天 18:00");
    // An owner name made of blanks counts as missing, so the capsule falls back to the assignee.
    QTest::newRow("in review with a blank owner")
        << "reviewBlankOwner" << QStringLiteral("今天 18:00") << QString() << QStringLiteral("王磊")
        << QStringLiteral("今天 18:00");
    // The completion at 20:15 on 4 March is read against a clock on 5 March, hence "yesterday",
    // and a label joins the time.
    QTest::newRow("completed") << "completed" << QStringLiteral("昨天 20:15")
                               << QStringLiteral("完成时间") << QStringLiteral("王磊")
                               << QStringLiteral("完成时间 昨天 20:15");
    // A finished task without a completion time shows no time; its delivery text does not step in.
    QTest::newRow("completed without time")
        << "completedNoTime" << QString() << QString() << QStringLiteral("王磊") << QString();
    // Termination alone is treated like completion here: the completed flag is not set in this
    // row.
    QTest::newRow("terminated") << "terminated" << QStringLiteral("昨天 20:15")
                                << QStringLiteral("完成时间") << QStringLiteral("王磊")
                                << QStringLiteral("完成时间 昨天 20:15");
}

void tst_TaskTile::capsulesByTaskState()
{
    QFETCH(QString, state);
    QFETCH(QString, time);
    QFETCH(QString, label);
    QFETCH(QString, person);
    QFETCH(QString, timeInLabel);

    TodayTask t = sampleTask();
    if (state == QLatin1String("noDelivery"))
        t.setDeliveryTime({});
    if (state == QLatin1String("noDue")) {
        t.dueDate().reset();
        t.setDeliveryTime(QStringLiteral("3月9日 交付"));
    }
    // Prefix matches let one state build on another: "reviewBlankOwner" takes this step and also
    // the next one, which blanks the owner.
    if (state.startsWith(QLatin1String("review")))
        t.dispatchNext() = QStringLiteral("审核");
    if (state == QLatin1String("reviewBlankOwner"))
        t.setTaskOwnerName(QStringLiteral("  "));
    // "completedNoTime" sets the flag here but is left out of the exact matches below, so it gets
    // no completion time.
    if (state.startsWith(QLatin1String("completed")))
        t.completedFlag() = true;
    if (state == QLatin1String("terminated"))
        t.terminated() = true;
    if (state == QLatin1String("completed") || state == QLatin1String("terminated"))
        t.setCompletedAt(at(2025, 3, 4, 20, 15));

    const QLocale chinese(QStringLiteral("zh-Hans"));
    const TaskTileContent c = TaskTileContent::make(t, std::nullopt, false, chinese, m_clock);
    // An empty expected string stands for an absent value, not for a capsule with empty text.
    QCOMPARE(c.time.has_value(), !time.isEmpty());
    if (c.time) {
        QCOMPARE(c.time->text, time);
        QCOMPARE(c.time->label.value_or(QString()), label);
    }
    QCOMPARE(c.person.name, person);
    QCOMPARE(c.status, QStringLiteral("进行中"));
    QCOMPARE(c.statusColor, QColor(40, 160, 90));
    // The spoken label is the opening words with the title, then the time if there is one, then
    // the person, joined by full-width commas: "打开任务，0305剪辑（3条），今天 18:00" and so on.
    QStringList parts {QStringLiteral("打开任务，")
                       + TaskTileContent::localizedDisplayTitle(t, chinese)};
    if (!timeInLabel.isEmpty())
        parts.append(timeInLabel);
    // The words before the name stay the same in review, when the name is the owner's.
    parts.append(QStringLiteral("任务负责人") + person);
    QCOMPARE(c.accessibilityLabel, parts.join(QStringLiteral("，")));

    // The tile shows exactly this content.
    TaskTile tile(m_clock);
    // The expected texts are Chinese, so the tile is given that locale and does not depend on the
    // system language.
    tile.setTileLocale(chinese);
    tile.setTask(t);
    // The layout is worked out for a size, so the tile is sized before its layout is read.
    tile.resize(320, 172);
    QCOMPARE(tile.content(), c);
    QCOMPARE(tile.layout().time.has_value(), !time.isEmpty());
    QCOMPARE(tile.layout().shownTime, time);
    QCOMPARE(tile.layout().shownTimeLabel, label);
    QCOMPARE(tile.content().person.name, person);
    QCOMPARE(tile.layout().avatar.has_value(), true);
    QCOMPARE(tile.accessibleName(), c.accessibilityLabel);
}

void tst_TaskTile::archivePresentationOverrides()
{
    TodayTask t = sampleTask();
    t.completedFlag() = true;
    t.setCompletedAt(at(2025, 3, 4, 20, 15));
    TaskTile tile(m_clock);
    tile.setTask(t);
    // Values set here replace those derived from the task; the person is not overridden and still
    // comes from the task.
    TaskTileArchivePresentation archive;
    archive.title = QStringLiteral("归档：春季上新");
    archive.time = QStringLiteral("3月1日");
    archive.timeLabel = QStringLiteral("归档时间");
    archive.selected = true;
    tile.setArchive(archive);
    QCOMPARE(tile.content().title, QStringLiteral("归档：春季上新"));
    QCOMPARE(tile.content().time->text, QStringLiteral("3月1日"));
    QCOMPARE(tile.content().time->label, std::optional<QString>(QStringLiteral("归档时间")));
    QCOMPARE(tile.content().selectMark, std::optional<bool>(true));
    // With an archive title the spoken text loses its opening words, and the time label is left
    // out although the capsule shows it.
    QCOMPARE(tile.accessibleName(), QStringLiteral("归档：春季上新，3月1日，任务负责人王磊"));

    // Read as a button unless the archive says it is not interactive; it still opens.
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(&tile);
    QVERIFY(read);
    QCOMPARE(read->role(), QAccessible::Button);
    archive.interactive = false;
    tile.setArchive(archive);
    QVERIFY(read->role() != QAccessible::Button);
    QSignalSpy opens(&tile, &TaskTile::openRequested);
    // The press action goes through even now that the role is no longer a button.
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(opens.count(), 1);
    // Removing the archive values brings back the tile's normal role.
    tile.setArchive(std::nullopt);
    QCOMPARE(read->role(), QAccessible::Button);
}

void tst_TaskTile::menuOffersDeleteOnlyForFinished_data()
{
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("terminated");
    // This says whether the host offers deletion at all. The menu item appears only if that is so
    // and the task is finished.
    QTest::addColumn<bool>("hasDelete");
    QTest::addColumn<QStringList>("items");
    const QStringList open {QStringLiteral("打开")};
    const QStringList both {QStringLiteral("打开"), QStringLiteral("删除")};
    QTest::newRow("active with a delete action") << false << false << true << open;
    QTest::newRow("completed without one") << true << false << false << open;
    QTest::newRow("completed") << true << false << true << both;
    // A terminated task counts as finished without the completed flag.
    QTest::newRow("terminated, completion flag absent") << false << true << true << both;
}

void tst_TaskTile::menuOffersDeleteOnlyForFinished()
{
    QFETCH(bool, completed);
    QFETCH(bool, terminated);
    QFETCH(bool, hasDelete);
    QFETCH(QStringList, items);

    TodayTask t = sampleTask();
    // The flag is written only when true, so the other rows leave it unset, which is not the same
    // input as an explicit false.
    if (completed)
        t.completedFlag() = true;
    t.terminated() = terminated;
    TaskTile tile(m_clock);
    tile.setTask(t);
    tile.setHasDeleteAction(hasDelete);
    // The caller gets the menu to delete, so a unique_ptr holds it.
    std::unique_ptr<QMenu> menu(tile.makeContextMenu());
    QStringList titles;
    for (QAction *action : menu->actions())
        titles.append(action->text());
    QCOMPARE(titles, items);
}

void tst_TaskTile::clickAndMenuReport()
{
    TodayTask t = sampleTask();
    // Only a finished task offers deletion; without this flag the menu would have no second item
    // to look up below.
    t.completedFlag() = true;
    TaskTile tile(m_clock);
    tile.setTask(t);
    tile.setHasDeleteAction(true);
    tile.resize(320, 172);
    tile.show();
    QSignalSpy opens(&tile, &TaskTile::openRequested);
    QSignalSpy deletes(&tile, &TaskTile::deleteRequested);
    // This is the middle of a 320 by 172 tile, well inside the card.
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(160, 86));
    // The very corner lies outside the rounded card.
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(1, 1));
    // Two clicks but one request: the click at the corner must not open the task.
    QCOMPARE(opens.count(), 1);
    std::unique_ptr<QMenu> menu(tile.makeContextMenu());
    QVERIFY(!RecordContextMenu::isDestructive(menu->actions().at(0)));
    QVERIFY(RecordContextMenu::isDestructive(menu->actions().at(1)));
    // Triggering the action directly reports the deletion without putting the menu on screen.
    menu->actions().at(1)->trigger();
    QCOMPARE(deletes.count(), 1);
}

void tst_TaskTile::hoverLiftsAtOnceWithReducedMotion()
{
    TaskTile tile(m_clock);
    tile.setTask(sampleTask());
    tile.resize(320, 172);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    // The real pointer may happen to rest over the new window, so a leave event first brings the
    // tile to a known state.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&tile, &leave);
    QVERIFY(!tile.isHovering());
    QCOMPARE(tile.liftAmount(), 0.0);
    QEnterEvent enter(QPointF(160, 86), QPointF(160, 86), QPointF(160, 86));
    QCoreApplication::sendEvent(&tile, &enter);
    QVERIFY(tile.isHovering());
    // The lift reaches 1.0 with no event loop in between, which holds only because initTestCase()
    // turned on reduced motion.
    QCOMPARE(tile.liftAmount(), 1.0);
    QCoreApplication::sendEvent(&tile, &leave);
    QVERIFY(!tile.isHovering());
    QCOMPARE(tile.liftAmount(), 0.0);
}

void tst_TaskTile::tileIsAHandfulOfObjects()
{
    // The fullest tile: archived with a mark, a time, a person with a picture, lifted.
    TodayTask t = sampleTask();
    t.setAssigneeAvatarUrl(inlineAvatar());
    TaskTile tile(m_clock);
    tile.setTask(t);
    TaskTileArchivePresentation archive;
    archive.time = QStringLiteral("3月1日");
    // A mark is laid out whenever "selected" has a value. False means an empty mark, not a missing
    // one.
    archive.selected = false;
    tile.setArchive(archive);
    tile.resize(320, 172);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    QEnterEvent enter(QPointF(160, 86), QPointF(160, 86), QPointF(160, 86));
    QCoreApplication::sendEvent(&tile, &enter);
    QVERIFY(tile.layout().selectMark);
    // Texts, capsules and the avatar are painted by the tile itself, so it has no child widgets.
    QVERIFY(tile.findChildren<QWidget *>().isEmpty());
    // The search covers nested children too. On failure the message prints the actual count.
    QVERIFY2(tile.findChildren<QObject *>().size() <= 4,
             qPrintable(QString::number(tile.findChildren<QObject *>().size())));
}

void tst_TaskTile::partsAreLaidOutAcrossTheWidth_data()
{
    // The rows vary the width and the project name; "titleCut" says whether the title must end in
    // an ellipsis.
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("project");
    QTest::addColumn<bool>("titleCut");
    QTest::newRow("wide") << 470 << QStringLiteral("山野食记") << false;
    // At 150 wide the title has at most 150 - 34 = 116 pixels, too few for its text.
    QTest::newRow("narrow") << 150 << QStringLiteral("山野食记") << true;
    // A long project name must give way to the status in the top row, and it does not shorten the
    // title, which has its own line.
    QTest::newRow("long project name")
        << 320 << QStringLiteral("一个很长很长很长很长很长很长很长的项目名称") << false;
}

void tst_TaskTile::partsAreLaidOutAcrossTheWidth()
{
    QFETCH(int, width);
    QFETCH(QString, project);
    QFETCH(bool, titleCut);

    TodayTask t = sampleTask();
    t.project() = project;
    TaskTile tile(m_clock);
    tile.setTileLocale(QLocale(QStringLiteral("zh-Hans")));
    tile.setTask(t);
    tile.resize(width, 172);
    const TaskTileLayout &l = tile.layout();
    // QRect counts its last pixel as inside, so for a width of 320 this spans 16 to 303 and not
    // 304.
    const QRect inside = QRect(0, 0, width, 172).adjusted(16, 16, -16, -16);

    // Title and note on one line each, cut with an ellipsis when wider than the card.
    QCOMPARE(l.shownTitle == tile.content().title, !titleCut);
    QCOMPARE(l.shownTitle.endsWith(QChar(0x2026)), titleCut);
    // The title starts at 18 and must end before the 16 pixel margin: 18 + (width - 34) = width -
    // 16.
    QVERIFY(QFontMetricsF(TaskTileLayout::titleFont()).horizontalAdvance(l.shownTitle)
            <= width - 34);
    QVERIFY(l.note);
    // bottom() is the last row of the title, so 1 leads to the row after it and 6 more make the
    // gap.
    QCOMPARE(l.note->top(), l.title.bottom() + 1 + 6);
    QCOMPARE(l.title.left(), 18);

    // Status at the trailing end of the top row, never under the project capsule.
    QCOMPARE(l.status.right(), inside.right());
    // At least 14 pixels, less the one that right() counts as inside, stay free between project
    // and status.
    QVERIFY(l.project.right() + 14 <= l.status.left());
    QCOMPARE(l.project.left(), inside.left());
    QCOMPARE(l.project.center().y(), l.status.center().y());
    // Time at the leading end of the bottom row, the person at its trailing end.
    QVERIFY(l.time);
    QCOMPARE(l.time->left(), inside.left());
    QCOMPARE(l.person.right(), inside.right());
    // Capsules of different heights can have centres that round to neighbouring pixels, so a
    // difference of 1 is accepted.
    QVERIFY(qAbs(l.time->center().y() - l.person.center().y()) <= 1);
    QVERIFY(l.person.bottom() <= inside.bottom());
    QVERIFY(l.avatar && l.person.contains(*l.avatar));

    // Growing the tile lays it out again.
    tile.resize(width + 40, 172);
    // The trailing edge moves by exactly the added width: from 303 to 343 when a tile of 320 grows
    // by 40.
    QCOMPARE(tile.layout().status.right(), inside.right() + 40);
}

void tst_TaskTile::textColoursFollowTheChipSurface()
{
    QWidget surface;
    // The surface owns the tile and deletes it, so the test does not.
    auto *tile = new TaskTile(m_clock, &surface);
    tile->setTask(sampleTask());
    QCOMPARE(tile->titleColor(), Palette::inkColor());
    QCOMPARE(tile->noteColor(), Palette::withOpacity(Palette::inkColor(), 0.52));
    // The setting is made on the parent and reaches the tile from there; no call on the tile is
    // needed.
    KitEnvironment::setChipSurface(&surface, ChipSurface::Dark);
    QCOMPARE(tile->titleColor(), QColor(Qt::white));
    // On a dark surface the note is white at 0.56 opacity, slightly stronger than the 0.52 used
    // for ink on a light one.
    QCOMPARE(tile->noteColor(), QColor::fromRgbF(1, 1, 1, 0.56f));
}

void tst_TaskTile::paintsWhatItShows()
{
    TodayTask t = sampleTask();
    t.statusColor() = QColor(220, 30, 30);
    TaskTile tile(m_clock);
    tile.setTask(t);
    tile.resize(320, 172);
    // grab() renders the tile without showing it.
    const QImage image = tile.grab().toImage();
    const TaskTileLayout &l = tile.layout();
    // The status light sits at the leading end of its capsule, in the task's colour.
    const QPoint light(l.status.left() + 10 + 5, l.status.center().y());
    // The image is in device pixels while the layout is in logical ones, so each point is scaled
    // by the pixel ratio. At a ratio of 2, logical x 25 is read at 50.
    const QColor painted = image.pixelColor(light * image.devicePixelRatio());
    // The limits leave room for small colour differences; on failure the colour found is printed.
    QVERIFY2(qAbs(painted.red() - 220) < 12 && painted.green() < 60, qPrintable(painted.name()));
    // The ink capsule of the project is dark behind its white name.
    QVERIFY(image
                .pixelColor(QPoint(l.project.left() + 4, l.project.center().y())
                            * image.devicePixelRatio())
                .lightness()
            < 100);
    // The card itself is light.
    QVERIFY(image.pixelColor(QPoint(160, 100) * image.devicePixelRatio()).lightness() > 200);
}

void tst_TaskTile::avatarFollowsThePerson()
{
    TodayTask t = sampleTask();
    t.setAssigneeAvatarUrl(inlineAvatar());
    TaskTile tile(m_clock);
    tile.setTask(t);
    QVERIFY(tile.avatar());
    // No waiting is needed, because the picture is contained in the address and is decoded as part
    // of setting the task.
    QCOMPARE(tile.avatar()->content(), KelvraAvatar::Content::InlinePicture);
    t.setAssigneeAvatarUrl({});
    tile.setTask(t);
    // Clearing the address replaces the picture with a badge made from the person's initial.
    QCOMPARE(tile.avatar()->content(), KelvraAvatar::Content::InitialBadge);
    // Without a name the chip stays, empty, and there is no avatar.
    t.assigneeName().clear();
    tile.setTask(t);
    tile.resize(320, 172);
    // The avatar is absent both as an object and in the layout, while the person capsule keeps a
    // width above zero.
    QVERIFY(!tile.avatar());
    QVERIFY(!tile.layout().avatar);
    QVERIFY(tile.layout().person.width() > 0);
}

void tst_TaskTile::redrawsWhenWhatItShowsChanges_data()
{
    // Each row names one field; the test changes that field alone after the tile has been painted.
    QTest::addColumn<QString>("change");
    QTest::newRow("completion time") << "completedAt";
    QTest::newRow("status colour") << "statusColor";
    QTest::newRow("status text") << "status";
    QTest::newRow("due date") << "dueDate";
    QTest::newRow("assignee avatar colour") << "assigneeAvatarColor";
    QTest::newRow("owner while in review") << "ownerInReview";
}

void tst_TaskTile::redrawsWhenWhatItShowsChanges()
{
    QFETCH(QString, change);

    TodayTask t = sampleTask();
    // These fields show only in the right state, so the task is finished or put in review before
    // the first paint. Otherwise the later change would leave the content as it was.
    if (change == QLatin1String("completedAt")) {
        t.completedFlag() = true;
        t.setCompletedAt(at(2025, 3, 4, 20, 15));
    }
    if (change == QLatin1String("ownerInReview"))
        t.dispatchNext() = QStringLiteral("审核");
    TaskTile tile(m_clock);
    tile.setTask(t);
    tile.resize(320, 172);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    // Paint requests left over from showing the tile are worked off first, so the counter sees
    // only those caused by the change.
    QCoreApplication::processEvents();
    PaintCounter paints(&tile);
    // The old content is kept as a copy, since the tile's own content is replaced by the next
    // setTask().
    const TaskTileContent before = tile.content();

    if (change == QLatin1String("completedAt"))
        t.setCompletedAt(at(2025, 3, 5, 8, 40));
    else if (change == QLatin1String("statusColor"))
        t.statusColor() = QColor(220, 60, 60);
    else if (change == QLatin1String("status"))
        t.status() = QStringLiteral("已逾期");
    else if (change == QLatin1String("dueDate"))
        t.dueDate() = at(2025, 3, 6, 18, 0);
    else if (change == QLatin1String("assigneeAvatarColor"))
        t.setAssigneeAvatarColor(QStringLiteral("green"));
    else if (change == QLatin1String("ownerInReview"))
        t.setTaskOwnerAvatarColor(QStringLiteral("red"));
    // The tile is told of the change by getting the task again; editing the local task does not
    // reach it.
    tile.setTask(t);

    QVERIFY(!(tile.content() == before));
    // Painting happens later through the event loop, so the check waits for it.
    QTRY_VERIFY(paints.count > 0);
}

void tst_TaskTile::unchangedTaskIsNotRedrawn()
{
    TodayTask t = sampleTask();
    TaskTile tile(m_clock);
    tile.setTask(t);
    tile.resize(320, 172);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    QCoreApplication::processEvents();
    // The counter is attached after the first paints are done and starts from zero.
    PaintCounter paints(&tile);
    // A field the tile does not show.
    t.version() = 9;
    // Setting the task twice shows that neither the new version number nor a plain repeat asks for
    // a repaint.
    tile.setTask(t);
    tile.setTask(t);
    // A repaint would come from the update request it posts.
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);
}

void tst_TaskTile::relativeDayTextMovesAtMidnight()
{
    TodayTask t = sampleTask();
    TaskTile tile(m_clock);
    tile.setTileLocale(QLocale(QStringLiteral("zh-Hans")));
    tile.setTask(t);
    tile.resize(320, 172);
    tile.show();
    // For a task with a due date this text is worked out from that date and the clock, which is
    // why it can change below while the stored delivery text stays the same.
    QCOMPARE(tile.content().time->text, QStringLiteral("今天 18:00"));
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    QCoreApplication::processEvents();
    PaintCounter paints(&tile);

    // The clock moves to one minute past midnight, and refreshContent() stands in for the wake-up
    // that the timer would give.
    m_clock.set(at(2025, 3, 6, 0, 1));
    tile.refreshContent();
    QCOMPARE(tile.content().time->text, QStringLiteral("昨天 18:00"));
    QCOMPARE(tile.layout().shownTime, QStringLiteral("昨天 18:00"));
    QTRY_VERIFY(paints.count > 0);

    m_clock.set(at(2025, 3, 7, 0, 1));
    tile.refreshContent();
    // Two days on there is no relative word any more, so the text switches to the month and day.
    QCOMPARE(tile.content().time->text, QStringLiteral("3月5日 18:00"));
}

void tst_TaskTile::midnightTimerRedrawsTheDayText()
{
    // 23:30 in Shanghai is 15:30 UTC: the wake-up is Shanghai's midnight, 30 minutes away.
    m_clock.set(at(2025, 3, 5, 23, 30));
    // The clock is set before the tile exists, because the timer's length is worked out from the
    // time the tile finds.
    TodayTask t = sampleTask();
    TaskTile tile(m_clock);
    tile.setTileLocale(QLocale(QStringLiteral("zh-Hans")));
    tile.setTask(t);
    tile.show();
    QVERIFY(tile.midnightTimer()->isActive());
    // Thirty minutes plus one second, 1,801,000 ms: the extra second makes the wake-up land after
    // midnight, when the day has surely changed.
    QCOMPARE(tile.midnightTimer()->interval(), 30 * 60 * 1000 + 1000);
    QCOMPARE(tile.content().time->text, QStringLiteral("今天 18:00"));

    // One second past midnight is where that wake-up would land.
    m_clock.set(at(2025, 3, 6, 0, 0, 1));
    // start(0) fires on the next turn of the event loop. It also sets the interval to 0, so the
    // interval check below passes only once the timer has been armed anew.
    tile.midnightTimer()->start(0);
    QTRY_COMPARE(tile.content().time->text, QStringLiteral("昨天 18:00"));
    // Armed again for the following midnight.
    QTRY_COMPARE(tile.midnightTimer()->interval(), 24 * 60 * 60 * 1000 - 1000 + 1000);
    // From 00:00:01 the next midnight is 86,399,000 ms away; the extra second makes the new
    // interval 86,400,000 ms.
    QVERIFY(tile.midnightTimer()->isActive());
}

void tst_TaskTile::tilesOfOneClockShareOneMidnightTimer()
{
    m_clock.set(at(2025, 3, 5, 23, 30));
    TodayTask other = sampleTask();
    other.id() = QStringLiteral("t2");
    // A due time of 09:00 gives the second tile a text of its own, so each tile can be seen to
    // update from its own task.
    other.dueDate() = at(2025, 3, 5, 9, 0);
    // Held by a pointer so that this tile can be destroyed before the other one.
    auto first = std::make_unique<TaskTile>(m_clock);
    TaskTile second(m_clock);
    for (TaskTile *tile : {first.get(), &second}) {
        tile->setTileLocale(QLocale(QStringLiteral("zh-Hans")));
        tile->show();
    }
    first->setTask(sampleTask());
    second.setTask(other);
    // The pointers are compared: both tiles use one timer object, not two with equal settings.
    QCOMPARE(first->midnightTimer(), second.midnightTimer());
    // Declared before the tile that uses it, so the clock is destroyed after that tile.
    FixedClock elsewhere(at(2025, 3, 5, 12, 0));
    TaskTile apart(elsewhere);
    // Timers are shared per clock object, so a tile on another clock has its own.
    QVERIFY(apart.midnightTimer() != second.midnightTimer());

    // One wake-up moves the texts of every tile; the timer outlives any one of them.
    m_clock.set(at(2025, 3, 6, 0, 0, 1));
    // The timer is started through the first tile, and the next check reads the second.
    first->midnightTimer()->start(0);
    QTRY_COMPARE(second.content().time->text, QStringLiteral("昨天 09:00"));
    QCOMPARE(first->content().time->text, QStringLiteral("昨天 18:00"));
    first.reset();
    // Destroying the tile through which the timer was started neither stops nor deletes it while
    // another tile on that clock remains.
    QVERIFY(second.midnightTimer()->isActive());
}

// Tiles are widgets and need the full application object this macro sets up.
QTEST_MAIN(tst_TaskTile)
#include "tst_TaskTile.moc"
