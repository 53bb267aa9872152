#include "FixedClock.h"
#include "Motion.h"
#include "PersonNameChip.h"
#include "RecordContextMenu.h"
#include "SoftTimeCapsule.h"
#include "TaskStatusCapsule.h"
#include "TaskTile.h"
#include "TaskTileChrome.h"
#include "TaskTileContent.h"
#include "TodayTask.h"

#include <QAccessible>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <memory>

namespace {

const QTimeZone shanghai("Asia/Shanghai");

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), shanghai);
}

TodayTask sampleTask()
{
    TodayTask t;
    t.id = QStringLiteral("t1");
    t.phase = QStringLiteral(" 剪辑 ");
    t.status = QStringLiteral("进行中");
    t.statusColor = QColor(40, 160, 90);
    t.project = QStringLiteral("山野食记");
    t.quantity = 3;
    t.note = QStringLiteral("春季上新");
    t.deliveryTime = QStringLiteral("今天 18:00");
    t.dueDate = at(2025, 3, 5, 18, 0);
    t.assigneeName = QStringLiteral("王磊");
    t.assigneeIds = {QStringLiteral("u-wang")};
    t.assigneeAvatarColor = QStringLiteral("blue");
    t.taskOwnerName = QStringLiteral("陈静");
    t.taskOwnerId = QStringLiteral("u-chen");
    return t;
}

// Counts the paints a widget receives.
class TaskTilePaintCounter : public QObject
{
public:
    explicit TaskTilePaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

class tst_TaskTile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Motion::overrideReduceMotion(true); }
    void init() { m_clock.set(at(2025, 3, 5, 9, 0)); }

    void displayTitles_data();
    void displayTitles();
    void capsulesByTaskState_data();
    void capsulesByTaskState();
    void archivePresentationOverrides();
    void menuOffersDeleteOnlyForFinished_data();
    void menuOffersDeleteOnlyForFinished();
    void clickAndMenuReport();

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
    QTest::newRow("due date, three")
        << qint64(3) << true << false << QStringLiteral("0305剪辑（3条）");
    QTest::newRow("quantity 0 counts 1")
        << qint64(0) << true << false << QStringLiteral("0305剪辑（1条）");
    QTest::newRow("twelve") << qint64(12) << true << false << QStringLiteral("0305剪辑（12条）");
    QTest::newRow("created date only")
        << qint64(1) << false << true << QStringLiteral("0228剪辑（1条）");
    QTest::newRow("no date") << qint64(2) << false << false << QStringLiteral("剪辑（2条）");
}

void tst_TaskTile::displayTitles()
{
    QFETCH(qint64, quantity);
    QFETCH(bool, dueDate);
    QFETCH(bool, createdDate);
    QFETCH(QString, title);

    TodayTask t = sampleTask();
    t.quantity = quantity;
    if (!dueDate)
        t.dueDate.reset();
    if (createdDate)
        t.createdDate = at(2025, 2, 28, 23, 30);
    QCOMPARE(TaskTileContent::localizedDisplayTitle(t, QLocale(QStringLiteral("zh-Hans"))), title);
}

void tst_TaskTile::capsulesByTaskState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("timeInLabel");

    QTest::newRow("active") << "active" << QStringLiteral("今天 18:00") << QString()
                            << QStringLiteral("王磊") << QStringLiteral("今天 18:00");
    QTest::newRow("active without delivery time")
        << "noDelivery" << QString() << QString() << QStringLiteral("王磊") << QString();
    QTest::newRow("active without due date")
        << "noDue" << QStringLiteral("3月9日 交付") << QString() << QStringLiteral("王磊")
        << QStringLiteral("3月9日 交付");
    QTest::newRow("in review shows the owner")
        << "review" << QStringLiteral("今天 18:00") << QString() << QStringLiteral("陈静")
        << QStringLiteral("今天 18:00");
    QTest::newRow("in review with a blank owner")
        << "reviewBlankOwner" << QStringLiteral("今天 18:00") << QString() << QStringLiteral("王磊")
        << QStringLiteral("今天 18:00");
    QTest::newRow("completed") << "completed" << QStringLiteral("昨天 20:15")
                               << QStringLiteral("完成时间") << QStringLiteral("王磊")
                               << QStringLiteral("完成时间 昨天 20:15");
    QTest::newRow("completed without time")
        << "completedNoTime" << QString() << QString() << QStringLiteral("王磊") << QString();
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
        t.deliveryTime.clear();
    if (state == QLatin1String("noDue")) {
        t.dueDate.reset();
        t.deliveryTime = QStringLiteral("3月9日 交付");
    }
    if (state.startsWith(QLatin1String("review")))
        t.dispatchNext = QStringLiteral("审核");
    if (state == QLatin1String("reviewBlankOwner"))
        t.taskOwnerName = QStringLiteral("  ");
    if (state.startsWith(QLatin1String("completed")))
        t.completedFlag = true;
    if (state == QLatin1String("terminated"))
        t.terminated = true;
    if (state == QLatin1String("completed") || state == QLatin1String("terminated"))
        t.completedAt = at(2025, 3, 4, 20, 15);

    const QLocale chinese(QStringLiteral("zh-Hans"));
    const TaskTileContent c = TaskTileContent::make(t, std::nullopt, false, chinese, m_clock);
    QCOMPARE(c.time.has_value(), !time.isEmpty());
    if (c.time) {
        QCOMPARE(c.time->text, time);
        QCOMPARE(c.time->label.value_or(QString()), label);
    }
    QCOMPARE(c.person.name, person);
    QCOMPARE(c.status, QStringLiteral("进行中"));
    QCOMPARE(c.statusColor, QColor(40, 160, 90));
    QStringList parts {QStringLiteral("打开任务，")
                       + TaskTileContent::localizedDisplayTitle(t, chinese)};
    if (!timeInLabel.isEmpty())
        parts.append(timeInLabel);
    parts.append(QStringLiteral("任务负责人") + person);
    QCOMPARE(c.accessibilityLabel, parts.join(QStringLiteral("，")));

    // The tile shows exactly this content.
    TaskTile tile(m_clock);
    tile.setTileLocale(chinese);
    tile.setTask(t);
    QCOMPARE(tile.content(), c);
    QCOMPARE(tile.timeCapsule()->isVisibleTo(&tile), !time.isEmpty());
    QCOMPARE(tile.personChip()->name(), person);
    QCOMPARE(tile.accessibleName(), c.accessibilityLabel);
}

