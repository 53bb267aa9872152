/*
 * Checks TaskDetailModel and the flows it hands out by calling their commands and reading their
 * state. Cases build a model from a made-up task through DetailFixture, whose clock is pinned to 4
 * March 2024, 10:00 in Shanghai, so expected dates can be written out. Where no command leads to a
 * state, TaskDetailTestAccess sets it in the flow itself. Order matters: the account is set before
 * the commands that need its rights, and prepareOnAppear takes the baseline that unsaved edits are
 * measured against, so what a case does before or after that call decides what counts as an edit.
 */
#include "AppLanguage.h"
#include "KelvraTaskRecord.h"
#include "RelativeDateText.h"
#include "StoreFailure.h"
#include "TaskDetailFixture.h"

#include <QtTest>

using People = QList<ProjectPerson>;
// Lets the types travel through the columns of a data table, where addColumn and QFETCH look them
// up in the meta-type system.
Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(TodayTask)

namespace {

// A null id string means no id at all, while an empty but non-null one is kept as an id. A caller
// who wants a person without an id must pass QString().
ProjectPerson person(const QString &id, const QString &name)
{
    return ProjectPerson {name, std::nullopt, id.isNull() ? std::nullopt : std::optional(id),
                          QString()};
}

// The children belong to m-a and have no due date, while the task itself belongs to m-chen. A case
// can thus tell a value taken from the task from one taken from a child.
TodayTask threeChildTask(const QString &phase)
{
    return detailTask(QStringLiteral("pack"), phase,
                      {detailChild("c1", phase, "m-a"), detailChild("c2", phase, "m-a"),
                       detailChild("c3", phase, "m-a")},
                      3);
}

} // namespace

