#include "CalendarDayCell.h"
#include "CreateSubtaskRow.h"
#include "CreateTaskModel.h"
#include "CreateTaskSheet.h"
#include "EmptyValueMark.h"
#include "FilmStudyOperations.h"
#include "InkNameCapsule.h"
#include "InterfaceLanguage.h"
#include "KelvraFonts.h"
#include "KelvraLineField.h"
#include "KelvraPersonPopover.h"
#include "LazyTileGrid.h"
#include "Localizer.h"
#include "MacFilterTab.h"
#include "MacSegmentedControl.h"
#include "MonthCalendarGrid.h"
#include "Motion.h"
#include "OpacityFade.h"
#include "OverlayChromeHeader.h"
#include "OverviewMetric.h"
#include "PageContext.h"
#include "Palette.h"
#include "PlainSymbolButton.h"
#include "ProgressSpinner.h"
#include "ProjectChip.h"
#include "ProjectEntryTexts.h"
#include "ProjectOperations.h"
#include "ProjectRequest.h"
#include "SectionHeading.h"
#include "SessionWatches.h"
#include "SettledWindow.h"
#include "SheetCapsuleButton.h"
#include "SheetStack.h"
#include "SoftTimeCapsule.h"
#include "StoreFixture.h"
#include "SubtaskAddButton.h"
#include "TaskPage.h"
#include "TaskPageModel.h"
#include "TaskReads.h"
#include "TaskSheets.h"
#include "TaskTile.h"
#include "ValueAnimator.h"
#include "WeekDateStrip.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVariantAnimation>
#include <QtTest>