void tst_TaskTile::archivePresentationOverrides()
{
    TodayTask t = sampleTask();
    t.completedFlag = true;
    t.completedAt = at(2025, 3, 4, 20, 15);
    TaskTile tile(m_clock);
    tile.setTask(t);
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
    QCOMPARE(tile.accessibleName(), QStringLiteral("归档：春季上新，3月1日，任务负责人王磊"));

    // Read as a button unless the archive says it is not interactive; it still opens.
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(&tile);
    QVERIFY(read);
    QCOMPARE(read->role(), QAccessible::Button);
    archive.interactive = false;
    tile.setArchive(archive);
    QVERIFY(read->role() != QAccessible::Button);
    QSignalSpy opens(&tile, &TaskTile::openRequested);
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(opens.count(), 1);
    tile.setArchive(std::nullopt);
    QCOMPARE(read->role(), QAccessible::Button);
}

void tst_TaskTile::menuOffersDeleteOnlyForFinished_data()
{
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("terminated");
    QTest::addColumn<bool>("hasDelete");
    QTest::addColumn<QStringList>("items");
    const QStringList open {QStringLiteral("打开")};
    const QStringList both {QStringLiteral("打开"), QStringLiteral("删除")};
    QTest::newRow("active with a delete action") << false << false << true << open;
    QTest::newRow("completed without one") << true << false << false << open;
    QTest::newRow("completed") << true << false << true << both;
    QTest::newRow("terminated, completion flag absent") << false << true << true << both;
}

void tst_TaskTile::menuOffersDeleteOnlyForFinished()
{
    QFETCH(bool, completed);
    QFETCH(bool, terminated);
    QFETCH(bool, hasDelete);
    QFETCH(QStringList, items);

    TodayTask t = sampleTask();
    if (completed)
        t.completedFlag = true;
    t.terminated = terminated;
    TaskTile tile(m_clock);
    tile.setTask(t);
    tile.setHasDeleteAction(hasDelete);
    std::unique_ptr<QMenu> menu(tile.makeContextMenu());
    QStringList titles;
    for (QAction *action : menu->actions())
        titles.append(action->text());
    QCOMPARE(titles, items);
}

void tst_TaskTile::clickAndMenuReport()
{
    TodayTask t = sampleTask();
    t.completedFlag = true;
    TaskTile tile(m_clock);
    tile.setTask(t);
    tile.setHasDeleteAction(true);
    tile.resize(320, 172);
    tile.show();
    QSignalSpy opens(&tile, &TaskTile::openRequested);
    QSignalSpy deletes(&tile, &TaskTile::deleteRequested);
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(160, 86));
    // The very corner lies outside the rounded card.
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(opens.count(), 1);
    std::unique_ptr<QMenu> menu(tile.makeContextMenu());
    QVERIFY(!RecordContextMenu::isDestructive(menu->actions().at(0)));
    QVERIFY(RecordContextMenu::isDestructive(menu->actions().at(1)));
    menu->actions().at(1)->trigger();
    QCOMPARE(deletes.count(), 1);
}

void tst_TaskTile::redrawsWhenWhatItShowsChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("part");
    QTest::newRow("completion time") << "completedAt"
                                     << "time";
    QTest::newRow("status colour") << "statusColor"
                                   << "status";
    QTest::newRow("status text") << "status"
                                 << "status";
    QTest::newRow("due date") << "dueDate"
                              << "time";
    QTest::newRow("assignee avatar colour") << "assigneeAvatarColor"
                                            << "person";
    QTest::newRow("owner while in review") << "ownerInReview"
                                           << "person";
}