// Fixtures and models are local to a case. The default locale and the stored settings outlast it,
// so a case that changes them has to put them back.
class TaskDetailModelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Sends the writable standard paths to test locations, away from the user's own data. It
        // has to run before code asks for such a path.
        QStandardPaths::setTestModeEnabled(true);
        // Pins the locale so that results do not hang on the machine; the language case below
        // returns to this value.
        QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
    }

    void construction_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("children");
        QTest::addColumn<int>("scriptQuantity");
        QTest::addColumn<int>("publishRows");
        QTest::addColumn<int>("stageIndex");
        QTest::addColumn<bool>("selectsClip");
        // The script quantity is the larger of the quantity and the number of children: 0 with
        // three children gives 3, and 5 with two gives 5.
        QTest::newRow("no children") << "选题" << 1 << 0 << 1 << 1 << 0 << false;
        QTest::newRow("quantity 0, three children") << "拍摄" << 0 << 3 << 3 << 3 << 2 << false;
        QTest::newRow("quantity 1, three children") << "脚本" << 1 << 3 << 3 << 3 << 1 << false;
        // Link rows follow the children and not the quantity, so quantity 5 with two children
        // gives two rows.
        QTest::newRow("quantity 5, two children") << "剪辑" << 5 << 2 << 5 << 2 << 3 << true;
        // In the publish stage the list starts from the task's one link, so two children still
        // give one row.
        QTest::newRow("publish keeps one link") << "发布" << 2 << 2 << 2 << 1 << 4 << true;
        // 审核 names none of the stages and falls back to the first, index 0.
        QTest::newRow("review phase is a topic") << "审核" << 1 << 0 << 1 << 1 << 0 << false;
    }
    void construction()
    {
        QFETCH(QString, phase);
        QFETCH(int, quantity);
        QFETCH(int, children);
        DetailFixture f;
        QList<TodayTask> list;
        for (int i = 0; i < children; ++i)
            list << detailChild(QStringLiteral("c%1").arg(i), phase, QString());
        TodayTask task = detailTask("pack", phase, list, quantity);
        // Set on the task and not on a child, so the link found in the publish stage must be the
        // task's own.
        task.setPublishUrl(QStringLiteral("https://own.example/p"));
        const auto model = f.model(task);
        const TaskSubtasksState &s = model->subtasks().state();
        const TaskFieldsState &fields = model->fields().state();
        QTEST(fields.scriptQuantity, "scriptQuantity");
        QTEST(int(fields.publishLinks.size()), "publishRows");
        const TaskStageState &stage = model->stageActions().state();
        QTEST(stage.currentStageIndex, "stageIndex");
        QTEST(stage.selectedReviewClip.has_value(), "selectsClip");
        // A task without children stands as its own single item, hence at least 1. Review states
        // go by the quantity instead: quantity 5 with two children gives two items but five
        // states.
        QCOMPARE(s.localChildren.size(), std::max(children, 1));
        QCOMPARE(stage.reviewStatuses.size(), std::max(quantity, 1));
        // Children without people take the task's assignee.
        for (const TodayTask &child : s.localChildren)
            QCOMPARE(child.assigneeIds(), QStringList {"m-chen"});
        if (phase == QStringLiteral("发布"))
            QCOMPARE(fields.publishLinks, QStringList {"https://own.example/p"});
        QVERIFY(!model->state().draftReady);
    }

    // The review view picks one item; a pick outside the items, or outside the edit and publish
    // stages, changes nothing.
    void reviewView_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("title");
        QTest::newRow("second item") << "剪辑" << 1 << 1 << "审核通过"
                                     << "第二条";
        // Item 2 is given no review state below, so its text is the default for waiting.
        QTest::newRow("no state reads as waiting") << "发布" << 2 << 2 << "待审核"
                                                   << "c2 标题";
        // Three items make 0 to 2 the valid range. A pick of 3 leaves the selection where
        // construction put it, at 0.
        QTest::newRow("past the end") << "剪辑" << 3 << 0 << "已退回"
                                      << "c0 标题";
        QTest::newRow("negative") << "剪辑" << -1 << 0 << "已退回"
                                  << "c0 标题";
        // Here -1 stands for no selection at all, and the two text columns are then not read.
        QTest::newRow("shoot stage has no view") << "拍摄" << 1 << -1 << ""
                                                 << "";
    }
    void reviewView()
    {
        QFETCH(QString, phase);
        QFETCH(int, pick);
        DetailFixture f;
        QList<TodayTask> children;
        for (int i = 0; i < 3; ++i)
            children << detailChild(QStringLiteral("c%1").arg(i), phase, "m-a");
        // The items differ in state or title, so a text taken from the wrong index would show.
        children[0].reviewStatus() = QStringLiteral("已退回");
        children[1].reviewStatus() = QStringLiteral("审核通过");
        children[1].note() = QStringLiteral("第二条");
        const auto model = f.model(detailTask("pack", phase, children, 3));
        QCOMPARE(model->stageActions().reviewItemCount(), 3);
        model->stageActions().selectReviewClip(pick);
        QTEST(model->stageActions().state().selectedReviewClip.value_or(-1), "selected");
        if (model->stageActions().state().selectedReviewClip) {
            const int selected = *model->stageActions().state().selectedReviewClip;
            QTEST(model->stageActions().reviewStatusText(selected), "status");
            QTEST(model->stageActions().reviewItemTitle(selected), "title");
        }
    }

    void reviewViewFollowsTheStage()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        TodayTask task = detailTask("t-x", "拍摄");
        // The store holds the task before the model appears, so that the later reads are changes
        // to a task it already follows.
        f.setLiveTasks({task});
        const auto model = f.model(task);
        model->prepareOnAppear();
        QVERIFY(!model->stageActions().state().selectedReviewClip);
        // Only the service's copy changes, and the model follows through the store's read.
        // Entering 发布 takes the index from 2 to 4 and selects the first item; going back to 选题
        // drops the selection.
        task.phase() = QStringLiteral("发布");
        f.setLiveTasks({task});
        QCOMPARE(model->stageActions().state().currentStageIndex, 4);
        QCOMPARE(model->stageActions().state().selectedReviewClip, std::optional<int>(0));
        task.phase() = QStringLiteral("选题");
        f.setLiveTasks({task});
        QVERIFY(!model->stageActions().state().selectedReviewClip);
    }

    // One text field holds the focus; ending the edit lets go of all of them.
    void textFocusIsExclusive()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        const auto model = f.model(threeChildTask("脚本"));
        QSignalSpy changed(model.get(), &TaskDetailModel::changed);
        model->fields().setFocusedChildTitle(QStringLiteral("c2"));
        QCOMPARE(changed.size(), 1);
        // Setting the same focus again is no change, so no signal is sent and the count stays at
        // 1.
        model->fields().setFocusedChildTitle(QStringLiteral("c2"));
        QCOMPARE(changed.size(), 1);
        model->fields().setFocusedScriptLink(0);
        QVERIFY(model->fields().state().isScriptFocused);
        QVERIFY(!model->fields().state().focusedChildTitle);
        model->fields().setFocusedChildTitle(QStringLiteral("c1"));
        QVERIFY(!model->fields().state().isScriptFocused);
        QVERIFY(!model->fields().state().focusedScriptLink);
        model->fields().setFocusedScriptLink(0);
        // Script focus was set again just before, so there is something here for endEditing to
        // clear.
        model->endEditing();
        QVERIFY(!model->fields().state().isScriptFocused);
        QVERIFY(!model->fields().state().focusedScriptLink);
        QVERIFY(!model->fields().state().focusedChildTitle);
    }

    // A failed termination keeps the reason; both failures fall back to their own text when the
    // error carries none.
    void outcomeHints_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("terminateHint");
        QTest::addColumn<QString>("restoreHint");
        QTest::newRow("service text") << "服务暂不可用"
                                      << "服务暂不可用"
                                      << "服务暂不可用";
        // The message is empty text, so the fallback has to go by whether there is anything to
        // show.
        QTest::newRow("no text") << ""
                                 << "终止失败，理由已保留，请重试"
                                 << "没有恢复到现行任务";
    }
    void outcomeHints()
    {
        QFETCH(QString, message);
        DetailFixture f;
        const auto model = f.model(detailTask("t-x", "拍摄"));
        // Keeps the reason and raises the stage flow's isWorking flag. Both failure paths must
        // lower that flag again, since a sheet marked as working ignores requests to close.
        model->deletion().beginTerminationWork(QStringLiteral("客户取消"));
        QVERIFY(model->stageActions().state().isWorking);
        model->deletion().showTerminationFailure(StoreFailure::unavailable(message));
        QVERIFY(!model->stageActions().state().isWorking);
        QCOMPARE(model->deletion().state().terminateReason, QStringLiteral("客户取消"));
        QTEST(model->deletion().state().terminateHint.value_or(QString()), "terminateHint");
        // A new attempt clears the old hint, which could otherwise be read as the result of the
        // new one.
        model->deletion().beginTerminationWork(QStringLiteral("客户取消"));
        QVERIFY(!model->deletion().state().terminateHint);
        model->deletion().showRestoreFailure(StoreFailure::unavailable(message));
        QVERIFY(!model->stageActions().state().isWorking);
        QTEST(model->deletion().state().restoreHint.value_or(QString()), "restoreHint");
    }

    void repeatedChildIdKeepsTheFirst()
    {
        DetailFixture f;
        TodayTask first = detailChild("c1", "拍摄", "m-a");
        first.note() = QStringLiteral("第一条");
        TodayTask again = detailChild("c1", "拍摄", "m-b");
        again.note() = QStringLiteral("重复");
        // Two children with one id and a quantity of 2: the row count goes by distinct ids, so one
        // row is left.
        const auto model = f.model(detailTask("pack", "拍摄", {first, again}, 2));
        QCOMPARE(model->subtasks().state().localChildren.size(), 1);
        QCOMPARE(model->subtasks().state().childTitleDrafts.value("c1"), QStringLiteral("第一条"));
        // The second copy with its m-b is dropped before people are compared, so there is no
        // split.
        QVERIFY(!model->people().state().splitWriters);
    }

    void initialDeadline_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("due");
        QTest::addColumn<QString>("delivery");
        QTest::addColumn<QDateTime>("deadline");
        QTest::addColumn<bool>("hasDeadline");
        QTest::newRow("due date") << std::optional(shanghai(2024, 3, 5, 9, 30)) << QString()
                                  << shanghai(2024, 3, 5, 9, 30) << true;
        // Without a due date the delivery text is read against the pinned clock: yesterday, seen
        // from 4 March, is 3 March.
        QTest::newRow("delivery text")
            << std::optional<QDateTime>() << "昨天 18:45" << shanghai(2024, 3, 3, 18, 45) << true;
        // Text that cannot be read still counts as a deadline. The date then falls back to 14:00
        // on the pinned day.
        QTest::newRow("unreadable delivery text")
            << std::optional<QDateTime>() << "尽快" << shanghai(2024, 3, 4, 14, 0) << true;
        // A blank text counts as none. The same 14:00 is filled in, but hasDeadline is false, so
        // that date must not be shown as if someone had set it.
        QTest::newRow("nothing") << std::optional<QDateTime>() << " " << shanghai(2024, 3, 4, 14, 0)
                                 << false;
    }
    void initialDeadline()
    {
        QFETCH(std::optional<QDateTime>, due);
        QFETCH(QString, delivery);
        DetailFixture f;
        TodayTask task = detailTask("t", "选题");
        task.dueDate() = due;
        task.setDeliveryTime(delivery);
        const auto model = f.model(task);
        QTEST(model->dueDate().state().deadline, "deadline");
        // The card's date and the picker's date start out equal, whichever source they came from.
        QTEST(model->dueDate().state().cardDeadline, "deadline");
        QTEST(model->dueDate().state().hasDeadline, "hasDeadline");
        // The text goes by hasDeadline and leaves the filled-in 14:00 unmentioned.
        if (!model->dueDate().state().hasDeadline)
            QCOMPARE(model->dueDate().deadlineText(), QStringLiteral("未定时"));
    }

    // The deadlines read in the interface language, whatever the machine's own locale.
    void deadlineTextsFollowTheInterfaceLanguage_data()
    {
        // Machine and interface language are opposed in both rows, so a text that followed the
        // machine would not match.
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese on an English machine")
            << "en_US" << int(AppLanguage::SimplifiedChinese) << "3月7日 14:00";
        QTest::newRow("English on a Chinese machine")
            << "zh_CN" << int(AppLanguage::English) << "Mar 7, 14:00";
    }
    void deadlineTextsFollowTheInterfaceLanguage()
    {
        QFETCH(QString, machine);
        QFETCH(int, language);
        QLocale::setDefault(QLocale(machine));
        QSettings settings;
        storeAppLanguage(settings, AppLanguage(language));
        // A failed check returns from the function at once, so the guard and not a last line puts
        // the language and the locale back for later cases. It uses `settings` by reference, which
        // is declared before it and therefore still exists when it runs.
        const auto restore = qScopeGuard([&] {
            storeAppLanguage(settings, AppLanguage::System);
            QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
        });
        DetailFixture f;
        TodayTask task = detailTask("t", "拍摄");
        task.dueDate() = shanghai(2024, 3, 7, 14, 0);
        const auto model = f.model(task);
        QTEST(model->dueDate().deadlineText(), "text");
        // A task without children is its own single item, so it can be handed to the child's text
        // as well and must read the same.
        QTEST(model->dueDate().childDeadlineText(task), "text");
    }

    void relativeDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QDateTime>>("expected");
        // The rows are read against 4 March 2024, 10:00. An hour with one digit is accepted.
        QTest::newRow("today") << "今天 9:05" << std::optional(shanghai(2024, 3, 4, 9, 5));
        // Two days back from 4 March is 2 March.
        QTest::newRow("day before yesterday")
            << "前天 23:59" << std::optional(shanghai(2024, 3, 2, 23, 59));
        // Hours and minutes need the colon between them; four digits in a row are not split up.
        QTest::newRow("today without a colon") << "今天 0905" << std::optional<QDateTime>();
        QTest::newRow("today without a time") << "今天" << std::optional<QDateTime>();
        QTest::newRow("hour not a number") << "今天 a:05" << std::optional<QDateTime>();
        // A year of two digits is counted from 2000, so 24 is 2024.
        QTest::newRow("with year")
            << "24年3月5日 08:00" << std::optional(shanghai(2024, 3, 5, 8, 0));
        // A missing year is taken from the clock, here 2024.
        QTest::newRow("without year")
            << "3月5日 08:00" << std::optional(shanghai(2024, 3, 5, 8, 0));
        // 30 February is refused and not rolled over into March.
        QTest::newRow("impossible day") << "2月30日 08:00" << std::optional<QDateTime>();
        QTest::newRow("other text") << "下周" << std::optional<QDateTime>();
    }
    void relativeDates()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QDateTime>, expected);
        FixedClock clock(shanghai(2024, 3, 4, 10, 0));
        QCOMPARE(parseRelativeDateText(text, clock), expected);
    }

    void editPhaseStaysUntilPublish()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        TodayTask task = detailTask("t-x", "剪辑");
        f.setLiveTasks({task});
        const auto model = f.model(task);
        model->prepareOnAppear();
        QVERIFY(model->inStage({Stage::Edit}));
        task.phase() = QStringLiteral("发布");
        f.setLiveTasks({task});
        QCOMPARE(model->liveTask().phase(), QStringLiteral("发布"));
        // The index stays at the edit stage, 3, although the live phase already says publish.
        // inStage goes by the live task, so the two may differ after this step, and code must not
        // use one for the other.
        QCOMPARE(model->stageActions().state().currentStageIndex, 3);
        QVERIFY(model->inStage({Stage::Publish}));
        QVERIFY(!model->inStage({Stage::Edit}));
    }

    void stageTests_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("stage");
        QTest::newRow("topic") << "选题"
                               << "topic";
        // A phase that names two stages belongs to the later one, so the checks have to run from
        // publish backwards or exclude each other.
        QTest::newRow("script wins over topic") << "选题脚本"
                                                << "script";
        QTest::newRow("shoot") << "拍摄"
                               << "shoot";
        QTest::newRow("edit wins over shoot") << "拍摄剪辑"
                                              << "edit";
        QTest::newRow("publish wins over edit") << "剪辑发布"
                                                << "publish";
    }
    void stageTests()
    {
        QFETCH(QString, phase);
        QFETCH(QString, stage);
        DetailFixture f;
        const auto model = f.model(detailTask("t", phase));
        // Asks for all five stages and compares with a list of one, so a phase that matched two
        // stages would fail here.
        const QStringList found = [&] {
            QStringList names;
            if (model->inStage({Stage::Topic}))
                names << "topic";
            if (model->inStage({Stage::Script}))
                names << "script";
            if (model->inStage({Stage::Shoot}))
                names << "shoot";
            if (model->inStage({Stage::Edit}))
                names << "edit";
            if (model->inStage({Stage::Publish}))
                names << "publish";
            return names;
        }();
        QCOMPARE(found, QStringList {stage});
    }

    void predicatesPerRole_data()
    {
        QTest::addColumn<bool>("allowsRestore");
        QTest::addColumn<bool>("super");
        QTest::addColumn<bool>("heldForReview");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("frozen");
        QTest::addColumn<bool>("awaitingReview");
        // Opening for a restore makes the sheet read-only and frozen even for a super account.
        QTest::newRow("archived") << true << true << false << true << true << false;
        QTest::newRow("member who may not act") << false << false << false << true << true << false;
        // A task held for review is frozen but not read-only, so the two predicates must not be
        // swapped for one another.
        QTest::newRow("held for review, may act") << false << true << true << false << true << true;
        QTest::newRow("open, may act") << false << true << false << false << false << false;
    }
    void predicatesPerRole()
    {
        QFETCH(bool, allowsRestore);
        QFETCH(bool, super);
        QFETCH(bool, heldForReview);
        DetailFixture f;
        // The edit right is false in these rows, so whatever the super account may do comes from
        // its rank alone.
        f.setAccount(detailAccount(super, false));
        TodayTask task = detailTask("t", "剪辑");
        // The wait for review is expected from this pair: the hold, and 审核 as the next station.
        if (heldForReview) {
            task.dispatchHold() = true;
            task.dispatchNext() = QStringLiteral("审核");
        }
        const auto model = f.model(task, allowsRestore);
        QTEST(model->isReadOnly(), "readOnly");
        QTEST(model->isEditingFrozen(), "frozen");
        QTEST(model->isAwaitingReview(), "awaitingReview");
    }

    void unsavedEditsAfterTheFirstAppearance()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        const auto model = f.model(threeChildTask("拍摄"));
        const TodayTask c1 = model->subtasks().state().localChildren.first();
        model->subtasks().setChildTitleText(QStringLiteral("改过"), c1);
        // There is no baseline before the first appearance, so this change cannot count as an edit
        // yet.
        QVERIFY(!model->hasUnsavedEdits());
        model->prepareOnAppear();
        QVERIFY(!model->hasUnsavedEdits()); // the baseline takes what was there
        // A title is a single line: the break is taken out, and 又改 and 了 are joined.
        model->subtasks().setChildTitleText(QStringLiteral("又改\n了"), c1);
        QCOMPARE(model->subtasks().childTitleText(c1), QStringLiteral("又改了"));
        QVERIFY(model->hasUnsavedEdits());
        // Returning to the baseline's text clears the mark, so the check compares values and does
        // not remember that something was typed.
        model->subtasks().setChildTitleText(QStringLiteral("改过"), c1);
        QVERIFY(!model->hasUnsavedEdits());
    }

    void differingScriptLinksCountAsAnEdit()
    {
        DetailFixture f;
        TodayTask a = detailChild("c1", "脚本", "m-a");
        a.setScriptUrl(QStringLiteral("https://a.example/1"));
        TodayTask b = detailChild("c2", "脚本", "m-a");
        b.setScriptUrl(QStringLiteral("https://b.example/2"));
        const auto model = f.model(detailTask("pack", "脚本", {a, b}, 2));
        model->prepareOnAppear();
        // One field stands for the links of both children. As they differ, the sheet counts as
        // edited from the start, without a change by the member.
        QVERIFY(model->hasUnsavedEdits());
        // One text goes to the drafts of both children, which makes the links equal, and the line
        // break at the end is dropped.
        model->fields().setScriptLinkText(QStringLiteral("https://a.example/1\n"));
        QCOMPARE(model->fields().state().draftScripts,
                 QStringList({"https://a.example/1", "https://a.example/1"}));
    }

    void splitDetection_data()
    {
        QTest::addColumn<QString>("firstId");
        QTest::addColumn<QString>("secondId");
        QTest::addColumn<std::optional<QDateTime>>("firstDue");
        QTest::addColumn<std::optional<QDateTime>>("secondDue");
        QTest::addColumn<bool>("writers");
        QTest::addColumn<bool>("times");
        const auto d
            = [](int h, int m, int s) { return std::optional(shanghai(2024, 3, 5, h, m, s)); };
        // Ids are compared without the blanks around them and dates by the minute, so 10:00:05 and
        // 10:00:55 count as one time.
        QTest::newRow("same id, blanks around")
            << "a"
            << " a " << d(10, 0, 5) << d(10, 0, 55) << false << false;
        QTest::newRow("two people") << "a"
                                    << "b" << d(10, 0, 0) << d(10, 0, 0) << true << false;
        // A date next to a missing date counts as a split as well.
        QTest::newRow("one without a date")
            << "a"
            << "a" << d(10, 0, 0) << std::optional<QDateTime>() << false << true;
        // One second apart, yet in different minutes: the comparison cuts the seconds off and does
        // not measure a distance.
        QTest::newRow("different minutes") << "a"
                                           << "a" << d(10, 0, 59) << d(10, 1, 0) << false << true;
    }
    void splitDetection()
    {
        QFETCH(QString, firstId);
        QFETCH(QString, secondId);
        QFETCH(std::optional<QDateTime>, firstDue);
        QFETCH(std::optional<QDateTime>, secondDue);
        DetailFixture f;
        const auto model = f.model(detailTask("pack", "拍摄",
                                              {detailChild("c1", "拍摄", firstId, firstDue),
                                               detailChild("c2", "拍摄", secondId, secondDue)},
                                              2));
        QTEST(model->people().state().splitWriters, "writers");
        QTEST(model->dueDate().state().splitTimes, "times");
    }

    void primaryScriptLink_data()
    {
        QTest::addColumn<QStringList>("scripts");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("expected");
        // Blank entries are skipped. The first link is returned without the blanks around it, and
        // no scheme is put in front.
        QTest::newRow("first accepted link, as typed") << QStringList {" ", " a.example/v "} << ""
                                                       << "a.example/v";
        // A list that has entries hides the fallback, even when the entries are blank.
        QTest::newRow("only blanks") << QStringList {" ", ""} << "https://f.example"
                                     << "";
        // The fallback serves when the list is empty, and it is handed back with its blanks
        // untouched.
        QTest::newRow("no list") << QStringList {} << " https://f.example "
                                 << " https://f.example ";
    }
    void primaryScriptLink()
    {
        QFETCH(QStringList, scripts);
        QFETCH(QString, fallback);
        DetailFixture f;
        const auto model = f.model(detailTask("t", "脚本"));
        TaskDetailTestAccess::state(model->fields()).draftScripts = scripts;
        TaskDetailTestAccess::state(model->fields()).draftScript = fallback;
        QTEST(model->fields().primaryScriptLink(), "expected");
    }

    void commitPickedDeadline_data()
    {
        QTest::addColumn<QString>("target"); // "", "child", "next"
        QTest::addColumn<bool>("splitTimes");
        QTest::addColumn<int>("pickedMinuteOffset");
        QTest::addColumn<QStringList>("childrenWithPick");
        QTest::addColumn<bool>("cardMoves");
        // The picker's own change already moved the card; the commit adds nothing.
        QTest::newRow("same minute") << "" << false << 0 << QStringList() << true;
        // With shared times the pick reaches each child, including c1, which the case has ticked
        // as done.
        QTest::newRow("task deadline, shared times")
            << "" << false << 90 << QStringList {"c1", "c2", "c3"} << true;
        // With split times the task's pick moves the card and leaves the children's own deadlines
        // alone.
        QTest::newRow("task deadline, split times") << "" << true << 90 << QStringList() << true;
        // A child's pick stays with that child, and the card keeps its date.
        QTest::newRow("a child's deadline")
            << "child" << false << 90 << QStringList {"c2"} << false;
    }
    void commitPickedDeadline()
    {
        QFETCH(QString, target);
        QFETCH(bool, splitTimes);
        QFETCH(int, pickedMinuteOffset);
        QFETCH(QStringList, childrenWithPick);
        QFETCH(bool, cardMoves);
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        const QDateTime due = shanghai(2024, 3, 6, 18, 0);
        TodayTask task = threeChildTask("选题");
        task.dueDate() = due;
        const auto model = f.model(task);
        model->prepareOnAppear();
        TaskDetailTestAccess::state(model->dueDate()).splitTimes = splitTimes;
        // Emptied so that a deadline found after the commit must have been put there by it.
        TaskDetailTestAccess::state(model->dueDate()).childDeadlines.clear();
        model->subtasks().toggleChildCompletion(model->subtasks().state().localChildren.at(0));
        const TodayTask c2 = model->subtasks().state().localChildren.at(1);
        if (target == "child")
            model->dueDate().beginPickingChildDeadline(c2);
        else
            model->dueDate().openStationDeadline();
        // Opening the picker keeps the value it opened with; the commit compares against it to
        // tell a change from a mere look.
        QVERIFY(model->dueDate().state().deadlineWhenOpened);
        // The extra 20 seconds make offset 0 a different value in the same minute: 18:00:00
        // becomes 18:00:20. An offset of 90 gives 19:30:20, which is a change.
        const QDateTime picked
            = model->dueDate().state().deadline.addSecs(pickedMinuteOffset * 60 + 20);
        model->dueDate().applyPickedDate(picked);
        // Raised by hand to serve as a witness: a commit that changes the deadline clears the
        // hint, and one within the same minute leaves it up.
        TaskDetailTestAccess::state(model->stageActions()).showsBlockingHint = true;
        // endEditing commits the open pick, so leaving the field this way does not cancel it.
        model->endEditing();

        QVERIFY(!model->dueDate().state().deadlineWhenOpened);
        QVERIFY(!model->dueDate().state().pickingDeadlineChildId
                && !model->dueDate().state().pickingNextDueChildId);
        QStringList withPick;
        for (const QString &id : {"c1", "c2", "c3"}) {
            // A child without an entry yields an invalid date, which does not equal the pick.
            if (model->dueDate().state().childDeadlines.value(id) == picked)
                withPick << id;
        }
        QCOMPARE(withPick, childrenWithPick);
        QCOMPARE(model->dueDate().state().cardDeadline == picked, cardMoves);
        QCOMPARE(model->stageActions().state().showsBlockingHint, pickedMinuteOffset == 0);
    }

    void nextDuePickSpreadsToDoneChildren()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        const auto model = f.model(threeChildTask("选题"));
        model->prepareOnAppear();
        model->subtasks().toggleChildCompletion(model->subtasks().state().localChildren.at(0));
        // A reference to the flow's own state, so the next lines act on the model. They stand in
        // for a picker opened on c2's next due date and moved by one day.
        TaskDueDateState &s = TaskDetailTestAccess::state(model->dueDate());
        s.pickingNextDueChildId = QStringLiteral("c2");
        s.deadlineWhenOpened = s.deadline;
        s.isDeadlinePickerOpen = true;
        const QDateTime picked = s.deadline.addDays(1);
        s.deadline = picked;
        // Closing the popover is what commits the pick.
        model->dueDate().setDeadlinePopoverPresented(false);
        // One pick is stored under three keys: c2, for which the picker was open, the shared plan,
        // and c1, which is done. c3 is neither picked nor done and gets no entry.
        QCOMPARE(model->dueDate().state().childNextDues.value("c2"), picked);
        QCOMPARE(model->dueDate().state().childNextDues.value("shared"), picked);
        QCOMPARE(model->dueDate().state().childNextDues.value("c1"), picked); // done
        QVERIFY(!model->dueDate().state().childNextDues.contains("c3"));
    }

    void frozenSheetCommitsNothing()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        // The second argument opens the task for a restore, which freezes the sheet even for a
        // super account.
        const auto model = f.model(threeChildTask("选题"), true);
        // Makes a picker look open with its date moved by two days, which an editable sheet would
        // commit when editing ends.
        TaskDetailTestAccess::state(model->dueDate()).deadlineWhenOpened
            = model->dueDate().state().deadline;
        TaskDetailTestAccess::state(model->dueDate()).deadline
            = model->dueDate().state().deadline.addDays(2);
        TaskDetailTestAccess::state(model->dueDate()).isCardDeadlineOpen = true;
        const QDateTime card = model->dueDate().state().cardDeadline;
        model->endEditing();
        QCOMPARE(model->dueDate().state().cardDeadline, card);
        // A frozen sheet also refuses to open the person picker.
        model->people().openPersonPicker({});
        QVERIFY(!model->people().state().isAssigneePickerOpen);
    }

    void resync_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<bool>("force");
        QTest::addColumn<QStringList>("rows");
        // The sheet starts with c1, c2 and c3. The missing c2 goes, c1 and c3 keep their places,
        // and c4 is added behind them, whatever order the list came in.
        QTest::newRow("known order kept, new at the end")
            << QStringList {"c4", "c3", "c1"} << false << QStringList {"c1", "c3", "c4"};
        // The same set of ids leaves the rows in their old order; the checks of the contents below
        // are passed over for this row.
        QTest::newRow("same ids in another order")
            << QStringList {"c3", "c2", "c1"} << false << QStringList {"c1", "c2", "c3"};
        // An id given twice makes one row, and the ids that were not given disappear.
        QTest::newRow("repeated id")
            << QStringList {"c2", "c2", "c5"} << false << QStringList {"c2", "c5"};
    }
    void resync()
    {
        QFETCH(QStringList, given);
        QFETCH(bool, force);
        DetailFixture f;
        const auto model = f.model(threeChildTask("拍摄"));
        model->prepareOnAppear();
        QList<TodayTask> children;
        for (const QString &id : given) {
            // Person, date and title all differ from those the sheet was built with, so a field
            // that was not taken over would show.
            TodayTask child = detailChild(id, "拍摄", "m-" + id, shanghai(2024, 3, 9, 9, 0));
            child.note() = QStringLiteral("新") + id;
            children << child;
        }
        TaskDetailTestAccess::resyncFromTask(*model, children, force);
        QStringList rows;
        for (const TodayTask &child : model->subtasks().state().localChildren)
            rows << child.id();
        QTEST(rows, "rows");
        if (rows != QStringList {"c1", "c2", "c3"}) {
            QCOMPARE(model->fields().state().scriptQuantity, rows.size());
            QCOMPARE(model->subtasks().state().childTitleDrafts.value(rows.last()),
                     "新" + rows.last());
            // A row's person is made from its id, so two rows are enough for a split. The dates
            // are equal, and the card takes that date.
            QVERIFY(model->people().state().splitWriters);
            QVERIFY(model->dueDate().state().hasDeadline);
            QCOMPARE(model->dueDate().state().cardDeadline, shanghai(2024, 3, 9, 9, 0));
            // What a resync brings in also becomes the new baseline; otherwise the service's
            // values would look like the member's edits.
            QVERIFY(!model->hasUnsavedEdits());
        }
    }

    void resyncForcedAndGuarded_data()
    {
        QTest::addColumn<QString>("guard");
        QTest::addColumn<bool>("applies");
        // The ids match those on the sheet, so it is the force that brings the new title in. The
        // guards in the other rows have to win over it.
        QTest::newRow("forced") << "" << true;
        QTest::newRow("unsaved edits") << "unsaved" << false;
        QTest::newRow("primary action") << "primary" << false;
        QTest::newRow("blocking write") << "working" << false;
        QTest::newRow("advance panel") << "advance" << false;
        // An empty list would take every row away, so it is ignored even when forced.
        QTest::newRow("empty list") << "empty" << false;
    }
    void resyncForcedAndGuarded()
    {
        QFETCH(QString, guard);
        DetailFixture f;
        const auto model = f.model(threeChildTask("拍摄"));
        model->prepareOnAppear();
        // The rename has to follow prepareOnAppear, or it would become part of the baseline and
        // guard nothing.
        if (guard == "unsaved")
            model->subtasks().setChildTitleText(QStringLiteral("未保存"),
                                                model->subtasks().state().localChildren.at(0));
        // The flags are raised one per row, so each has to be enough alone.
        if (guard == "primary")
            TaskDetailTestAccess::state(model->stageActions()).primaryInFlight = true;
        if (guard == "working")
            TaskDetailTestAccess::state(model->stageActions()).isWorking = true;
        if (guard == "advance")
            TaskDetailTestAccess::state(model->stageActions()).isAdvancePresented = true;
        QList<TodayTask> children = threeChildTask("拍摄").allChildren();
        children[0].note() = QStringLiteral("服务端标题");
        TaskDetailTestAccess::resyncFromTask(
            *model, guard == "empty" ? QList<TodayTask>() : children, true);
        QTEST(model->subtasks().state().localChildren.at(0).note() == QStringLiteral("服务端标题"),
              "applies");
    }

    void liveChangeHandlersRunOnlyOnAChange()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        TodayTask task = detailTask("t-rem", "选题");
        task.taskRemark() = QStringLiteral("旧备注");
        f.setLiveTasks({task});
        const auto model = f.model(task);
        model->prepareOnAppear();
        TaskDetailTestAccess::state(model->fields()).draftContent = QStringLiteral("旧备注");
        // A store change that leaves the signature alone leaves the draft alone.
        emit f.session().changed();
        QCOMPARE(model->fields().state().draftContent, QStringLiteral("旧备注"));
        // A changed remark has to reach the draft and the saved remark together, so that the field
        // shows what counts as saved.
        task.taskRemark() = QStringLiteral("新备注");
        f.setLiveTasks({task});
        QCOMPARE(model->fields().state().draftContent, QStringLiteral("新备注"));
        QCOMPARE(model->fields().state().savedRemark, QStringLiteral("新备注"));

        // While the member types, the remark is left alone.
        TaskDetailTestAccess::state(model->fields()).isContentFocused = true;
        task.taskRemark() = QStringLiteral("第三版");
        f.setLiveTasks({task});
        QCOMPARE(model->fields().state().draftContent, QStringLiteral("新备注"));
    }

    void publishFieldsMirrorOnlyIntoFrozenSheets()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        f.setLiveTasks({threeChildTask("剪辑")});
        // The store folds the children it reads into a row of its own, so the model is opened on
        // that row and not on the pack made above.
        const TodayTask row = f.rowHolding("c1");
        QCOMPARE(row.children().size(), 3);
        // Opened for a restore and therefore frozen, which is the kind of sheet that mirrors the
        // store's fields.
        const auto model = f.model(row, true);
        // The service's copy of the second item changes; the store reads it.
        TodayTask live = threeChildTask("剪辑");
        live.allChildren()[1].setCaption(QStringLiteral("服务端文案"));
        // The blanks around the address have to be gone when it reaches the sheet.
        live.allChildren()[1].setCoverURL(QStringLiteral(" https://c.example/1.jpg "));
        live.allChildren()[1].reviewStatus() = QStringLiteral("审核中");
        f.setLiveTasks({live});
        TaskDetailTestAccess::applyLivePublishFields(*model);
        QCOMPARE(model->fields().state().publishCaptions.value(1), QStringLiteral("服务端文案"));
        QCOMPARE(model->fields().state().publishCovers.value(1),
                 QStringLiteral("https://c.example/1.jpg"));
        QCOMPARE(model->stageActions().state().reviewStatuses.value(1), QStringLiteral("审核中"));

        // The row was read before the change and carries no caption, so an empty caption shows
        // that nothing was mirrored. On an editable sheet the mirrored text could replace what the
        // member is typing.
        const auto editable = f.model(row);
        TaskDetailTestAccess::applyLivePublishFields(*editable);
        QCOMPARE(editable->fields().state().publishCaptions.value(1), QString());
    }

    void serverPublishFieldsMerge()
    {
        DetailFixture f;
        const auto model = f.model(threeChildTask("剪辑"));
        // Both covers are set before prepareOnAppear, so they belong to the baseline. Set
        // afterwards they would count as unsaved edits and stop the merge.
        TaskDetailTestAccess::state(model->fields()).publishCovers[0]
            = QStringLiteral("own-cover:abc");
        TaskDetailTestAccess::state(model->fields()).publishCovers[1]
            = QStringLiteral("https://mine.example/c.jpg");
        model->prepareOnAppear();
        KelvraTaskRecord record;
        record.coverURL = QStringLiteral("https://srv.example/c.jpg");
        record.caption = QStringLiteral("服务端文案");
        record.title = QStringLiteral("服务端标题");
        record.reviewStatus = QStringLiteral("审核通过");
        const QList<TodayTask> rows = model->subtasks().state().localChildren;
        TaskDetailTestAccess::applyServerPublishFields(*model, 0, record, rows.at(0));
        TaskDetailTestAccess::applyServerPublishFields(*model, 1, record, rows.at(1));
        TaskDetailTestAccess::applyServerPublishFields(*model, 7, record,
                                                       rows.at(2)); // out of range: only the child
        // An entry that starts with own-cover: gives way to the service's address, while a web
        // address already in row 1 stays.
        QCOMPARE(model->fields().state().publishCovers.value(0), *record.coverURL);
        QCOMPARE(model->fields().state().publishCovers.value(1),
                 QStringLiteral("https://mine.example/c.jpg"));
        QCOMPARE(model->fields().state().publishCaptions.value(0), *record.caption);
        // The fields are merged one by one: row 1 kept its cover and still takes the review state.
        QCOMPARE(model->stageActions().state().reviewStatuses.value(1), *record.reviewStatus);
        // A title draft that has text stays.
        QCOMPARE(model->subtasks().state().childTitleDrafts.value("c1"), rows.at(0).note());
        // The merged values must not look like edits, or the next merge would be held back.
        QVERIFY(!model->hasUnsavedEdits());

        // An emptied title differs from the baseline, and this one edit in the first row is enough
        // to stop the merge for the third.
        model->subtasks().setChildTitleText(QString(), rows.at(0));
        const QString before = model->fields().state().publishCaptions.value(2);
        TaskDetailTestAccess::applyServerPublishFields(*model, 2, record,
                                                       rows.at(2)); // unsaved edits: nothing
        QCOMPARE(model->fields().state().publishCaptions.value(2), before);
    }

    void insertAndRemoveLocalChildren()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        const auto model = f.model(threeChildTask("脚本"));
        // Plain letters make it easy to follow the entries as rows are added and removed.
        TaskDetailTestAccess::state(model->stageActions()).reviewStatuses
            = {{0, "A"}, {1, "B"}, {2, "C"}};
        // Four places for three rows, so the insert at index 3 finds an entry there already and
        // has to overwrite it.
        TaskDetailTestAccess::state(model->people()).scriptShooters = QList<ProjectPerson>(4);
        TodayTask added = detailChild("local-1", "脚本", "m-a");
        const QDateTime due = shanghai(2024, 3, 8, 9, 0);
        model->subtasks().insertLocalChild(added, "local-1", due, person("m-next", "下一站"),
                                           shanghai(2024, 3, 9, 9, 0));
        QVERIFY(model->dueDate().state().hasDeadline);
        QCOMPARE(model->dueDate().state().cardDeadline, due);
        QCOMPARE(model->people().state().scriptShooters.size(), 4); // replaced, not grown
        QCOMPARE(model->people().state().scriptShooters.at(3).id, std::optional<QString>("m-next"));
        // The next due date given for the new row also becomes the shared one.
        QCOMPARE(model->dueDate().state().childNextDues.value("shared"),
                 shanghai(2024, 3, 9, 9, 0));
        QCOMPARE(model->fields().state().publishLinks.size(), 4);

        // Taking out index 1 moves C from 2 to 1. Entries kept by row index have to close up like
        // this, or a review state would end up beside the wrong child.
        model->subtasks().removeLocalChild(model->subtasks().state().localChildren.at(1));
        QCOMPARE(model->stageActions().state().reviewStatuses.value(0), QStringLiteral("A"));
        QCOMPARE(model->stageActions().state().reviewStatuses.value(1), QStringLiteral("C"));
        QCOMPARE(model->stageActions().state().reviewStatuses.size(), 3);
        QCOMPARE(model->fields().state().scriptQuantity, 3);
    }

    void removingTheOnlyChild()
    {
        DetailFixture f;
        const auto model = f.model(detailTask("solo", "拍摄"));
        // Neither the quantity nor the lists fall to zero: the count stays at 1, and each list
        // keeps one blank entry for the field to show.
        model->subtasks().removeLocalChild(model->subtasks().state().localChildren.first());
        QCOMPARE(model->fields().state().scriptQuantity, 1);
        QCOMPARE(model->fields().state().publishLinks, QStringList {QString()});
        QCOMPARE(model->fields().state().publishCovers, QStringList {QString()});
        QCOMPARE(model->fields().state().publishCaptions, QStringList {QString()});
    }

    void doneMarksCopyTheSharedPlan()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        const auto model = f.model(threeChildTask("选题"));
        TaskDetailTestAccess::state(model->people()).sharedNextPerson = person("m-next", "下一站");
        const TodayTask c1 = model->subtasks().state().localChildren.at(0);
        model->subtasks().toggleChildCompletion(c1);
        // Ticking the child copies the shared next person into its own entry.
        QCOMPARE(model->people().state().editById.value("c1").id, std::optional<QString>("m-next"));
        // The done mark is kept by row index while the person is kept by child id, so a change to
        // the order of rows concerns the first and not the second.
        QVERIFY(model->subtasks().state().completedSubtasks.contains(0));
        // Read from the list again, as c1 is a copy from before the tick.
        model->subtasks().toggleChildCompletion(model->subtasks().state().localChildren.at(0));
        QVERIFY(!model->subtasks().state().completedSubtasks.contains(0));
        QCOMPARE(model->subtasks().completedChildren().size(), 0);
        // A child that is being saved cannot be ticked, so its state does not change while the
        // write is under way.
        TaskDetailTestAccess::state(model->subtasks()).savingChildIds.insert("c2");
        model->subtasks().toggleChildCompletion(model->subtasks().state().localChildren.at(1));
        QVERIFY(!model->subtasks().isChildDone(model->subtasks().state().localChildren.at(1)));
    }

    void adoption()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        const auto model = f.model(threeChildTask("拍摄"));
        model->subtasks().addChild();
        const QString local = model->subtasks().state().localChildren.last().id();
        QVERIFY(local.startsWith("local-"));
        // The prefix has 6 characters, and a UUID written with hyphens and without braces has 36.
        QCOMPARE(local.size(), 6 + 36);
        // Entries are planted under the local id in several maps, along with the focus and the
        // saving mark, to see that adoption deals with them all.
        TaskDetailTestAccess::state(model->subtasks()).childCompletedOverrides.insert(local, true);
        TaskDetailTestAccess::state(model->dueDate())
            .childNextDues.insert(local, shanghai(2024, 3, 9, 9, 0));
        TaskDetailTestAccess::state(model->people())
            .editById.insert(local, person("m-next", "下一站"));
        model->fields().setFocusedChildTitle(local);
        TaskDetailTestAccess::state(model->subtasks()).savingChildIds.insert(local);
        TodayTask created = detailChild("t-new", "拍摄", "m-a");
        model->subtasks().adoptSavedChild(local, created);
        QCOMPARE(model->subtasks().state().localChildren.at(3).id(), QStringLiteral("t-new"));
        // The tick survives the change of id, but now in the adopted child itself: the override
        // under the local id is gone.
        QVERIFY(model->subtasks().state().localChildren.at(3).stationCircled());
        for (const auto *hasOld : {&model->subtasks().state().childTitleDrafts,
                                   &model->subtasks().state().childTitleDrafts}) {
            QVERIFY(!hasOld->contains(local));
        }
        QVERIFY(!model->subtasks().state().childCompletedOverrides.contains(local));
        QVERIFY(model->dueDate().state().childNextDues.contains("t-new"));
        QVERIFY(model->people().state().editById.contains("t-new"));
        // The focus moves to the new id, so a save does not take the field away from a member who
        // is typing.
        QCOMPARE(model->fields().state().focusedChildTitle, std::optional<QString>("t-new"));
        QVERIFY(model->subtasks().state().savingChildIds.isEmpty());

        // A copy the store brought in first is not doubled.
        model->subtasks().addChild();
        const QString second = model->subtasks().state().localChildren.last().id();
        TaskDetailTestAccess::state(model->subtasks()).localChildren
            << detailChild("t-new2", "拍摄", "m-a");
        model->subtasks().adoptSavedChild(second, detailChild("t-new2", "拍摄", "m-a"));
        // Three children, the one adopted above and t-new2 make five. Without the check for a copy
        // already there it would be six.
        QCOMPARE(model->subtasks().state().localChildren.size(), 5);
    }

    void addChildRefusalsAndLimit_data()
    {
        QTest::addColumn<int>("account"); // 0 none, 1 without edit right, 2 super
        QTest::addColumn<bool>("adds");
        QTest::newRow("guest") << 0 << false;
        QTest::newRow("no edit right") << 1 << false;
        QTest::newRow("super admin") << 2 << true;
    }
    void addChildRefusalsAndLimit()
    {
        QFETCH(int, account);
        QFETCH(bool, adds);
        DetailFixture f;
        // The edit right is false for both accounts, so the super account may add a child by its
        // rank alone. Account 0 skips the sign-in.
        if (account > 0)
            f.setAccount(detailAccount(account == 2, false));
        const auto model = f.model(threeChildTask("选题"));
        model->subtasks().addChild();
        QCOMPARE(model->subtasks().state().localChildren.size(), adds ? 4 : 3);
        QCOMPARE(model->subtasks().state().childHint,
                 adds ? std::nullopt : std::optional<QString>("没有添加任务的权限"));
        if (!adds)
            return;
        // Thirty more calls would lead to 34 rows, but addChild stops at the limit by itself, and
        // canAddChild then agrees with it.
        for (int i = 0; i < 30; ++i)
            model->subtasks().addChild();
        QCOMPARE(model->subtasks().state().localChildren.size(),
                 TaskSubtasksState::maxScriptQuantity);
        QVERIFY(!model->subtasks().canAddChild());
    }

    void newChildDefaults()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        TodayTask task = threeChildTask("拍摄");
        // The first child has a script link but no person. The new child takes its defaults from
        // it, so the link and the person filled in at construction should both turn up.
        task.allChildren()[0].assigneeIds().clear();
        task.allChildren()[0].assigneeName().clear();
        task.allChildren()[1].dueDate() = shanghai(2024, 3, 7, 8, 0);
        task.allChildren()[0].setScriptUrl(QStringLiteral("https://s.example/a"));
        const auto model = f.model(task);
        // Set before the child is added, because addChild copies the shared date under the new
        // child's id.
        TaskDetailTestAccess::state(model->dueDate())
            .childNextDues.insert("shared", shanghai(2024, 3, 9, 9, 0));
        model->subtasks().addChild();
        const TodayTask added = model->subtasks().state().localChildren.last();
        // The first child took the task's assignee when it was built.
        QCOMPARE(added.assigneeIds(), QStringList {"m-chen"});
        QCOMPARE(added.scriptUrl(), std::optional<QString>("https://s.example/a"));
        QCOMPARE(added.phase(), QStringLiteral("拍摄"));
        QCOMPARE(model->dueDate().state().childNextDues.value(added.id()),
                 shanghai(2024, 3, 9, 9, 0));
        QVERIFY(model->hasUnsavedEdits() == false); // not appeared yet
        // A child without a saved counterpart counts as an edit even when it was added before the
        // first appearance, unlike a title changed at that time, which becomes part of the
        // baseline.
        model->prepareOnAppear();
        QVERIFY(model->hasUnsavedEdits());
    }

    void creationRequestFallbacks()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        TodayTask task = threeChildTask("拍摄");
        // People are cleared from the task and its children, names included, so the producer is
        // the one left to fall back on.
        task.assigneeIds().clear();
        for (TodayTask &child : task.allChildren()) {
            child.assigneeIds().clear();
            child.assigneeName().clear();
        }
        task.assigneeName().clear();
        task.setProducerName(QStringLiteral("制片"));
        task.setProducerId(QStringLiteral("m-producer"));
        const auto model = f.model(task);
        TaskDetailDraft draft;
        draft.title = QStringLiteral("新的一条");
        auto request = model->subtasks().creationRequest("c2", draft);
        QVERIFY(request);
        QCOMPARE(request->kind, QStringLiteral("拍摄"));
        QCOMPARE(request->projectId, QStringLiteral("p-chayin"));
        QCOMPARE(request->assigneeId, QStringLiteral("m-producer"));
        QCOMPARE(request->dueAt, f.store.clock.now()); // no deadline anywhere
        // The parent is the one that the sibling rows carry.
        QCOMPARE(request->parentId, std::optional<QString>("pack"));

        // A person and a date in the draft go before the fallbacks just seen.
        draft.assigneeId = QStringLiteral("m-draft");
        draft.dueAt = shanghai(2024, 3, 10, 10, 0);
        request = model->subtasks().creationRequest("c2", draft);
        QCOMPARE(request->assigneeId, QStringLiteral("m-draft"));
        QCOMPARE(request->dueAt, *draft.dueAt);

        // A blank parent of the first sibling sends none.
        TaskDetailTestAccess::state(model->subtasks()).localChildren[0].parentId()
            = QStringLiteral("  ");
        request = model->subtasks().creationRequest("c2", draft);
        QCOMPARE(request->parentId, std::nullopt);
    }

    void creationFailuresBeforeSending_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<bool>("withAssignee");
        QTest::addColumn<QString>("message");
        // Each row breaks one condition and meets the others, so the message has to name that one
        // cause.
        QTest::newRow("publish stage") << "发布" << true << true << "这条还不能添加";
        QTest::newRow("no project") << "选题" << false << true << "找不到关联项目";
        QTest::newRow("no assignee") << "选题" << true << false << "先选本任务负责人";
    }
    void creationFailuresBeforeSending()
    {
        QFETCH(QString, phase);
        QFETCH(bool, withProject);
        QFETCH(bool, withAssignee);
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        TodayTask task = detailTask("t-solo", phase);
        // A project name that should match nothing, so a lookup by name cannot stand in for the
        // cleared project id.
        task.project() = QStringLiteral("没有这个项目");
        if (!withProject)
            task.projectIds().clear();
        if (!withAssignee) {
            task.assigneeIds().clear();
            task.assigneeName().clear();
        }
        // Without children the task is its own single item, which is why its id can be passed as
        // the local child's below.
        const auto model = f.model(task);
        const auto outcome
            = awaitOutcome(model->subtasks().createLocalChild("t-solo", TaskDetailDraft {}));
        QVERIFY(outcome.error);
        QTEST(outcome.error->userMessage(), "message");
        // setAccount cleared the requests of the sign-in, so an empty list means that this call
        // sent none. A saving mark left behind would also block later ticks on the child.
        QVERIFY(f.store.service.requests().isEmpty());
        QVERIFY(model->subtasks().state().savingChildIds.isEmpty());
    }

    void splitTimesSwitch()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        TodayTask task = threeChildTask("拍摄");
        // c1 has no date, c2 has 7 March and c3 has 8 March, so the model starts with split times.
        task.allChildren()[1].dueDate() = shanghai(2024, 3, 7, 8, 0);
        task.allChildren()[2].dueDate() = shanghai(2024, 3, 8, 8, 0);
        const auto model = f.model(task);
        QVERIFY(model->dueDate().state().splitTimes);
        QCOMPARE(model->dueDate().splitTimesToggleText(), QStringLiteral("不同时间"));
        // The children's dates do not give the task a deadline while the times are split.
        QVERIFY(!model->dueDate().state().hasDeadline);
        model->dueDate()
            .toggleSplitTimes(); // off: the first child in row order with an own deadline
        QVERIFY(model->dueDate().state().hasDeadline);
        QCOMPARE(model->dueDate().state().cardDeadline, shanghai(2024, 3, 7, 8, 0));
        // c1, which had no date, now takes the one that c2 supplied.
        QCOMPARE(model->dueDate().state().childDeadlines.value("c1"), shanghai(2024, 3, 7, 8, 0));
        QCOMPARE(model->dueDate().splitTimesToggleText(), QStringLiteral("同一时间"));
        model->dueDate().toggleSplitTimes(); // on: every child takes the card deadline
        // The switch has three wordings: 不同时间 for split times that differ, 同一时间 for a shared one,
        // and 逐条设置 for split times that are still equal.
        QCOMPARE(model->dueDate().splitTimesToggleText(), QStringLiteral("逐条设置"));
    }

    void nextStationSwitches()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        const auto model = f.model(threeChildTask("选题"));
        for (int i = 0; i < 3; ++i)
            model->subtasks().toggleChildCompletion(model->subtasks().state().localChildren.at(i));
        QCOMPARE(model->subtasks().childrenToAdvance().size(), 3);
        model->people().setChildNextPerson(person("m-x", "甲"), "c2", 1);
        // Not split: one pick sets every child.
        QCOMPARE(model->people().childNextPersonId(model->subtasks().state().localChildren.at(0)),
                 std::optional<QString>("m-x"));
        // Splitting drops the shared person, and the picks it had spread to the children go too,
        // so rows start out empty.
        model->people().toggleSplitNextWriters();
        QVERIFY(model->people().state().splitNextWriters);
        QCOMPARE(model->people().state().sharedNextPerson, ProjectPerson {});
        QCOMPARE(model->people().childNextPersonId(model->subtasks().state().localChildren.at(0)),
                 std::nullopt);
        model->people().setChildNextPerson(person("m-y", "乙"), "c1", 0);
        model->people().setChildNextPerson(person("m-z", "丙"), "c3", 2);
        TaskDetailTestAccess::state(model->dueDate())
            .childNextDues.insert("c3", shanghai(2024, 3, 9, 9, 0));
        // The first row with a person is c1, so m-y wins over m-z. The date stored for c3 becomes
        // the shared one and also reaches c1.
        model->people().toggleSplitNextWriters(); // joined: the first valid person, and the dues
        QCOMPARE(model->people().state().sharedNextPerson.id, std::optional<QString>("m-y"));
        QCOMPARE(model->dueDate().state().childNextDues.value("shared"),
                 shanghai(2024, 3, 9, 9, 0));
        QCOMPARE(model->dueDate().state().childNextDues.value("c1"), shanghai(2024, 3, 9, 9, 0));

        model->dueDate().toggleSplitNextTimes();
        QVERIFY(model->dueDate().state().splitNextTimes);
        // Without a shared date the join has to choose among the rows: c1 with 9 March comes
        // before c2 with 10 March and overwrites it.
        TaskDetailTestAccess::state(model->dueDate()).childNextDues.remove("shared");
        TaskDetailTestAccess::state(model->dueDate())
            .childNextDues.insert("c2", shanghai(2024, 3, 10, 9, 0));
        model->dueDate().toggleSplitNextTimes();
        QCOMPARE(model->dueDate().state().childNextDues.value("shared"),
                 shanghai(2024, 3, 9, 9, 0));
        QCOMPARE(model->dueDate().state().childNextDues.value("c2"), shanghai(2024, 3, 9, 9, 0));
    }

    void personRouting_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QStringList>("assignees"); // first assignee id per row after the pick
        QTest::addColumn<QString>("shared");
        // The children all start with m-a, so the expected list shows which rows the pick reached.
        QTest::newRow("task assignee") << ""
                                       << "m-p" << QStringList {"m-p", "m-p", "m-p"} << "";
        QTest::newRow("a child's assignee") << "child:c2"
                                            << "m-p" << QStringList {"m-a", "m-p", "m-a"} << "";
        QTest::newRow("shared next person") << "shared"
                                            << "m-p" << QStringList {"m-a", "m-a", "m-a"} << "m-p";
        // Next persons are not split, so a pick made for row 1 becomes the shared one.
        QTest::newRow("row's next person, not split")
            << "editor:1"
            << "m-p" << QStringList {"m-a", "m-a", "m-a"} << "m-p";
        QTest::newRow("person without an id") << ""
                                              << "" << QStringList {"m-a", "m-a", "m-a"} << "";
    }
    void personRouting()
    {
        QFETCH(QString, target);
        QFETCH(QString, picked);
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        const auto model = f.model(threeChildTask("选题"));
        // The callback sets the target while the picker opens. It cuts the prefix off, so child:c2
        // leaves c2 and editor:1 leaves 1. When no target is set, the pick goes to the task's
        // assignee.
        model->people().openPersonPicker([target](TaskPeopleState &s) {
            if (target.startsWith("child:"))
                s.pickingChildId = target.mid(6);
            else if (target == "shared")
                s.pickingSharedNext = true;
            else if (target.startsWith("editor:"))
                s.pickingEditorIndex = target.mid(7).toInt();
        });
        QVERIFY(model->people().state().isAssigneePickerOpen);
        // An empty column is turned into a null string, because person() treats a null id, and not
        // an empty one, as missing.
        model->people().pickPerson(person(picked.isEmpty() ? QString() : picked, "新人"));
        QStringList assignees;
        for (const TodayTask &child : model->subtasks().state().localChildren)
            assignees << child.assigneeIds().value(0);
        QTEST(assignees, "assignees");
        QTEST(model->people().state().sharedNextPerson.id.value_or(QString()), "shared");
        // A pick without an id leaves the picker open; any other pick closes it.
        QCOMPARE(model->people().state().isAssigneePickerOpen, picked.isEmpty());
        if (!picked.isEmpty()) {
            // A target left behind would send the next pick to the wrong row.
            QVERIFY(!model->people().state().pickingChildId
                    && !model->people().state().pickingEditorIndex);
            QVERIFY(!model->people().state().pickingSharedNext);
        }
    }

    void shootRowPickOpensTheDeadline()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        const auto model = f.model(threeChildTask("拍摄"));
        // Split, so that the pick for index 2 stays with c3 and does not become the shared person.
        TaskDetailTestAccess::state(model->people()).splitNextWriters = true;
        model->people().openPersonPicker([](TaskPeopleState &s) { s.pickingEditorIndex = 2; });
        model->people().pickPerson(person("m-p", "新人"));
        QCOMPARE(model->people().state().editById.value("c3").id, std::optional<QString>("m-p"));
        QVERIFY(!model->people().state().isAssigneePickerOpen);
        // In the shoot stage a pick for a row leads on to that row's deadline picker, without
        // another command.
        QVERIFY(model->dueDate().isChildDeadlinePickerOpen("c3"));
    }

    void pickingTheChosenPersonOnlyCloses()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        const auto model = f.model(threeChildTask("选题"));
        model->people().openPersonPicker({});
        // The match goes by id, so another name for m-chen still counts as picked. A person with
        // neither id nor name matches nothing.
        QVERIFY(model->people().isPickedPerson(person("m-chen", "别名")));
        QVERIFY(!model->people().isPickedPerson(person(QString(), QString())));
        model->people().pickPerson(person("m-chen", "陈思雨"));
        QVERIFY(!model->people().state().isAssigneePickerOpen);
        // A pick for the task normally spreads to the children. Choosing the person who is already
        // set stops before that, so m-a stays in place.
        QCOMPARE(model->subtasks().state().localChildren.at(0).assigneeIds(), QStringList {"m-a"});
    }

    void remarkReturnRule()
    {
        DetailFixture f;
        const auto model = f.model(detailTask("t", "选题"));
        TaskDetailTestAccess::state(model->fields()).isContentFocused = true;
        model->fields().setRemarkText(QStringLiteral("第一行"));
        // The new text is the old one plus a single line break, which is what the return key
        // gives. The draft stays as it was, and the field gives up the focus.
        model->fields().setRemarkText(QStringLiteral("第一\n行"));
        QCOMPARE(model->fields().state().draftContent, QStringLiteral("第一行"));
        QVERIFY(!model->fields().state().isContentFocused);
        // More than a line break has come in, so this is taken as pasted text and keeps its
        // breaks.
        model->fields().setRemarkText(QStringLiteral("第一行\n贴入\n两行"));
        QCOMPARE(model->fields().state().draftContent, QStringLiteral("第一行\n贴入\n两行"));
    }

    void linkBindingsAndFilter()
    {
        DetailFixture f;
        const auto model = f.model(detailTask("t", "发布"));
        // Reading beyond the end gives empty text and does not lengthen the list, as the size
        // checked below confirms.
        QCOMPARE(model->fields().publishLinkText(3), QString());
        // Writing to index 2 of a list with one row fills it up to three. The line break is taken
        // out, but the blank behind it stays.
        model->fields().setPublishLinkText(2, QStringLiteral("看看 https://v.example/a\n 分享"));
        QCOMPARE(model->fields().state().publishLinks.size(), 3);
        QCOMPARE(model->fields().publishLinkText(2),
                 QStringLiteral("看看 https://v.example/a 分享"));
        // Cuts shared text down to the link inside it. Text without a link stays as typed, and an
        // index beyond the end is ignored.
        model->fields().filterPublishLink(2);
        QCOMPARE(model->fields().publishLinkText(2), QStringLiteral("https://v.example/a"));
        model->fields().setPublishLinkText(1, QStringLiteral("没有链接"));
        model->fields().filterPublishLink(1);
        QCOMPARE(model->fields().publishLinkText(1), QStringLiteral("没有链接"));
        model->fields().filterPublishLink(9);
        // A caption keeps its line breaks, unlike a link.
        model->fields().setCaptionText(4, QStringLiteral("文\n案"));
        QCOMPARE(model->fields().captionText(4), QStringLiteral("文\n案"));
        QCOMPARE(model->fields().captionText(9), QString());
        // An address with the javascript scheme is not openable, whereas a bare address with a
        // blank in front is accepted.
        QCOMPARE(TaskDetailFields::openableLink(QStringLiteral("javascript:alert(1)")),
                 std::nullopt);
        QVERIFY(TaskDetailFields::openableLink(QStringLiteral(" v.example/x ")));
    }

    void terminationTargets()
    {
        DetailFixture f;
        TodayTask a = detailChild("c1", "拍摄", "m-a");
        // Without its blanks this equals the record id of the second child, so the two give one
        // target.
        a.recordId() = QStringLiteral(" r-1 ");
        TodayTask b = detailChild("c2", "拍摄", "m-a");
        b.recordId() = QStringLiteral("r-1");
        // This child and the next do have record ids, since detailTask copies the id there. They
        // are left out for the local- and look- prefixes of their ids.
        TodayTask c = detailChild("local-9", "拍摄", "m-a");
        TodayTask d = detailChild("look-1", "拍摄", "m-a");
        TodayTask e = detailChild("c5", "拍摄", "m-a");
        // Without a record id the child's own id is the target, here c5.
        e.recordId().clear();
        const auto model = f.model(detailTask("pack", "拍摄", {a, b, c, d, e}, 5));
        QCOMPARE(model->deletion().targetIds(), QStringList({"r-1", "c5"}));
    }

    // With nothing of the service's left among the items, the opened task's own id is the one
    // target: a restore is sent and answered, and never closes as if done.
    void targetsFallBackToTheOpenedTask_data()
    {
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("targets");
        QTest::newRow("all children local")
            << QStringList {"local-1", "look-2"} << "pack" << QStringList {"pack"};
        QTest::newRow("mixed") << QStringList {"local-1", "c2"} << "pack" << QStringList {"c2"};
        QTest::newRow("duplicates")
            << QStringList {"c2", "c2", "local-3"} << "pack" << QStringList {"c2"};
        // The fallback is not filtered by its prefix: local-0 is returned rather than an empty
        // list, which a caller could take for nothing to do.
        QTest::newRow("the opened task local too")
            << QStringList {"local-1"} << "local-0" << QStringList {"local-0"};
    }
    void targetsFallBackToTheOpenedTask()
    {
        QFETCH(QStringList, children);
        QFETCH(QString, opened);
        QFETCH(QStringList, targets);
        DetailFixture f;
        QList<TodayTask> items;
        for (const QString &id : children) {
            TodayTask child = detailChild(id, "拍摄", "m-a");
            // Record ids are cleared on the children and the task, so the targets come from the
            // ids in the table.
            child.recordId().clear();
            items << child;
        }
        TodayTask task = detailTask(opened, "拍摄", items, int(items.size()));
        task.recordId().clear();
        const auto model = f.model(task);
        QCOMPARE(model->deletion().targetIds(), targets);
    }

    void closingAsksBeforeDroppingEdits()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        const auto model = f.model(threeChildTask("选题"));
        QSignalSpy closes(model.get(), &TaskDetailModel::closeRequested);
        model->prepareOnAppear();
        model->subtasks().addChild();
        // The added child is an unsaved edit, so the request only raises the prompt and no close
        // signal goes out.
        model->requestClose();
        QVERIFY(model->state().showsDiscardPrompt);
        QCOMPARE(closes.size(), 0);
        model->keepEditing();
        QCOMPARE(model->subtasks().state().localChildren.size(), 4);
        model->requestClose();
        // Discarding closes at once, without asking again.
        model->discardEdits();
        QCOMPARE(closes.size(), 1);

        const auto busy = f.model(threeChildTask("选题"));
        QSignalSpy busyCloses(busy.get(), &TaskDetailModel::closeRequested);
        // While a write blocks the sheet, a request to close is dropped and not kept for later; it
        // takes a new one once the flag is down. This model has no edits, so no prompt comes in
        // between.
        TaskDetailTestAccess::state(busy->stageActions()).isWorking = true;
        busy->requestClose();
        QCOMPARE(busyCloses.size(), 0);
        TaskDetailTestAccess::state(busy->stageActions()).isWorking = false;
        busy->requestClose();
        QCOMPARE(busyCloses.size(), 1);
    }

    void headerTexts()
    {
        DetailFixture f;
        f.setAccount(detailAccount(false, false));
        TodayTask task = detailTask("t", "选题");
        // With the project ids cleared there is nothing to look up, so the task's own project text
        // is shown as it stands.
        task.project() = QStringLiteral("rec123");
        task.projectIds().clear();
        task.setProducerName({});
        auto model = f.model(task);
        QCOMPARE(model->fields().projectName(), QStringLiteral("rec123"));
        QCOMPARE(model->fields().projectLeader().name, QString());
        // This member has no edit right, so the button is not offered.
        QVERIFY(!model->deletion().showsTerminateButton());
        task.project().clear();
        model = f.model(task, true);
        QCOMPARE(model->fields().projectName(), QString());
        // Opening for a restore is not enough: the account also needs the right to act before the
        // button shows.
        QVERIFY(!model->deletion().showsRestoreButton());
        QVERIFY(!model->deletion().showsTerminateButton());
        QVERIFY(model->history().targets().isEmpty());
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TaskDetailModelTest)
#include "tst_TaskDetailModel.moc"