namespace {

// Saves what a widget shows when KELVRA_SCREENSHOT_DIR is set, for a person to look at.
void saveShot(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("KELVRA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    waitUntilSettled(widget);
    widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Text as an input method commits it, which QTest's key clicks cannot do for Chinese.
void typeInto(QWidget *field, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

struct PageUnderTest
{
    StoreFixture fixture;
    SheetStack sheets;
    QList<std::pair<QString, bool>> opened;
    std::unique_ptr<TaskPageModel> model;
    std::unique_ptr<TaskPage> page;

    void build()
    {
        PageContext context;
        context.store = fixture.store.get();
        context.clock = &fixture.clock;
        context.sheets = &sheets;
        context.openTask = [this](const TodayTask &task, bool allowsRestore) {
            opened.append({task.id(), allowsRestore});
        };
        model = std::make_unique<TaskPageModel>(context);
        page = std::make_unique<TaskPage>(model.get());
        page->resize(1280, 840);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
};

QStringList phasesOf(const TaskPage &page, const TaskPageModel &model)
{
    QStringList phases;
    for (const TodayTask &task : model.rules().boardList()) {
        if (page.boardIds().contains(task.id()))
            phases << task.phase();
    }
    return phases;
}

QStringList idsOf(const QList<TodayTask> &tasks)
{
    QStringList ids;
    for (const TodayTask &task : tasks)
        ids << task.id();
    return ids;
}

// What a page model's lists have that those of a model made afresh over the same store, with
// the same choices, do not; empty when they agree.
QString differenceFromFresh(const TaskPageModel &kept, SessionStore &store, const Clock &clock)
{
    PageContext context;
    context.store = &store;
    context.clock = &clock;
    TaskPageModel fresh(context);
    fresh.setSelectedFilter(kept.selectedFilter());
    if (!kept.selectedProjectId().isEmpty())
        fresh.toggleProject(kept.selectedProjectId());
    fresh.setSelectedDays(kept.selectedDays());
    const TaskPageRules &a = kept.rules();
    const TaskPageRules &b = fresh.rules();
    if (idsOf(a.boardList()) != idsOf(b.boardList()))
        return QStringLiteral("board");
    if (a.calendarDayCounts() != b.calendarDayCounts())
        return QStringLiteral("day counts");
    if (projectEntryTexts(a.projectFilterEntries()) != projectEntryTexts(b.projectFilterEntries()))
        return QStringLiteral("project chips: ")
            + projectEntryTexts(a.projectFilterEntries()).join(u',') + QStringLiteral(" against ")
            + projectEntryTexts(b.projectFilterEntries()).join(u',');
    const QList<qsizetype> figures {a.myTaskCount(), a.allTaskCount(), a.todayCount(),
                                    a.overdueCount()};
    const QList<qsizetype> freshFigures {b.myTaskCount(), b.allTaskCount(), b.todayCount(),
                                         b.overdueCount()};
    if (figures != freshFigures || a.hasAnyTasks() != b.hasAnyTasks())
        return QStringLiteral("figures");
    return {};
}

// A signed-in member's new-task sheet, shown at its panel's size.
struct ShownCreateSheet
{
    StoreFixture fixture;
    bool signedIn = fixture.signIn();
    CreateTaskModel model {fixture.store.get(), fixture.clock, 2};
    CreateTaskSheet sheet {&model};

    bool ready()
    {
        sheet.resize(480, 820);
        sheet.show();
        return signedIn && QTest::qWaitForWindowExposed(&sheet);
    }
};

// `count` edit tasks assigned to the person `me`, their ids `prefix` and their index.
QList<TodayTask> editTasksOf(const QString &me, int count, const QString &prefix)
{
    QList<TodayTask> tasks;
    for (int i = 0; i < count; ++i) {
        TodayTask task;
        task.id() = prefix + QString::number(i);
        task.phase() = QStringLiteral("剪辑");
        task.note() = task.id();
        task.assigneeIds() = {me};
        tasks << task;
    }
    return tasks;
}

} // namespace

class TaskPageTest : public StoreFixtureTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useTestSettings();
        Motion::overrideReduceMotion(true);
    }

    void signedOutShowsTheTitleAndNone()
    {
        PageUnderTest t;
        t.build();
        auto *mark = t.page->findChild<QWidget *>(QStringLiteral("taskPageSignedOut"));
        QVERIFY(mark && mark->isVisible());
        QVERIFY(!t.page->findChild<QWidget *>(QStringLiteral("taskPageNewTask"))->isVisible());
    }

    // The columns scroll over the page's own wash: nothing they hold paints a flat fill behind
    // them (a scroll area turns its widget's fill on).
    void columnsShowThePageWash()
    {
        PageUnderTest t;
        QVERIFY(t.fixture.signIn());
        t.build();
        for (const char *name : {"taskPageLeftScroll", "taskPageBoardScroll"}) {
            const auto *area = t.page->findChild<QScrollArea *>(QLatin1String(name));
            QVERIFY(area && area->widget());
            QVERIFY2(!area->widget()->autoFillBackground(),
                     qPrintable(area->widget()->objectName()));
        }
        saveShot(t.page.get(), QStringLiteral("task-page-columns"));
    }

    void placeholdersWhileTheFirstSyncRuns()
    {
        PageUnderTest t;
        // Signed in and nothing read yet; the task list is on its way.
        t.fixture.service.addFault(
            {.path = "/app/tasks", .kind = LocalFault::Kind::Delay, .delayMs = 1500});
        QVERIFY(signInWithToken(*t.fixture.store, t.fixture.service, linToken, false));
        t.build();
        const auto running = startRunning(t.fixture.store->requestRefresh(false, false));
        QTRY_VERIFY(t.fixture.store->isSignedIn() && t.fixture.store->isLoadingTasks());
        QVERIFY(t.page->showsPlaceholders());
        QVERIFY(
            t.page->findChild<QWidget *>(QStringLiteral("taskPageBoardPlaceholder"))->isVisible());
        saveShot(t.page.get(), QStringLiteral("task-page-loading"));
        QVERIFY(waitUntilFinished(running));
        QTRY_VERIFY(!t.page->showsPlaceholders());
        QVERIFY(!t.page->boardIds().isEmpty());
    }

    void stageChipsAndDaysNarrowTheBoard()
    {
        PageUnderTest t;
        QVERIFY(t.fixture.signIn());
        t.build();
        const QStringList everything = t.page->boardIds();
        QVERIFY(!everything.isEmpty());
        QCOMPARE(everything.size(), t.fixture.store->taskReads().boardTasks().size());
        // The board builds only the cards in view.
        QVERIFY(t.page->board()->tiles().size() <= everything.size());

        MacFilterTab *script = nullptr;
        for (MacFilterTab *tab : t.page->stageChips()->tabs()) {
            if (tab->text() == QStringLiteral("脚本"))
                script = tab;
        }
        QVERIFY(script);
        QTest::mouseClick(script, Qt::LeftButton);
        QCOMPARE(t.model->selectedFilter(), QStringLiteral("脚本"));
        const QStringList scripts = t.page->boardIds();
        QVERIFY(scripts.size() < everything.size());
        for (const QString &phase : phasesOf(*t.page, *t.model))
            QCOMPARE(phase, QStringLiteral("脚本"));

        // A day with work on it narrows the board to that day.
        QTest::mouseClick(t.page->stageChips()->tabs().first(), Qt::LeftButton);
        CalendarDayCell *busy = nullptr;
        for (CalendarDayCell *cell : t.page->strip()->findChildren<CalendarDayCell *>()) {
            if (cell->count() > 0 && cell->isVisible()) {
                busy = cell;
                break;
            }
        }
        QVERIFY(busy);
        QTest::mouseClick(busy, Qt::LeftButton);
        QVERIFY(t.model->selectedDays().isActive);
        QVERIFY(busy->isSelected());
        QCOMPARE(busy->accessibleName().left(3), QStringLiteral("已选，"));
        const QStringList narrowed = t.page->boardIds();
        QVERIFY(!narrowed.isEmpty());
        QVERIFY(narrowed.size() <= everything.size());
        for (const TodayTask &task : t.model->rules().boardList())
            QVERIFY(t.model->rules().isInSelectedDays(task));
        QCOMPARE(t.page->strip()->selectionText(), busy->day().toString(QStringLiteral("M月d日")));
        saveShot(t.page.get(), QStringLiteral("task-page-day"));

        // The plus button hands over the weekday of the picked day.
        QTest::mouseClick(t.page->findChild<QAbstractButton *>(QStringLiteral("taskPageNewTask")),
                          Qt::LeftButton);
        const SheetEntry *entry = t.sheets.find(TaskSheets::createTaskKind);
        QVERIFY(entry);
        QCOMPARE(entry->state<TaskSheets::CreateTaskState>()->weekdayIndex,
                 busy->day().dayOfWeek() - 1);

        // A second tap on the same day cancels the pick.
        QTest::mouseClick(busy, Qt::LeftButton);
        QVERIFY(!t.model->selectedDays().isActive);
        QCOMPARE(t.page->boardIds(), everything);

        // A card opens its task without restore.
        TaskTile *tile = static_cast<TaskTile *>(t.page->board()->tiles().first());
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(t.opened.size(), 1);
        QCOMPARE(t.opened.first(), std::make_pair(tile->task().id(), false));
    }

    void projectChipsToggleAndStayAtZero()
    {
        PageUnderTest t;
        QVERIFY(t.fixture.signIn());
        t.build();
        const QStringList chips = t.page->projectChipIds();
        QVERIFY(!chips.isEmpty());
        // Two columns 12 apart; rows of chips sit closer, 8 apart.
        const QList<QWidget *> tiles = t.page->projectGrid()->tiles();
        QVERIFY(tiles.size() >= 3);
        QCOMPARE(tiles.at(1)->x() - tiles.at(0)->geometry().right() - 1, 12);
        QCOMPARE(tiles.at(2)->y() - tiles.at(0)->geometry().bottom() - 1, 8);
        auto *chip = static_cast<ProjectChip *>(tiles.first());
        const QString id = chip->entry().id;
        QTest::mouseClick(chip, Qt::LeftButton);
        QCOMPARE(t.model->selectedProjectId(), id);
        QVERIFY(chip->isChosen());
        for (const TodayTask &task : t.model->rules().boardList())
            QCOMPARE(t.model->rules().projectKey(task).id, id);

        // A stage with nothing in the project keeps the chip, at 0.
        for (MacFilterTab *tab : t.page->stageChips()->tabs()) {
            t.model->setSelectedFilter(tab->text());
            if (t.page->boardIds().isEmpty())
                break;
        }
        if (t.page->boardIds().isEmpty()) {
            QVERIFY(t.page->projectChipIds().contains(id));
            QVERIFY(
                t.page->findChild<QWidget *>(QStringLiteral("taskPageBoardEmpty"))->isVisible());
            saveShot(t.page.get(), QStringLiteral("task-page-chip-without-tasks"));
        }
        t.model->setSelectedFilter(QStringLiteral("全部"));
        chip = qobject_cast<ProjectChip *>(t.page->projectGrid()->tileForKey(id));
        QVERIFY(chip);
        QTest::mouseClick(chip, Qt::LeftButton);
        QVERIFY(t.model->selectedProjectId().isEmpty());

        // Shown again, the page starts from its defaults.
        t.model->setSelectedFilter(QStringLiteral("剪辑"));
        t.model->resetToDefaults();
        QCOMPARE(t.model->selectedFilter(), QStringLiteral("全部"));
        QVERIFY(!t.model->selectedDays().isActive);
    }

    // A stage without any task leaves the board with the "无" mark and keeps every chip.
    void stageWithoutTasksShowsNone()
    {
        PageUnderTest t;
        QVERIFY(t.fixture.signIn());
        const QString stage = QStringLiteral("发布");
        QList<TodayTask> kept;
        for (const TodayTask &task : t.fixture.store->remoteTasks()) {
            if (task.phase() != stage)
                kept << task;
        }
        // The service no longer has tasks of the stage.
        for (const QJsonObject &record : t.fixture.service.state().tasks()) {
            if (record.value("kind").toString() == stage)
                t.fixture.service.state().removeTask(record.value("id").toString());
        }
        QVERIFY(awaitOutcome(t.fixture.store->requestRefresh(true, false)).succeeded);
        QCOMPARE(t.fixture.store->remoteTasks().size(), kept.size());
        t.build();
        QVERIFY(!t.page->boardIds().isEmpty());
        const QStringList chipsBefore = t.page->projectChipIds();
        MacFilterTab *tab = nullptr;
        for (MacFilterTab *candidate : t.page->stageChips()->tabs()) {
            if (candidate->text() == stage)
                tab = candidate;
        }
        QVERIFY(tab);
        QTest::mouseClick(tab, Qt::LeftButton);
        QCOMPARE(t.model->selectedFilter(), stage);
        QVERIFY(t.page->boardIds().isEmpty());
        auto *none = t.page->findChild<EmptyValueMark *>(QStringLiteral("taskPageBoardEmpty"));
        QVERIFY(none && none->isVisible());
        QCOMPARE(none->text(), QStringLiteral("无"));
        // The project chips stay, each counting nothing at this stage.
        QCOMPARE(t.page->projectChipIds().size(), chipsBefore.size());
        for (QWidget *chip : t.page->projectGrid()->tiles())
            QCOMPARE(static_cast<ProjectChip *>(chip)->entry().count, 0);
        saveShot(t.page.get(), QStringLiteral("task-page-stage-without-tasks"));
    }

    // A project's name takes two lines at most, whole: a longer one ends the second in "…".
    void projectChipNameLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QStringLiteral("项目2") << 1 << false;
        QTest::newRow("two lines") << QStringLiteral("项目56・茶隐・品牌日常") << 2 << false;
        QTest::newRow("longer") << QStringLiteral(
            "项目56・茶隐・品牌日常内容合作与直播切片二期长名称续")
                                << 2 << true;
        // A line break in the name breaks the line; past the second line it reads as a space.
        QTest::newRow("own line breaks")
            << QStringLiteral("项目2\n品牌日常\n二期内容合作与直播切片") << 2 << true;
    }

    void projectChipNameLines()
    {
        QFETCH(QString, name);
        QFETCH(int, lines);
        QFETCH(bool, cut);
        ProjectChip chip;
        chip.resize(118, ProjectChip::chipHeight());
        chip.setEntry({QStringLiteral("p"), name, 3}, false);
        const QStringList shown = chip.nameLines();
        QCOMPARE(shown.size(), lines);
        QCOMPARE(shown.last().endsWith(QChar(0x2026)), cut);
        for (const QString &line : shown)
            QVERIFY(!line.contains(QLatin1Char('\n')));
        if (!cut)
            QCOMPARE(shown.join(QString()), name);
        // Both lines fit under the count inside the chip's insets.
        const QFontMetrics name11(KelvraFonts::system(11, QFont::Medium));
        const QFontMetrics count20(KelvraFonts::system(20, QFont::DemiBold));
        QVERIFY(9 + count20.height() + 5 + 2 * name11.lineSpacing() + 9 <= chip.height());
    }

    // The plus button follows the task edit right, "全部任务" the super admin alone.
    void buttonsFollowTheMember_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<bool>("all");
        QTest::newRow("super admin") << linToken << true << true;
        QTest::newRow("editor, not super") << zhouToken << true << false;
        QTest::newRow("without the edit right")
            << QStringLiteral("local-token-zhao") << false << false;
    }