void tst_TaskTile::redrawsWhenWhatItShowsChanges()
{
    QFETCH(QString, change);
    QFETCH(QString, part);

    TodayTask t = sampleTask();
    if (change == QLatin1String("completedAt")) {
        t.completedFlag = true;
        t.completedAt = at(2025, 3, 4, 20, 15);
    }
    if (change == QLatin1String("ownerInReview"))
        t.dispatchNext = QStringLiteral("审核");
    TaskTile tile(m_clock);
    tile.setTask(t);
    tile.resize(320, 172);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    QWidget *watched = part == QLatin1String("time") ? static_cast<QWidget *>(tile.timeCapsule())
        : part == QLatin1String("status")            ? static_cast<QWidget *>(tile.statusCapsule())
                                                     : static_cast<QWidget *>(tile.personChip());
    QCoreApplication::processEvents();
    TaskTilePaintCounter paints(watched);
    const TaskTileContent before = tile.content();

    if (change == QLatin1String("completedAt"))
        t.completedAt = at(2025, 3, 5, 8, 40);
    else if (change == QLatin1String("statusColor"))
        t.statusColor = QColor(220, 60, 60);
    else if (change == QLatin1String("status"))
        t.status = QStringLiteral("已逾期");
    else if (change == QLatin1String("dueDate"))
        t.dueDate = at(2025, 3, 6, 18, 0);
    else if (change == QLatin1String("assigneeAvatarColor"))
        t.assigneeAvatarColor = QStringLiteral("green");
    else if (change == QLatin1String("ownerInReview"))
        t.taskOwnerAvatarColor = QStringLiteral("red");
    tile.setTask(t);

    QVERIFY(!(tile.content() == before));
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
    TaskTilePaintCounter paints(&tile);
    // A field the tile does not show.
    t.version = 9;
    tile.setTask(t);
    tile.setTask(t);
    QTest::qWait(50);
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
    QCOMPARE(tile.content().time->text, QStringLiteral("今天 18:00"));
    QCoreApplication::processEvents();
    TaskTilePaintCounter paints(tile.timeCapsule());

    m_clock.set(at(2025, 3, 6, 0, 1));
    tile.refreshContent();
    QCOMPARE(tile.content().time->text, QStringLiteral("昨天 18:00"));
    QTRY_VERIFY(paints.count > 0);

    m_clock.set(at(2025, 3, 7, 0, 1));
    tile.refreshContent();
    QCOMPARE(tile.content().time->text, QStringLiteral("3月5日 18:00"));
}

void tst_TaskTile::midnightTimerRedrawsTheDayText()
{
    // 23:30 in Shanghai is 15:30 UTC: the wake-up is Shanghai's midnight, 30 minutes away.
    m_clock.set(at(2025, 3, 5, 23, 30));
    TodayTask t = sampleTask();
    TaskTile tile(m_clock);
    tile.setTileLocale(QLocale(QStringLiteral("zh-Hans")));
    tile.setTask(t);
    tile.show();
    QVERIFY(tile.midnightTimer()->isActive());
    QCOMPARE(tile.midnightTimer()->interval(), 30 * 60 * 1000 + 1000);
    QCOMPARE(tile.content().time->text, QStringLiteral("今天 18:00"));

    m_clock.set(at(2025, 3, 6, 0, 0, 1));
    tile.midnightTimer()->start(0);
    QTRY_COMPARE(tile.content().time->text, QStringLiteral("昨天 18:00"));
    // Armed again for the following midnight.
    QTRY_COMPARE(tile.midnightTimer()->interval(), 24 * 60 * 60 * 1000 - 1000 + 1000);
    QVERIFY(tile.midnightTimer()->isActive());
}

void tst_TaskTile::tilesOfOneClockShareOneMidnightTimer()
{
    m_clock.set(at(2025, 3, 5, 23, 30));
    TodayTask other = sampleTask();
    other.id = QStringLiteral("t2");
    other.dueDate = at(2025, 3, 5, 9, 0);
    auto first = std::make_unique<TaskTile>(m_clock);
    TaskTile second(m_clock);
    for (TaskTile *tile : {first.get(), &second}) {
        tile->setTileLocale(QLocale(QStringLiteral("zh-Hans")));
        tile->show();
    }
    first->setTask(sampleTask());
    second.setTask(other);
    QCOMPARE(first->midnightTimer(), second.midnightTimer());
    FixedClock elsewhere(at(2025, 3, 5, 12, 0));
    TaskTile apart(elsewhere);
    QVERIFY(apart.midnightTimer() != second.midnightTimer());

    // One wake-up moves the texts of every tile; the timer outlives any one of them.
    m_clock.set(at(2025, 3, 6, 0, 0, 1));
    first->midnightTimer()->start(0);
    QTRY_COMPARE(second.content().time->text, QStringLiteral("昨天 09:00"));
    QCOMPARE(first->content().time->text, QStringLiteral("昨天 18:00"));
    first.reset();
    QVERIFY(second.midnightTimer()->isActive());
}

QTEST_MAIN(tst_TaskTile)
#include "tst_TaskTile.moc"