    void buttonsFollowTheMember()
    {
        QFETCH(QString, token);
        QFETCH(bool, plus);
        QFETCH(bool, all);
        PageUnderTest t;
        QVERIFY(t.fixture.signIn(token));
        t.build();
        QCOMPARE(t.page->findChild<QWidget *>(QStringLiteral("taskPageNewTask"))->isVisible(),
                 plus);
        QCOMPARE(t.page->findChild<QLabel *>(QStringLiteral("taskPageAllCount"))->isVisible(), all);
    }

    // The left column holds its cards whole in every language, also once figures of five digits
    // arrive after it was first laid out: nothing in it is cut at its right edge.
    void leftColumnHoldsItsCardsWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Simplified Chinese") << "zh-Hans";
        QTest::newRow("English") << "en";
    }

    void leftColumnHoldsItsCardsWhole()
    {
        QFETCH(QString, language);
        const auto restore = useInterfaceLanguage(*appLanguageFromRawValue(language));
        PageUnderTest t;
        QVERIFY(t.fixture.signIn());
        t.build();
        auto *column = t.page->findChild<QWidget *>(QStringLiteral("taskPageLeft"));
        auto *scroll = t.page->findChild<QScrollArea *>(QStringLiteral("taskPageLeftScroll"));
        auto *card = t.page->findChild<QWidget *>(QStringLiteral("taskPageHeaderCard"));
        QVERIFY(column && scroll && card);
        const int before = column->width();

        const QString me = t.fixture.store->account()->openId;
        QVERIFY(t.fixture.publishTasks(editTasksOf(me, 10000, QStringLiteral("wide-"))));
        waitUntilSettled(t.page.get());
        QCOMPARE(t.model->rules().myTaskCount(), 10000);
        QCOMPARE(t.page->findChild<QLabel *>(QStringLiteral("taskPageAllCount"))->text(),
                 Localizer::countText(QStringLiteral("%lld 条"), 10000));

        // The card lies inside the view of its scroll area, whose content is no wider than it.
        QVERIFY2(scroll->widget()->width() <= scroll->viewport()->width(),
                 qPrintable(QStringLiteral("content %1, view %2")
                                .arg(scroll->widget()->width())
                                .arg(scroll->viewport()->width())));
        const QRect inView(card->mapTo(scroll->viewport(), QPoint()), card->size());
        QVERIFY(scroll->viewport()->rect().contains(inView));
        QVERIFY(card->width() >= card->minimumSizeHint().width());
        QVERIFY(column->width() >= before);
        QVERIFY(column->width() >= 280 && column->width() <= 440);
    }

    // The unit beside the figure of "我的任务" takes the figure's form: one item, two items.
    void myTaskUnitFollowsTheCount_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("unit");
        QTest::newRow("English, one") << "en" << 1 << "item";
        QTest::newRow("English, two") << "en" << 2 << "items";
        QTest::newRow("English, none") << "en" << 0 << "items";
        QTest::newRow("Traditional Chinese") << "zh-Hant" << 1 << "條";
        QTest::newRow("Simplified Chinese") << "zh-Hans" << 2 << "条";
    }

    void myTaskUnitFollowsTheCount()
    {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(QString, unit);
        const auto restore = useInterfaceLanguage(*appLanguageFromRawValue(language));
        PageUnderTest t;
        QVERIFY(t.fixture.signIn());
        t.build();
        const QString me = t.fixture.store->account()->openId;
        QVERIFY(t.fixture.publishTasks(editTasksOf(me, count, QStringLiteral("mine-"))));
        waitUntilSettled(t.page.get());
        QCOMPARE(t.model->rules().myTaskCount(), count);
        QCOMPARE(t.page->findChild<QLabel *>(QStringLiteral("taskPageMyCount"))->text(),
                 QString::number(count));
        QCOMPARE(t.page->findChild<QLabel *>(QStringLiteral("taskPageMyUnit"))->text(), unit);
    }

    void listsFollowTheTasksAlone_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::newRow("worked out at once") << false;
        QTest::newRow("worked out beside the GUI thread") << true;
    }

    // The page's lists stand while the store changes around its tasks (another page's load) and
    // follow every change of the tasks, the projects or the day, as a page made afresh shows,
    // whether the model works them out at once or, as for a large organisation, beside the GUI
    // thread.
    void listsFollowTheTasksAlone()
    {
        QFETCH(bool, beside);
        PageUnderTest t;
        QVERIFY(t.fixture.signIn());
        t.build();
        if (beside)
            t.model->setPreparedFrom(0);
        SessionStore &store = *t.fixture.store;
        // At each of the model's changes: whether it was still working the lists out, and the
        // revision of the rules it showed.
        QList<std::pair<bool, quint64>> modelChanges;
        connect(t.model.get(), &TaskPageModel::changed, this, [&] {
            modelChanges.append({t.model->isPreparing(), t.model->rulesRevision()});
        });
        t.model->setSelectedFilter(QStringLiteral("脚本"));
        const quint64 revision = t.model->rulesRevision();
        const QStringList board = t.page->boardIds();
        QVERIFY(!board.isEmpty());

        QSignalSpy storeChanges(&store, &SessionStore::changed);
        QVERIFY(awaitOutcome(store.filmStudies().loadFilmStudies()).value);
        QVERIFY(!storeChanges.isEmpty());
        QCOMPARE(t.model->rulesRevision(), revision);
        QCOMPARE(t.page->boardIds(), board);
        QString difference = differenceFromFresh(*t.model, store, t.fixture.clock);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // One script task goes to the edit stage and another is deleted.
        QStringList scripts;
        for (const QJsonObject &record : t.fixture.service.state().tasks()) {
            if (record.value("kind").toString() == QStringLiteral("脚本"))
                scripts << record.value("id").toString();
        }
        QVERIFY(scripts.size() >= 2);
        QVERIFY(t.fixture.service.state().updateTask(scripts.at(0), {{"kind", "剪辑"}}));
        QVERIFY(t.fixture.service.state().removeTask(scripts.at(1)));
        modelChanges.clear();
        QVERIFY(awaitOutcome(store.requestRefresh(true, false)).succeeded);
        QTRY_VERIFY(!t.model->isPreparing());
        QVERIFY(t.model->rulesRevision() != revision);
        // Worked out beside, the store's change shows the rules it had while the lists are
        // worked out; they come with a change of their own.
        QCOMPARE(modelChanges.contains(std::pair(true, revision)), beside);
        QVERIFY(!modelChanges.isEmpty());
        QCOMPARE(modelChanges.last(), std::pair(false, t.model->rulesRevision()));
        difference = differenceFromFresh(*t.model, store, t.fixture.clock);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(t.page->boardIds(), idsOf(t.model->rules().boardList()));
        QVERIFY(t.page->boardIds() != board);

        // Changes that come while the lists are worked out are taken up after them.
        QVERIFY(t.fixture.service.state().updateTask(scripts.at(0), {{"kind", "脚本"}}));
        const auto refreshing = startRunning(store.requestRefresh(true, false));
        const auto again = startRunning(store.requestRefresh(true, false));
        QVERIFY(waitUntilFinished(refreshing) && waitUntilFinished(again));
        QTRY_VERIFY(!t.model->isPreparing());
        difference = differenceFromFresh(*t.model, store, t.fixture.clock);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(t.page->boardIds(), idsOf(t.model->rules().boardList()));

        // A project renamed by this member, its tasks left as they were: its chip takes the new
        // name.
        t.model->setSelectedFilter(TaskPageRules::allFilter);
        ProjectFilterEntry first;
        for (const ProjectFilterEntry &entry : t.model->rules().projectFilterEntries()) {
            if (first.id.isEmpty() && t.model->rules().project(entry.id))
                first = entry;
        }
        ProjectRequest rename;
        rename.name = QStringLiteral("改名后的项目");
        QVERIFY(awaitOutcome(store.projects().updateProject(first.id, rename)).value);
        QTRY_VERIFY(!t.model->isPreparing());
        difference = differenceFromFresh(*t.model, store, t.fixture.clock);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        auto *chip = qobject_cast<ProjectChip *>(t.page->projectGrid()->tileForKey(first.id));
        QVERIFY(chip);
        QCOMPARE(chip->entry().name, QStringLiteral("改名后的项目"));

        // The next Shanghai day: the figures are those of that day at the next change.
        t.fixture.clock.advance(24 * 3600 * 1000);
        QVERIFY(awaitOutcome(store.filmStudies().loadFilmStudies()).value);
        difference = differenceFromFresh(*t.model, store, t.fixture.clock);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(
            t.page->findChild<OverviewMetric *>(QStringLiteral("taskPageOverdueMetric"))->value(),
            QString::number(t.model->rules().overdueCount()));
    }

    // F5 drops the task cursor first, so the sync reads every task again.
    void refreshReadsEveryTask()
    {
        PageUnderTest t;
        QVERIFY(t.fixture.signIn());
        // The sign-in's load left a cursor: an incremental read would ask for the changes since.
        QVERIFY(t.fixture.store->taskCursor());
        t.build();
        t.page->activateWindow();
        QTest::keySequence(t.page.get(), QKeySequence::Refresh);
        QTRY_VERIFY(!t.fixture.requestsTo(QStringLiteral("/app/tasks")).isEmpty());
        const RecordedRequest read = t.fixture.requestsTo(QStringLiteral("/app/tasks")).first();
        QVERIFY2(!read.query.contains(QStringLiteral("since")), qPrintable(read.query));
    }

    void rangeAndHeaderFigures()
    {
        PageUnderTest t;
        QVERIFY(t.fixture.signIn());
        t.build();
        const QList<MonthCalendarGrid *> grids = t.page->strip()->grids();
        QCOMPARE(grids.size(), 3);
        const QList<CalendarDayCell *> cells = grids.at(1)->findChildren<CalendarDayCell *>();
        CalendarDayCell *from = nullptr, *to = nullptr;
        for (CalendarDayCell *cell : cells) {
            if (cell->day().day() == 10)
                from = cell;
            if (cell->day().day() == 15)
                to = cell;
        }
        QVERIFY(from && to);
        QTest::mouseClick(to, Qt::LeftButton);
        QTest::mouseClick(from, Qt::LeftButton);
        QVERIFY(t.model->selectedDays().isActive);
        QVERIFY(from->isSelected() && to->isSelected());
        QVERIFY(t.page->strip()->selectionText().contains(QStringLiteral(" – ")));
        saveShot(t.page.get(), QStringLiteral("task-page-range"));

        auto *overdue
            = t.page->findChild<OverviewMetric *>(QStringLiteral("taskPageOverdueMetric"));
        auto *today = t.page->findChild<OverviewMetric *>(QStringLiteral("taskPageTodayMetric"));
        QCOMPARE(overdue->value(), QString::number(t.model->rules().overdueCount()));
        QCOMPARE(overdue->valueColor(),
                 overdue->value() == "0" ? Palette::inkColor() : Palette::todayColor());
        QCOMPARE(today->valueColor(), Palette::inkColor());
        // The super admin of the sample sees every open task too.
        QVERIFY(t.page->findChild<QLabel *>(QStringLiteral("taskPageAllCount"))->isVisible());

        // Down steps the calendar to the next month, and no further.
        t.page->strip()->setFocus();
        QTest::keyClick(t.page->strip(), Qt::Key_Down);
        QTest::keyClick(t.page->strip(), Qt::Key_Down);
        QCOMPARE(t.page->strip()->monthAnchor(), 1);
        QTest::keyClick(t.page->strip(), Qt::Key_Up);
        QVERIFY(t.page->strip()->monthAnchor() <= 0);
    }

    // The people directory comes with the first collaboration poll, not with the sign-in or the
    // sheet: a person picker opened before it is empty and fills in when the directory arrives.
    void openPickerTakesInTheDirectoryWhenItArrives()
    {
        ShownCreateSheet shown;
        QVERIFY(shown.ready());
        StoreFixture &f = shown.fixture;
        CreateTaskModel &model = shown.model;
        CreateTaskSheet &sheet = shown.sheet;
        QTest::mouseClick(sheet.findChild<QWidget *>(QStringLiteral("createTaskAssignee")),
                          Qt::LeftButton);
        QVERIFY(sheet.popover());
        auto *people
            = sheet.popover()->findChild<KelvraPersonPopover *>(QStringLiteral("createTaskPeople"));
        QVERIFY(people);
        QVERIFY(people->people().isEmpty());
        QCOMPARE(f.requestCount("GET", "/app/people"), 0);

        // The directory load the poll's first check runs, over the local service.
        f.activeWindow = true;
        QVERIFY(awaitOutcome(f.store->watches().checkCollaborationStamp()).succeeded);
        QCOMPARE(f.requestCount("GET", "/app/people"), 1);
        QVERIFY(!people->people().isEmpty());
        QCOMPARE(people->people(), f.store->taskReads().pickablePeople({}));

        // A person picked from it becomes the assignee.
        const ProjectPerson other = people->people().last();
        emit people->personSelected(other);
        QCOMPARE(model.form().selectedAssignee->id, other.id);
    }

    // In English the split choices are longer than the new-task sheet's row: they go below its
    // caption whole, and the sheet's content stays as wide as its view instead of being cut at
    // the panel's edge.
    void createSheetHoldsItsSplitRowInItsWidth()
    {
        const auto restore = useInterfaceLanguage(AppLanguage::English);
        ShownCreateSheet shown;
        QVERIFY(shown.ready());
        CreateTaskSheet &sheet = shown.sheet;
        QTest::mouseClick(sheet.findChild<QWidget *>(QStringLiteral("createTaskKind-script")),
                          Qt::LeftButton);
        QTest::mouseClick(sheet.findChild<QWidget *>(QStringLiteral("createTaskAddSubtask")),
                          Qt::LeftButton);
        QCOMPARE(sheet.rows().size(), 2);
        waitUntilSettled(&sheet);
        auto *scroll = sheet.findChild<QScrollArea *>();
        QVERIFY(scroll && scroll->widget());
        QVERIFY(scroll->widget()->width() <= scroll->viewport()->width());
        for (const char *name : {"createTaskSplitWriters", "createTaskSplitTimes"}) {
            auto *split = sheet.findChild<MacSegmentedControl *>(QLatin1String(name));
            QVERIFY(split && split->isVisible());
            const QRect inView(split->mapTo(scroll->viewport(), QPoint()), split->size());
            QVERIFY(scroll->viewport()->rect().contains(inView));
            QCOMPARE(split->width(), split->sizeHint().width());
        }
    }

    void sheetFormAndHints()
    {
        ShownCreateSheet shown;
        QVERIFY(shown.ready());
        StoreFixture &f = shown.fixture;
        CreateTaskModel &model = shown.model;
        CreateTaskSheet &sheet = shown.sheet;
        auto *headline = sheet.findChild<QLabel *>(QStringLiteral("createTaskHeadline"));
        QVERIFY(headline->text().endsWith(QStringLiteral("选题（1条）")));
        QVERIFY(!sheet.findChild<QWidget *>(QStringLiteral("createTaskSplitWriters"))->isVisible());
        QVERIFY(!sheet.findChild<QWidget *>(QStringLiteral("createTaskScriptLink"))->isVisible());
        // The signed-in member is the preselected person.
        QCOMPARE(model.form().selectedAssignee->id, f.store->account()->openId);
        saveShot(&sheet, QStringLiteral("create-task-fresh"));

        auto *submit = sheet.findChild<SheetCapsuleButton *>(QStringLiteral("createTaskSubmit"));
        QVERIFY(submit->isDimmed());
        QTest::mouseClick(submit, Qt::LeftButton);
        auto *hint = sheet.findChild<QLabel *>(QStringLiteral("createTaskHint"));
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("先选一个项目"));
        saveShot(&sheet, QStringLiteral("create-task-hint"));

        // No project: the faint invitation; a chosen one: its name in an ink capsule.
        auto *projectText = sheet.findChild<QLabel *>(QStringLiteral("createTaskProjectValue"));
        auto *projectCapsule
            = sheet.findChild<InkNameCapsule *>(QStringLiteral("createTaskProjectCapsule"));
        QVERIFY(projectText->isVisible() && !projectCapsule->isVisible());
        QCOMPARE(projectText->text(), QStringLiteral("选择项目"));
        const CreateAccountOption chosen
            = CreateTaskForm::selectableAccounts(model.projectChoices()).first();
        model.edit([&](CreateTaskForm &form) { form.selectAccount(chosen, model.ownPerson()); });
        QVERIFY(!projectText->isVisible() && projectCapsule->isVisible());
        QCOMPARE(projectCapsule->text(), chosen.name);

        // While a creation runs, the button shows the progress indicator before its word.
        submit->setBusy(true);
        QVERIFY(submit->spinner() && submit->spinner()->isVisible());
        QCOMPARE(submit->text(), QStringLiteral("添加"));
        const QRect mark = submit->spinner()->geometry();
        QVERIFY(submit->rect().contains(mark));
        QVERIFY(mark.right() < submit->width() / 2);
        saveShot(&sheet, QStringLiteral("create-task-busy"));
        submit->setBusy(false);
        QVERIFY(!submit->spinner()->isVisible());

        QTest::mouseClick(sheet.findChild<QWidget *>(QStringLiteral("createTaskKind-script")),
                          Qt::LeftButton);
        QVERIFY(!hint->isVisible());
        QVERIFY(sheet.findChild<QWidget *>(QStringLiteral("createTaskScriptLink"))->isVisible());
        // The header names the new kind, also after the sheet is laid out again.
        auto *header = sheet.findChild<OverlayChromeHeader *>();
        QCOMPARE(header->titleLabel()->text(), Localizer::text(model.form().kindWord()));
        sheet.resize(520, 820);
        QTRY_COMPARE(header->titleLabel()->text(), Localizer::text(model.form().kindWord()));
        QTest::mouseClick(sheet.findChild<QWidget *>(QStringLiteral("createTaskAddSubtask")),
                          Qt::LeftButton);
        QCOMPARE(sheet.rows().size(), 2);
        typeInto(sheet.rows().at(0)->titleField(), QStringLiteral("开场"));
        typeInto(sheet.rows().at(1)->titleField(), QStringLiteral("结尾"));
        QCOMPARE(model.form().filledSubtaskTitles(), (QStringList {"开场", "结尾"}));
        QVERIFY(headline->text().endsWith(QStringLiteral("脚本（2条）")));
        for (const char *name : {"createTaskSplitWriters", "createTaskSplitTimes"}) {
            auto *split = sheet.findChild<MacSegmentedControl *>(QLatin1String(name));
            QCOMPARE(split->currentIndex(), 0);
            QTest::mouseClick(split, Qt::LeftButton, {}, split->segmentRect(1).center());
            // The split shows as the chosen segment.
            QCOMPARE(split->currentIndex(), 1);
        }
        QVERIFY(model.form().splitWriters && model.form().splitTimes);
        QVERIFY(!sheet.findChild<QWidget *>(QStringLiteral("createTaskAssignee"))->isVisible());
        QVERIFY(sheet.rows().at(0)->personButton()->isVisible());
        // A row without a person shows a red plus on a faint circle; a row is deleted with the
        // filled minus circle, and rows are added with the filled plus circle.
        auto *noPerson = sheet.rows().at(0)->personButton()->findChild<PlainSymbolButton *>();
        QVERIFY(noPerson && noPerson->isVisible());
        QCOMPARE(noPerson->symbolName(), QStringLiteral("plus"));
        QCOMPARE(noPerson->backdropColor(), Palette::withOpacity(Palette::inkColor(), 0.08));
        auto *remove = qobject_cast<PlainSymbolButton *>(sheet.rows().at(0)->deleteButton());
        QVERIFY(remove && remove->isVisible());
        QCOMPARE(remove->symbolName(), QStringLiteral("minus.circle.fill"));
        QVERIFY(sheet.findChild<SubtaskAddButton *>(QStringLiteral("createTaskAddSubtask")));
        QVERIFY(sheet.rows().at(1)->deadlineButton()->isVisible());
        // Opening a row's deadline gives it the time at once.
        QTest::mouseClick(sheet.rows().at(0)->deadlineButton(), Qt::LeftButton);
        QVERIFY(model.form().subtasks.at(0).due.has_value());
        QVERIFY(sheet.popover());
        sheet.popover()->close();
        // Each row's time capsule is as wide as its text needs.
        for (CreateSubtaskRow *row : sheet.rows()) {
            auto *capsule = row->deadlineButton()->findChild<SoftTimeCapsule *>();
            QTRY_VERIFY(capsule->width() >= capsule->sizeHint().width());
            QCOMPARE(capsule->rect(), row->deadlineButton()->rect());
        }
        saveShot(&sheet, QStringLiteral("create-task-split"));

        // Twenty rows at most; the last row cannot be deleted.
        for (int i = 0; i < 25; ++i)
            model.edit([](CreateTaskForm &form) { form.addSubtask(); });
        QCOMPARE(sheet.rows().size(), CreateTaskForm::maxQuantity);
        QVERIFY(!sheet.findChild<QWidget *>(QStringLiteral("createTaskAddSubtask"))->isEnabled());
        while (sheet.rows().size() > 1)
            QTest::mouseClick(sheet.rows().last()->deleteButton(), Qt::LeftButton);
        QVERIFY(!sheet.rows().first()->deleteButton()->isVisible());
        QCOMPARE(model.form().filledSubtaskTitles(), QStringList {"开场"});
    }

    // With motion on, `CreateTaskSheet.animate` runs its changes along the spring (0.4 s): the
    // refused submit's hint fades in, the chosen kind chip's colours pass through the states
    // between, a row added fades in at its place and a row deleted leaves a picture of itself
    // fading out where it stood. Each is set half-way, whatever the machine's pace.
    void sheetChangesRunAlongTheSpring()
    {
        ShownCreateSheet shown;
        QVERIFY(shown.ready());
        CreateTaskSheet &sheet = shown.sheet;
        Motion::overrideReduceMotion(false);
        const auto reset = qScopeGuard([] { Motion::overrideReduceMotion(true); });
        const int spring = Motion::stateSpring().durationMs;
        const auto halfway = [spring](QAbstractAnimation *run) {
            run->pause();
            run->setCurrentTime(spring / 2);
        };

        QTest::mouseClick(sheet.findChild<QWidget *>(QStringLiteral("createTaskSubmit")),
                          Qt::LeftButton);
        auto *hint = sheet.findChild<QLabel *>(QStringLiteral("createTaskHint"));
        OpacityFade *hintFade = OpacityFade::of(hint);
        QVERIFY(hintFade && hintFade->isRunning());
        QCOMPARE(hintFade->lastFadeMs(), spring);
        halfway(hintFade->run());
        QVERIFY2(hintFade->opacity() > 0.2 && hintFade->opacity() < 0.99,
                 qPrintable(QString::number(hintFade->opacity())));
        QVERIFY(hint->isVisible());
        saveShot(&sheet, QStringLiteral("create-task-hint-fading"));
        hintFade->run()->resume();
        QTRY_VERIFY(!hintFade->isRunning());
        QCOMPARE(hintFade->opacity(), 1.0);

        auto *chip = sheet.findChild<SheetCapsuleButton *>(QStringLiteral("createTaskKind-script"));
        QVERIFY(chip && !chip->isOn());
        QTest::mouseClick(chip, Qt::LeftButton);
        QVERIFY(chip->isOn());
        QVariantAnimation *colours = chip->onAnimator()->animation();
        QCOMPARE(colours->state(), QAbstractAnimation::Running);
        QCOMPARE(colours->duration(), spring);
        halfway(colours);
        QVERIFY2(chip->onAmount() > 0.2 && chip->onAmount() < 0.99,
                 qPrintable(QString::number(chip->onAmount())));
        colours->resume();
        QTRY_COMPARE(chip->onAmount(), 1.0);

        QTest::mouseClick(sheet.findChild<QWidget *>(QStringLiteral("createTaskAddSubtask")),
                          Qt::LeftButton);
        QCOMPARE(sheet.rows().size(), 2);
        CreateSubtaskRow *added = sheet.rows().at(1);
        OpacityFade *rowFade = OpacityFade::of(added);
        QVERIFY(rowFade && rowFade->isRunning());
        halfway(rowFade->run());
        QVERIFY(rowFade->opacity() > 0.2 && rowFade->opacity() < 0.99);
        QVERIFY(added->isVisible() && added->graphicsEffect());
        saveShot(&sheet, QStringLiteral("create-task-row-fading-in"));
        rowFade->run()->resume();
        QTRY_VERIFY(!rowFade->isRunning());
        QVERIFY(!added->graphicsEffect());
        // The split switches came with the second row, along the same spring.
        auto *split = sheet.findChild<QWidget *>(QStringLiteral("createTaskSplitWriters"));
        QCOMPARE(OpacityFade::of(split)->lastFadeMs(), spring);
        QTRY_VERIFY(!OpacityFade::of(added->deleteButton())->isRunning());
        QTRY_VERIFY(!OpacityFade::of(split)->isRunning());
        QVERIFY(split->isVisible());

        const QRect frame = added->geometry();
        QTest::mouseClick(added->deleteButton(), Qt::LeftButton);
        QCOMPARE(sheet.rows().size(), 1);
        auto *leaving = sheet.findChild<QWidget *>(QStringLiteral("leavingPicture"));
        QVERIFY(leaving && leaving->isVisible());
        QCOMPARE(leaving->geometry(), frame);
        QVERIFY(leaving->testAttribute(Qt::WA_TransparentForMouseEvents));
        auto *leavingFade = leaving->findChild<OpacityFade *>();
        QVERIFY(leavingFade && leavingFade->isRunning());
        QCOMPARE(leavingFade->lastFadeMs(), spring);
        halfway(leavingFade->run());
        QVERIFY(leavingFade->opacity() > 0.01 && leavingFade->opacity() < 0.8);
        QPointer<QWidget> picture = leaving;
        leavingFade->run()->resume();
        QTRY_VERIFY(!picture);
    }

    // Under reduced motion the same changes show at once.
    void sheetChangesUnderReducedMotionShowAtOnce()
    {
        ShownCreateSheet shown;
        QVERIFY(shown.ready());
        CreateTaskSheet &sheet = shown.sheet;
        QTest::mouseClick(sheet.findChild<QWidget *>(QStringLiteral("createTaskSubmit")),
                          Qt::LeftButton);
        auto *hint = sheet.findChild<QLabel *>(QStringLiteral("createTaskHint"));
        QVERIFY(hint->isVisible() && !hint->graphicsEffect());
        QVERIFY(!OpacityFade::of(hint)->isRunning());
        auto *chip = sheet.findChild<SheetCapsuleButton *>(QStringLiteral("createTaskKind-script"));
        QTest::mouseClick(chip, Qt::LeftButton);
        QCOMPARE(chip->onAmount(), 1.0);
        QTest::mouseClick(sheet.findChild<QWidget *>(QStringLiteral("createTaskAddSubtask")),
                          Qt::LeftButton);
        QCOMPARE(sheet.rows().size(), 2);
        QVERIFY(sheet.rows().at(1)->isVisible() && !sheet.rows().at(1)->graphicsEffect());
        QVERIFY(!OpacityFade::of(sheet.rows().at(1))->isRunning());
        QTest::mouseClick(sheet.rows().at(1)->deleteButton(), Qt::LeftButton);
        QCOMPARE(sheet.rows().size(), 1);
        QVERIFY(!sheet.findChild<QWidget *>(QStringLiteral("leavingPicture")));
    }

    // The subtask card spaces its rows as the Part does: each row padded 6 points above and
    // below, the add row 12 points below the last row's padding.
    void subtaskCardSpacesItsRows()
    {
        ShownCreateSheet shown;
        QVERIFY(shown.ready());
        CreateTaskSheet &sheet = shown.sheet;
        QTest::mouseClick(sheet.findChild<QWidget *>(QStringLiteral("createTaskAddSubtask")),
                          Qt::LeftButton);
        QCOMPARE(sheet.rows().size(), 2);
        auto *add = sheet.findChild<QWidget *>(QStringLiteral("createTaskAddSubtask"));
        QWidget *card = add->parentWidget();
        QTRY_VERIFY(sheet.rows().at(1)->isVisible());
        const auto topIn = [card](QWidget *w) { return w->mapTo(card, QPoint(0, 0)).y(); };
        const auto bottomIn = [&](QWidget *w) { return topIn(w) + w->height(); };
        QCOMPARE(topIn(sheet.rows().at(1)) - bottomIn(sheet.rows().at(0)), 12);
        QCOMPARE(topIn(add) - bottomIn(sheet.rows().at(1)), 6 + 12);
        saveShot(&sheet, QStringLiteral("create-task-rows-spacing"));
    }
};

QTEST_MAIN(TaskPageTest)
#include "tst_TaskPage.moc"
