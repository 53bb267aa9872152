/*
 * Drives the primary action of the task detail sheet: the checks that allow a press, the button's
 * title and hint line, the direct publish offer, and the save and flow that a press starts. The
 * first half is mostly table-driven, with rows carrying a function that writes private state
 * through TaskDetailTestAccess and the test comparing one answer of the model. The second half
 * works against the local service, where counted requests and injected faults show what was sent
 * and what a failed save leaves behind. Where a test calls prepareOnAppear, it does so before
 * making its changes, so the test's values are the last ones written.
 */
#include "TaskDetailFixture.h"

#include "AccountProject.h"

#include "MacFormActionButton.h"
#include "MacTaskTerminationPrompt.h"
#include "ProgressSpinner.h"
#include "StoreFailure.h"
#include "TaskActionBar.h"
#include "TaskActionBarRules.h"
#include "TaskDetailSheet.h"
#include "TaskDirectPublication.h"
#include "TaskDraftSave.h"
#include "TaskPrimaryPress.h"
#include "TaskReads.h"
#include "TaskStageChecks.h"

#include <QLabel>
#include <QtTest>

#include <functional>

using StateSetup = std::function<void(TaskDetailModel &)>;
// Data columns keep their values by meta-type, so the function type is declared to Qt before
// addColumn stores it and QFETCH reads it back.
Q_DECLARE_METATYPE(StateSetup)
using TaskSetup = std::function<void(TaskDetailState &)>;
// Takes the plain state instead of a model because these changes must be in place before the model
// is built from the task.
Q_DECLARE_METATYPE(TaskSetup)

namespace {

// Two items of one pack in the given phase, with a project the checks can name.
TodayTask twoItemTask(const QString &phase, bool withChildren = true)
{
    // The count passed below stays 2 with or without children. The childless variant is therefore
    // a task that claims two positions with no item behind them, which the "no items" rows need.
    QList<TodayTask> children;
    if (withChildren)
        children = {detailChild("c1", phase, "m-a"), detailChild("c2", phase, "m-a")};
    TodayTask task = detailTask(QStringLiteral("pack"), phase, children, 2);
    task.project() = QStringLiteral("茶隐");
    return task;
}

// Marks items done as a local override keyed by item id, not by position. An id that matches no
// child only adds an entry that belongs to no item, so the ids must be spelled as in twoItemTask
// or read from the model.
void done(TaskSubtasksState &s, const QStringList &ids)
{
    for (const QString &id : ids)
        s.childCompletedOverrides.insert(id, true);
}

// A signed-in store on the local service.
struct SignedIn
{
    DetailFixture f;
    SignedIn()
    {
        // qFatal ends the run. A QVERIFY here would merely return from the constructor, and the
        // test would carry on without a session.
        if (!f.store.signIn(linToken))
            qFatal("sign-in on the local service failed");
    }
    // The id must be one the session's reads can find, since the result is dereferenced without a
    // test. The task comes back by value, so one fetched before a save can be compared with one
    // fetched after it.
    TodayTask remote(const QString &id) { return *f.session().taskReads().remoteTaskById(id); }
    // Counts attempts, refused ones included: partialFailureResumes expects 2 for an item whose
    // first PATCH failed and whose second went through. Tests call clearRequests first so that
    // only their own save is counted.
    qsizetype patches(const QString &id) const
    {
        return f.store.requestCount("PATCH", QStringLiteral("/app/tasks/") + id);
    }
};

// Runs the asynchronous save to its end, so a test can check the state on the next line. False
// covers both a save that answered false and one that ended without a value.
bool saveNow(TaskDetailModel &model)
{
    // The save holds the model by QPointer, which turns null if the model is destroyed while the
    // save is suspended.
    const auto outcome = awaitOutcome(TaskDraftSave::saveEdits(QPointer<TaskDetailModel>(&model)));
    return outcome.value.value_or(false);
}

} // namespace

// Each name_data slot fills the table for the slot of the same name, which then runs once per row.
// Test functions build their own fixture, so no model or service state passes from one row or test
// to the next.
class TaskStageActionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Moves the standard paths to Qt's test locations, so a run does not touch the user's own
        // files. It has to happen before the first fixture is created.
        QStandardPaths::setTestModeEnabled(true);
        // Fixes the default locale, so text formatted through QLocale does not vary with the
        // machine running the tests.
        QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
    }

    // An empty message means the check passes. Rows that break two rules at once pin the order of
    // the checks: the message expected is that of the rule tested first.
    void validatePrimaryAction_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<bool>("withChildren");
        QTest::addColumn<StateSetup>("setup");
        QTest::addColumn<QString>("message");
        // A function with an empty body, not an empty std::function: the test calls setup without
        // testing it, and calling an empty one would throw.
        const StateSetup none = [](TaskDetailModel &) {};
        const QString link = QStringLiteral("https://docs.example.com/s/1");

        // No item is done here, which alone would give the message of "topic: none done" below.
        // The finished flag is therefore looked at before the items.
        QTest::newRow("finished flow passes")
            << "选题" << true << StateSetup([](TaskDetailModel &m) {
                   TaskDetailTestAccess::state(m.stageActions()).didFinishFlow = true;
               })
            << QString();
        // The first child is circled, but its override says false and the override wins. The
        // second child is not done either, so no item counts.
        QTest::newRow("false override undoes a server circle")
            << "剪辑" << true << StateSetup([](TaskDetailModel &m) {
                   TaskDetailTestAccess::state(m.subtasks()).localChildren[0].stationCircled()
                       = true;
                   TaskDetailTestAccess::state(m.subtasks())
                       .childCompletedOverrides.insert("c1", false);
               })
            << "请先完成要交的条";
        // With no override stored for c2, its circle decides. One done item out of two is enough
        // to pass.
        QTest::newRow("server circle counts")
            << "剪辑" << true << StateSetup([](TaskDetailModel &m) {
                   TaskDetailTestAccess::state(m.subtasks()).localChildren[1].stationCircled()
                       = true;
                   TaskDetailTestAccess::state(m.subtasks()).childCompletedOverrides.remove("c2");
               })
            << QString();

        QTest::newRow("topic: none done") << "选题" << true << none << "请先完成选题";
        // The task still claims two positions, yet without items nothing can be done, so the
        // message is the same as for two undone items.
        QTest::newRow("topic: no items never passes") << "选题" << false << none << "请先完成选题";
        // The draft holds two spaces. It counts as blank after trimming, and it replaces the
        // item's own note instead of falling back to it.
        QTest::newRow("topic: blank draft beats the note")
            << "选题" << true << StateSetup([](TaskDetailModel &m) {
                   TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
                   done(s, {"c1"});
                   TaskDetailTestAccess::state(m.subtasks()).childTitleDrafts.insert("c1", "  ");
               })
            << "请先填写选题";
        // No draft is stored for c2, so its own note serves as the title.
        QTest::newRow("topic: titled item passes")
            << "选题" << true << StateSetup([](TaskDetailModel &m) {
                   TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
                   done(s, {"c2"});
               })
            << QString();

        // The phase is blanked after the model was built, and the stage index is set by hand. No
        // item is done either, yet the missing project is what gets reported, so this check
        // precedes the item check.
        QTest::newRow("script: blank phase comes first")
            << "脚本" << true << StateSetup([](TaskDetailModel &m) {
                   TaskDetailTestAccess::state(m).task.phase() = QStringLiteral(" \n");
                   TaskDetailTestAccess::state(m.stageActions()).currentStageIndex = 1;
               })
            << "找不到关联项目";
        // Both rules are broken: nothing is done and the only link is ftp. The items are reported
        // first; the next row finishes c1 with the same drafts and gets the link message.
        QTest::newRow("script: none done with a bad link")
            << "脚本" << true << StateSetup([](TaskDetailModel &m) {
                   TaskDetailTestAccess::state(m.fields()).draftScripts
                       = {"ftp://example.com/s", ""};
               })
            << "请先完成脚本";
        QTest::newRow("script: done without a link")
            << "脚本" << true << StateSetup([](TaskDetailModel &m) {
                   TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
                   done(s, {"c1"});
                   TaskDetailTestAccess::state(m.fields()).draftScripts
                       = {"ftp://example.com/s", ""};
               })
            << "请先挂脚本链接";
        // The link sits at index 1 while the done item, c1, is at index 0. A script link is thus
        // not tied to the item's position, unlike the publish links below.
        QTest::newRow("script: done with a link")
            << "脚本" << true << StateSetup([link](TaskDetailModel &m) {
                   TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
                   done(s, {"c1"});
                   TaskDetailTestAccess::state(m.fields()).draftScripts = {"", link};
               })
            << QString();
        QTest::newRow("script: no items") << "脚本" << false << none << "请先完成脚本";

        QTest::newRow("shoot: none done") << "拍摄" << true << none << "请先完成要拍的条";
        QTest::newRow("shoot: no items") << "拍摄" << false << none << "请先完成要拍的条";
        // The card's deadline is switched off explicitly, so neither the card nor c2 can supply a
        // time.
        QTest::newRow("shoot: done without a time")
            << "拍摄" << true << StateSetup([](TaskDetailModel &m) {
                   TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
                   done(s, {"c2"});
                   TaskDetailTestAccess::state(m.dueDate()).hasDeadline = false;
               })
            << "请选择拍摄时间";
        // Index 1 is c2, the item that is done. Its own due date satisfies the check without the
        // test touching the card's deadline.
        QTest::newRow("shoot: own due date is the time")
            << "拍摄" << true << StateSetup([](TaskDetailModel &m) {
                   TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
                   done(s, {"c2"});
                   TaskDetailTestAccess::state(m.subtasks()).localChildren[1].dueDate()
                       = shanghai(2024, 3, 6, 9, 0);
               })
            << QString();
        // Neither item gets a due date of its own here; the one deadline on the card serves both.
        // Finishing two items at once is accepted when shooting, while publishing refuses it.
        QTest::newRow("shoot: card deadline is the time")
            << "拍摄" << true << StateSetup([](TaskDetailModel &m) {
                   TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
                   done(s, {"c1", "c2"});
                   TaskDueDateState &d = TaskDetailTestAccess::state(m.dueDate());
                   d.hasDeadline = true;
                   d.cardDeadline = shanghai(2024, 3, 6, 9, 0);
               })
            << QString();

        QTest::newRow("edit: no items") << "剪辑" << false << none << "请先完成要交的条";

        // Both links are valid, so the only rule broken is the count. It is tested before the
        // links.
        QTest::newRow("publish: two done even with links")
            << "发布" << true << StateSetup([link](TaskDetailModel &m) {
                   TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
                   done(s, {"c1", "c2"});
                   TaskDetailTestAccess::state(m.fields()).publishLinks = {link, link};
               })
            << "发布一次只能一条";
        QTest::newRow("publish: none done") << "发布" << true << none << "请先完成要发的条";
        QTest::newRow("publish: no items") << "发布" << false << none << "请先完成要发的条";
        // The link at index 0 is only whitespace and counts as missing. The "x" at index 1 belongs
        // to c2, which is not done, so it does not help c1.
        QTest::newRow("publish: blank link")
            << "发布" << true << StateSetup([](TaskDetailModel &m) {
                   TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
                   done(s, {"c1"});
                   TaskDetailTestAccess::state(m.fields()).publishLinks = {" \n", "x"};
               })
            << "请填写发布链接";
        // c2 is at position 1 and the list holds one link, at index 0. A position beyond the end
        // reads as a missing link, and c1's link is not borrowed for it.
        QTest::newRow("publish: position past the links")
            << "发布" << true << StateSetup([link](TaskDetailModel &m) {
                   TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
                   done(s, {"c2"});
                   TaskDetailTestAccess::state(m.fields()).publishLinks = {link};
               })
            << "请填写发布链接";
        // Only the done item's position matters: index 1 holds the link for c2, and the empty
        // entry at index 0 belongs to c1, which is not being published.
        QTest::newRow("publish: link at its position")
            << "发布" << true << StateSetup([link](TaskDetailModel &m) {
                   TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
                   done(s, {"c2"});
                   TaskDetailTestAccess::state(m.fields()).publishLinks = {"", link};
               })
            << QString();
    }
    // The check runs on a model that was neither prepared nor given an account, so it depends on
    // the state alone. value_or turns a pass into an empty string to match the table;
    // otherStageCountsPositions compares with nullopt itself.
    void validatePrimaryAction()
    {
        QFETCH(QString, phase);
        QFETCH(bool, withChildren);
        QFETCH(StateSetup, setup);
        QFETCH(QString, message);
        DetailFixture f;
        auto model = f.model(twoItemTask(phase, withChildren));
        setup(*model);
        QCOMPARE(TaskStageChecks::validatePrimaryAction(*model).value_or(QString()), message);
    }

    // A stage no test recognises counts done positions when there are no items.
    void otherStageCountsPositions()
    {
        DetailFixture f;
        auto model = f.model(twoItemTask(QStringLiteral("归档"), false));
        TaskDetailTestAccess::state(model->stageActions()).currentStageIndex = 9;
        TaskDetailTestAccess::state(model->subtasks()).localChildren.clear();
        // The local children have just been cleared, so the 2 can only come from the count the
        // task was built with.
        QCOMPARE(model->advanceItemCount(), 2);
        QVERIFY(!model->inStage({Stage::Topic}) && !model->inStage({Stage::Edit})
                && !model->inStage({Stage::Publish}));
        // These are zero-based positions, not ids. {0} is one of two and fails, {0, 1} covers both
        // and passes. The named stages are content with one done item, but here every position has
        // to be done.
        TaskDetailTestAccess::state(model->subtasks()).completedSubtasks = {0};
        QCOMPARE(TaskStageChecks::validatePrimaryAction(*model),
                 std::optional<QString>("请先完成子任务"));
        TaskDetailTestAccess::state(model->subtasks()).completedSubtasks = {0, 1};
        QVERIFY(TaskStageChecks::allItemsDone(*model));
        QCOMPARE(TaskStageChecks::validatePrimaryAction(*model), std::nullopt);
    }

    // A press needs something to do, either a done item or an edit, and nothing that blocks it.
    // The blocking rows also finish c1, so the single flag they set is the only possible reason
    // for the disabled result.
    void canPressPrimary_data()
    {
        QTest::addColumn<StateSetup>("setup");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing done, nothing edited")
            << StateSetup([](TaskDetailModel &) {}) << false;
        QTest::newRow("an item done") << StateSetup([](TaskDetailModel &m) {
            TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
            done(s, {"c1"});
        }) << true;
        // No item is done; a title draft that differs from the note is reason enough, because the
        // press then has something to save.
        QTest::newRow("an edit only") << StateSetup([](TaskDetailModel &m) {
            TaskDetailTestAccess::state(m.subtasks()).childTitleDrafts.insert("c2", "新标题");
        }) << true;
        QTest::newRow("working") << StateSetup([](TaskDetailModel &m) {
            TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
            done(s, {"c1"});
            TaskDetailTestAccess::state(m.stageActions()).isWorking = true;
        }) << false;
        QTest::newRow("press in flight") << StateSetup([](TaskDetailModel &m) {
            TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
            done(s, {"c1"});
            TaskDetailTestAccess::state(m.stageActions()).primaryInFlight = true;
        }) << false;
        QTest::newRow("adding an item") << StateSetup([](TaskDetailModel &m) {
            TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
            done(s, {"c1"});
            TaskDetailTestAccess::state(m.subtasks()).isAddingChild = true;
        }) << false;
        // The preparation has already run when this row's setup is called, so the flag set here is
        // the value the check sees.
        QTest::newRow("draft not ready") << StateSetup([](TaskDetailModel &m) {
            TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
            done(s, {"c1"});
            TaskDetailTestAccess::state(m).draftReady = false;
        }) << false;
        // A sheet that offers to restore its task is read-only, so a done item does not open the
        // button.
        QTest::newRow("restore overlay is frozen") << StateSetup([](TaskDetailModel &m) {
            TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
            done(s, {"c1"});
            TaskDetailTestAccess::state(m).allowsRestore = true;
        }) << false;
    }
    void canPressPrimary()
    {
        QFETCH(StateSetup, setup);
        QFETCH(bool, enabled);
        DetailFixture f;
        // An account is needed for the enabled rows: without one the sheet is frozen, as
        // guestPressIsRefused shows, and every row would come out false.
        f.setAccount(detailAccount(true, true));
        auto model = f.model(twoItemTask(QStringLiteral("选题")));
        model->prepareOnAppear();
        setup(*model);
        QCOMPARE(TaskStageChecks::canPressPrimary(*model), enabled);
    }

    // The title follows what the press would do. Edits alone give 确认, while a done item gives the
    // stage's own word, such as 提交 or 发布.
    void primaryActionTitle_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<StateSetup>("setup");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("enabled");
        const StateSetup none = [](TaskDetailModel &) {};
        QTest::newRow("plain edit confirms") << "选题" << StateSetup([](TaskDetailModel &m) {
            TaskDetailTestAccess::state(m.subtasks()).childTitleDrafts.insert("c1", "新标题");
        }) << "确认" << true;
        QTest::newRow("a done item submits") << "选题" << StateSetup([](TaskDetailModel &m) {
            TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
            done(s, {"c1"});
        }) << "提交" << true;
        // The publish stage shows its own word even with nothing to do, but the button is
        // disabled. Edits alone change the title to 确认, as the next row shows.
        QTest::newRow("publish, nothing done or edited") << "发布" << none << "发布" << false;
        QTest::newRow("publish, edits only confirm")
            << "发布" << StateSetup([](TaskDetailModel &m) {
                   TaskDetailTestAccess::state(m.subtasks())
                       .childTitleDrafts.insert("c1", "新标题");
               })
            << "确认" << true;
        QTest::newRow("publish, an item done") << "发布" << StateSetup([](TaskDetailModel &m) {
            TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
            done(s, {"c2"});
        }) << "发布" << true;
        // The done item c1 is also the one whose next step is 审核, which replaces the usual title.
        // The button stays enabled.
        QTest::newRow("edit headed for review") << "剪辑" << StateSetup([](TaskDetailModel &m) {
            TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
            TaskDetailTestAccess::state(m.subtasks()).localChildren[0].dispatchNext()
                = QStringLiteral("审核");
            done(s, {"c1"});
        }) << "审核中" << true;
        // The done item would normally give 提交 and an enabled button. A finished flow overrides
        // both, even though validatePrimaryAction passes with the same flag set.
        QTest::newRow("finished flow") << "选题" << StateSetup([](TaskDetailModel &m) {
            TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
            TaskDetailTestAccess::state(m.stageActions()).didFinishFlow = true;
            done(s, {"c1"});
        }) << "已完成" << false;
    }
    void primaryActionTitle()
    {
        QFETCH(QString, phase);
        QFETCH(StateSetup, setup);
        QFETCH(QString, title);
        QFETCH(bool, enabled);
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        auto model = f.model(twoItemTask(phase));
        model->prepareOnAppear();
        setup(*model);
        QCOMPARE(TaskActionBarRules::primaryActionTitle(*model), title);
        QCOMPARE(TaskStageChecks::canPressPrimary(*model), enabled);
    }

    // The rows pin the order of the sources: the blocking flag opens the line, then the child hint
    // comes before the script hint, and the live check speaks only when neither is stored.
    void hintPriority_data()
    {
        QTest::addColumn<StateSetup>("setup");
        QTest::addColumn<QString>("hint");
        QTest::newRow("hints wait for the blocking flag") << StateSetup([](TaskDetailModel &m) {
            TaskDetailTestAccess::state(m.subtasks()).childHint = QStringLiteral("子任务提示");
        }) << QString();
        QTest::newRow("child hint before script hint") << StateSetup([](TaskDetailModel &m) {
            TaskDetailTestAccess::state(m.stageActions()).showsBlockingHint = true;
            TaskDetailTestAccess::state(m.subtasks()).childHint = QStringLiteral("子任务提示");
            TaskDetailTestAccess::state(m.fields()).scriptHint = QStringLiteral("脚本提示");
        }) << "子任务提示";
        QTest::newRow("script hint") << StateSetup([](TaskDetailModel &m) {
            TaskDetailTestAccess::state(m.stageActions()).showsBlockingHint = true;
            TaskDetailTestAccess::state(m.fields()).scriptHint = QStringLiteral("脚本提示");
        }) << "脚本提示";
        // No hint is stored, so the text is worked out from the current state: a topic stage with
        // no done item gives the same message as validatePrimaryAction.
        QTest::newRow("live check") << StateSetup([](TaskDetailModel &m) {
            TaskDetailTestAccess::state(m.stageActions()).showsBlockingHint = true;
        }) << "请先完成选题";
        // The blocking flag is still on. The line empties because the check is repeated and now
        // passes, so the user sees the message go as soon as the cause is mended.
        QTest::newRow("live check passes, line goes") << StateSetup([](TaskDetailModel &m) {
            TaskSubtasksState &s = TaskDetailTestAccess::state(m.subtasks());
            TaskDetailTestAccess::state(m.stageActions()).showsBlockingHint = true;
            done(s, {"c1"});
        }) << QString();
    }
    void hintPriority()
    {
        QFETCH(StateSetup, setup);
        QFETCH(QString, hint);
        DetailFixture f;
        auto model = f.model(twoItemTask(QStringLiteral("选题")));
        setup(*model);
        QCOMPARE(TaskActionBarRules::hintText(*model).value_or(QString()), hint);
    }
    void restoreHintWithoutTheBlockingFlag()
    {
        DetailFixture f;
        auto model = f.model(twoItemTask(QStringLiteral("选题")));
        // This hint is stored but must stay hidden, since the blocking flag is off. It shows that
        // the restore failure has its own way to the line and does not simply open it for
        // everything.
        TaskDetailTestAccess::state(model->subtasks()).childHint = QStringLiteral("不显示");
        model->deletion().showRestoreFailure(StoreFailure::unavailable(QStringLiteral("恢复失败")));
        QCOMPARE(TaskActionBarRules::hintText(*model).value_or(QString()),
                 QStringLiteral("恢复失败"));
    }

    void directPublishAlertOpening()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        auto model = f.model(twoItemTask(QStringLiteral("发布")));
        model->prepareOnAppear();
        TodayTask candidate = model->subtasks().state().localChildren.first();
        // Version and link are set on the candidate handed to beginDirectPublish, and the asserts
        // below expect exactly these values in the state.
        candidate.version() = 7;
        candidate.setPublishUrl(QStringLiteral("https://v.douyin.com/stored/"));

        // An unsaved title refuses the opening: the panel flag stays off and the hint asks for the
        // edit to be confirmed first.
        TaskDetailTestAccess::state(model->subtasks()).childTitleDrafts.insert("c1", "改过");
        TaskActionBarRules::beginDirectPublish(*model, candidate);
        QVERIFY(!model->stageActions().state().showsDirectPublish);
        QCOMPARE(TaskActionBarRules::hintText(*model), std::optional<QString>("请先确认任务修改"));

        // A draft equal to the note is not an edit, although the map still has an entry for c1.
        // This is enough to let the panel open.
        TaskDetailTestAccess::state(model->subtasks())
            .childTitleDrafts.insert("c1", candidate.note());
        TaskActionBarRules::beginDirectPublish(*model, candidate);
        QVERIFY(model->stageActions().state().showsDirectPublish);
        QCOMPARE(model->stageActions().state().directPublishLink, *candidate.publishUrl());
        QCOMPARE(model->stageActions().state().directPublishVersion, 7);

        // A typed link outlives cancelling; the version is taken again.
        TaskDetailTestAccess::state(model->stageActions()).showsDirectPublish = false;
        // The typed link now differs from the one stored on the candidate. Opening again must not
        // write the stored link over it, while the version has to move from 7 to 8.
        model->stageActions().setDirectPublishLink(QStringLiteral("https://v.douyin.com/typed/"));
        candidate.version() = 8;
        TaskActionBarRules::beginDirectPublish(*model, candidate);
        QCOMPARE(model->stageActions().state().directPublishLink,
                 QStringLiteral("https://v.douyin.com/typed/"));
        QCOMPARE(model->stageActions().state().directPublishVersion, 8);
    }

    // Which tasks offer "记录发布": a single task of a running self-operated project that the
    // member is assigned to, with a version and outside review and dispatch.
    void directPublicationCandidate_data()
    {
        QTest::addColumn<TaskSetup>("taskSetup");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("offered");
        // An empty std::function this time; the test checks it before the call, so the row leaves
        // the task as built.
        const TaskSetup none;
        // Wraps a change to the task into the column's type. The change is captured by value
        // because the rows are run after this function has returned and its locals are gone.
        const auto task = [](std::function<void(TodayTask &)> change) {
            return TaskSetup([change](TaskDetailState &s) { change(s.task); });
        };
        QTest::newRow("qualifies") << none << "合作中"
                                   << "self" << true;
        // Both children belong to m-lin, the assignee of the qualifying row, so it is the number
        // of items that rules the task out and not the assignment.
        QTest::newRow("two subtasks") << task([](TodayTask &t) {
            t.allChildren()
                = {detailChild("c1", "发布", "m-lin"), detailChild("c2", "发布", "m-lin")};
            t.quantity() = 2;
        }) << "合作中"
                                      << "self" << false;
        QTest::newRow("a subtask")
            << task([](TodayTask &t) { t.parentId() = QStringLiteral("pack"); }) << "合作中"
            << "self" << false;
        QTest::newRow("held for dispatch")
            << task([](TodayTask &t) { t.dispatchHold() = true; }) << "合作中"
            << "self" << false;
        // A held task whose next step is 审核 counts as in review, while the row above is held with
        // no next step set. Neither is offered.
        QTest::newRow("in review") << task([](TodayTask &t) {
            t.dispatchHold() = true;
            t.dispatchNext() = QStringLiteral("审核");
        }) << "合作中"
                                   << "self" << false;
        // Only the assignees change, from m-lin to m-chen, with the account left as it was. The
        // account's rights do not stand in for being assigned.
        QTest::newRow("super admin who is not an assignee")
            << task([](TodayTask &t) { t.assigneeIds() = {QStringLiteral("m-chen")}; }) << "合作中"
            << "self" << false;
        QTest::newRow("version 0") << task([](TodayTask &t) { t.version() = 0; }) << "合作中"
                                   << "self" << false;
        QTest::newRow("two projects")
            << task([](TodayTask &t) { t.projectIds() << QStringLiteral("p-other"); }) << "合作中"
            << "self" << false;
        QTest::newRow("agency project") << none << "合作中"
                                        << "agency" << false;
        QTest::newRow("ended: 已结束") << none << "已结束"
                                       << "self" << false;
        QTest::newRow("ended: 结束") << none << "结束"
                                     << "self" << false;
        QTest::newRow("ended: 已终止") << none << "已终止"
                                       << "self" << false;
        // This row and the next are offered, so the project's status need not be 合作中. What rules a
        // project out are the three ended words above.
        QTest::newRow("empty status") << none << ""
                                      << "self" << true;
        QTest::newRow("waiting to start") << none << "待启动"
                                          << "self" << true;
    }
    void directPublicationCandidate()
    {
        QFETCH(TaskSetup, taskSetup);
        QFETCH(QString, status);
        QFETCH(QString, mode);
        QFETCH(bool, offered);
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        // The state serves only to carry the task, because that is what a TaskSetup accepts. The
        // model is built from holder.task after the row's change, never from this object.
        TaskDetailState holder;
        holder.task = detailTask(QStringLiteral("t-self"), QStringLiteral("发布"));
        holder.task.assigneeIds() = {QStringLiteral("m-lin")};
        holder.task.projectIds() = {QStringLiteral("p-self")};
        holder.task.version() = 3;
        if (taskSetup)
            taskSetup(holder);
        QJsonObject project
            = projectRecord(QStringLiteral("p-self"), QStringLiteral("星河自营"), status);
        project.insert("operationMode", mode);
        f.store.service.state().putProject(project);
        // Another known project: a task naming both is linked to neither.
        f.store.service.state().putProject(
            projectRecord(QStringLiteral("p-other"), QStringLiteral("别的项目")));
        // The same changed task goes to the live list and to the model, so the two agree when the
        // candidate is looked up. Projects and tasks are all in place before the preparation runs.
        f.setLiveTasks({holder.task});
        auto model = f.model(holder.task);
        model->prepareOnAppear();
        const std::optional<TodayTask> candidate = TaskDirectPublication::candidate(*model);
        QCOMPARE(candidate.has_value(), offered);
        if (offered)
            QCOMPARE(candidate->id(), QStringLiteral("t-self"));
    }

    // The bar follows the model: hint line, title, enabling and the spinner of a running press.
    void actionBarRendersTheModel()
    {
        SignedIn s;
        auto model = s.f.model(s.remote("t-27"));
        model->prepareOnAppear();
        TaskActionBar bar(model.get());
        bar.resize(400, 120);
        bar.show();
        // Nothing is done or edited yet: the button is disabled and carries the plain title, and
        // there is no hint.
        QVERIFY(!bar.primaryButton()->isEnabled());
        QCOMPARE(bar.primaryButton()->text(), QStringLiteral("确认"));
        QVERIFY(bar.hintLine()->isHidden());

        // The children come from the service's record, so the id is read from the model instead of
        // being written out.
        done(TaskDetailTestAccess::state(model->subtasks()),
             {model->subtasks().state().localChildren.first().id()});
        TaskDetailTestAccess::state(model->subtasks())
            .childTitleDrafts.insert(model->subtasks().state().localChildren.first().id(), "");
        // The writes above go straight into the state, past the model's own methods, so the bar
        // has to be told that something changed before it is examined.
        TaskDetailTestAccess::notify(*model);
        // The blank title does not disable the button. The check runs inside the press, which is
        // why the click below still lands and brings up the message.
        QCOMPARE(bar.primaryButton()->text(), QStringLiteral("提交"));
        QTest::mouseClick(bar.primaryButton(), Qt::LeftButton);
        QVERIFY(bar.hintLine()->isVisible());
        QCOMPARE(bar.hintLine()->text(), QStringLiteral("请先填写选题"));

        TaskDetailTestAccess::state(model->subtasks())
            .childTitleDrafts.insert(model->subtasks().state().localChildren.first().id(),
                                     "开学季");
        TaskDetailTestAccess::notify(*model);
        // The press stored the message; the next press clears it.
        QVERIFY(bar.hintLine()->isVisible());
        // Holds the answer back for 300 ms, so the press is still running when the spinner, the
        // disabled button and the hidden hint are checked right after the click.
        s.f.store.service.addFault({.path = "/app/tasks/t-27/complete-topic",
                                    .kind = LocalFault::Kind::Delay,
                                    .delayMs = 300});
        QTest::mouseClick(bar.primaryButton(), Qt::LeftButton);
        QVERIFY(bar.spinner()->isVisible());
        QVERIFY(!bar.primaryButton()->isEnabled());
        QVERIFY(bar.hintLine()->isHidden());
        // Keeps the event loop turning until the press has ended. The tick of 1 below then shows
        // that the flow completed once, the refused first press not being counted.
        QTRY_VERIFY(!model->stageActions().state().primaryInFlight);
        QVERIFY(bar.spinner()->isHidden());
        QCOMPARE(model->stageActions().state().completionTick, 1);
    }

    // The header's terminate button opens the reason prompt over the sheet; cancel closes it.
    void terminateButtonOpensThePrompt()
    {
        SignedIn s;
        auto *model = new TaskDetailModel(s.f.session(), s.f.store.clock, s.remote("t-20"), false);
        TaskDetailSheet sheet(model);
        sheet.resize(480, 800);
        sheet.show();
        // Button and prompt are found by object name, so renaming either in the sheet breaks this
        // test. findChild gives null when nothing matches, hence the pointer is tested before use.
        auto *button = sheet.findChild<QAbstractButton *>("taskTerminateButton");
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        auto *prompt = sheet.findChild<MacTaskTerminationPrompt *>("taskTerminationPanel");
        QVERIFY(prompt && prompt->isVisible());
        // Emits the prompt's signal directly instead of clicking its cancel button. What matters
        // here is that the sheet passes it on and the model's flag goes off.
        emit prompt->cancelled();
        QVERIFY(!model->deletion().state().isTerminateDialogPresented);
    }

    // A failing check stops the press at once: nothing is saved, the flag never turns on.
    void pressStopsOnTheCheck()
    {
        DetailFixture f;
        f.setAccount(detailAccount(true, true));
        auto model = f.model(twoItemTask(QStringLiteral("选题")));
        model->prepareOnAppear();
        done(TaskDetailTestAccess::state(model->subtasks()), {"c1"});
        // The item is done but its title is emptied, so the press gets as far as the check and
        // fails there.
        TaskDetailTestAccess::state(model->subtasks()).childTitleDrafts.insert("c1", "");
        QSignalSpy inFlight(model.get(), &TaskDetailModel::changed);
        bool ran = false;
        // The answer comes back at once and says whether the press was taken up. The function
        // passed in stands for the stage's flow, so ran staying false shows that no flow was
        // started.
        QVERIFY(!TaskPrimaryPress::press(*model, [&ran](auto, auto) -> QCoro::Task<void> {
            ran = true;
            co_return;
        }));
        // The message is stored as the child hint and the blocking flag is turned on with it;
        // without the flag the action bar would not show the hint.
        QCOMPARE(model->subtasks().state().childHint, std::optional<QString>("请先填写选题"));
        QVERIFY(model->stageActions().state().showsBlockingHint);
        QVERIFY(!model->stageActions().state().primaryInFlight);
        QVERIFY(!ran);
    }

    // A guest never reaches a flow: signed out, the sheet is frozen, a press is refused and the
    // overlay stays open.
    void guestPressIsRefused()
    {
        DetailFixture f;
        // An account is set and then removed, so the session goes through a sign-out instead of
        // starting out as a guest.
        f.setAccount(detailAccount(true, true));
        f.setAccount(std::nullopt);
        QCOMPARE(f.session().source(), SessionSource::Guest);
        // Cleared before the model exists, so the empty list expected at the end covers the
        // preparation as well as the press.
        f.store.service.clearRequests();
        auto model = f.model(twoItemTask(QStringLiteral("选题")));
        model->prepareOnAppear();
        done(TaskDetailTestAccess::state(model->subtasks()), {"c1"});
        QVERIFY(model->isEditingFrozen());
        QSignalSpy closes(model.get(), &TaskDetailModel::closeRequested);
        bool ran = false;
        QVERIFY(!TaskPrimaryPress::press(*model, [&ran](auto, auto) -> QCoro::Task<void> {
            ran = true;
            co_return;
        }));
        QVERIFY(!model->stageActions().state().primaryInFlight);
        QVERIFY(!ran);
        QCOMPARE(closes.size(), 0);
        QVERIFY(f.store.service.requests().isEmpty());
    }

    // These are the rules of the save, with messages of their own. No item is done in any row, yet
    // the save is refused, so they apply to a plain edit as well.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<StateSetup>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("script link that is not a web link")
            << "脚本" << StateSetup([](TaskDetailModel &m) {
                   TaskDetailTestAccess::state(m.fields()).draftScripts
                       = {"ftp://example.com/s", ""};
               })
            << "请粘贴有效的脚本链接";
        // The added item names the test's pack as its parent and has its assignees cleared, so it
        // is a new child that nobody is assigned to.
        QTest::newRow("a new item without a person")
            << "拍摄" << StateSetup([](TaskDetailModel &m) {
                   TodayTask added
                       = detailTask(QStringLiteral("local-new"), QStringLiteral("拍摄"));
                   added.assigneeIds().clear();
                   added.parentId() = QStringLiteral("pack-local");
                   TaskDetailTestAccess::state(m.subtasks()).localChildren << added;
               })
            << "请先选择任务负责人和时间";
        // The entry contains text but no link. It is refused with a message different from the one
        // for an empty publish link.
        QTest::newRow("publish text without a link")
            << "发布" << StateSetup([](TaskDetailModel &m) {
                   TaskDetailTestAccess::state(m.fields()).publishLinks = {"看抖音", ""};
               })
            << "未识别到有效发布链接";
    }
    // Checks run before anything is written, on a signed-in store.
    void saveChecks()
    {
        QFETCH(QString, phase);
        QFETCH(StateSetup, setup);
        QFETCH(QString, message);
        SignedIn s;
        TodayTask pack = detailTask(QStringLiteral("pack-local"), phase,
                                    {s.remote("t-24"), s.remote("t-25")}, 2);
        // The two records come from the service with phases of their own. They are moved to the
        // row's phase so that pack and children are in the same stage.
        for (TodayTask &child : pack.allChildren())
            child.phase() = phase;
        auto model = s.f.model(pack);
        model->prepareOnAppear();
        setup(*model);
        // Drops the requests made while signing in and preparing, so the zero PATCH count below
        // speaks for the save alone.
        s.f.store.service.clearRequests();
        QVERIFY(!saveNow(*model));
        QCOMPARE(model->subtasks().state().childHint, std::optional<QString>(message));
        QCOMPARE(s.patches("t-24") + s.patches("t-25"), 0);
    }

    void nothingChangedSendsNothing()
    {
        SignedIn s;
        auto model = s.f.model(detailTask(QStringLiteral("pack-local"), QStringLiteral("拍摄"),
                                          {s.remote("t-24"), s.remote("t-25")}, 2));
        model->prepareOnAppear();
        s.f.store.service.clearRequests();
        // Having nothing to send counts as success: the save answers true, sends no PATCH and
        // leaves no hint.
        QVERIFY(saveNow(*model));
        QCOMPARE(s.patches("t-24") + s.patches("t-25"), 0);
        QVERIFY(!model->subtasks().state().childHint);
    }

    // The second of three saves fails: the first stays recorded, the next save sends the rest.
    void partialFailureResumes()
    {
        SignedIn s;
        const QStringList ids = {"t-24", "t-25", "t-27"};
        QList<TodayTask> items;
        for (const QString &id : ids)
            items << s.remote(id);
        auto model
            = s.f.model(detailTask(QStringLiteral("pack-local"), QStringLiteral("拍摄"), items, 3));
        model->prepareOnAppear();
        // Gives all three items a changed title, so each has something to send and the order of
        // the requests can be seen.
        for (const TodayTask &item : std::as_const(model->subtasks().state().localChildren))
            model->subtasks().setChildTitleText(item.note() + QStringLiteral("（改）"), item);
        s.f.store.service.clearRequests();
        // The fault answers one request only: the second save reaches the same path without the
        // fault being removed and succeeds.
        s.f.store.service.addFault({.path = "/app/tasks/t-25",
                                    .kind = LocalFault::Kind::Status,
                                    .status = 500,
                                    .message = QStringLiteral("服务忙")});
        QVERIFY(!saveNow(*model));
        QCOMPARE(model->subtasks().state().childHint, std::optional<QString>("服务忙"));
        QVERIFY(model->stageActions().state().showsBlockingHint);
        // Items are sent in list order and the save stops at the first refusal. t-24 has gone out,
        // t-25 was refused, and t-27 was not tried.
        QCOMPARE(s.patches("t-24"), 1);
        QCOMPARE(s.patches("t-27"), 0);
        QVERIFY(model->hasUnsavedEdits());

        QVERIFY(saveNow(*model));
        // t-24 stays at 1 because its success was recorded during the failed save. t-25 is at 2,
        // one refused and one accepted, and t-27 is sent for the first time.
        QCOMPARE(s.patches("t-24"), 1);
        QCOMPARE(s.patches("t-25"), 2);
        QCOMPARE(s.patches("t-27"), 1);
        QVERIFY(!model->hasUnsavedEdits());
        QVERIFY(!model->subtasks().state().childHint);
        // The list was fetched before the edit, so its note is the old title. Reading the task
        // again shows that the new title reached the service and not just the model.
        QCOMPARE(s.remote("t-27").note(), items.at(2).note() + QStringLiteral("（改）"));
    }

    // Two removed items, the second trash fails: the first is gone for good, the second waits
    // for the next save, which sends only it.
    void partialTrashFailureResumes()
    {
        SignedIn s;
        const QStringList ids = {"t-24", "t-25", "t-27"};
        QList<TodayTask> items;
        for (const QString &id : ids)
            items << s.remote(id);
        auto model
            = s.f.model(detailTask(QStringLiteral("pack-local"), QStringLiteral("拍摄"), items, 3));
        model->prepareOnAppear();
        // Both calls take index 0 on purpose: removing t-24 moves t-25 to the front, so the second
        // call removes t-25 and t-27 stays.
        model->subtasks().deleteChild(model->subtasks().state().localChildren.at(0));
        model->subtasks().deleteChild(model->subtasks().state().localChildren.at(0));
        QCOMPARE(model->subtasks().state().pendingDeletedChildren.size(), 2);
        // Removal is a DELETE on the item's trash path, separate from the PATCH requests that
        // patches counts.
        const auto trashes = [&s](const QString &id) {
            return s.f.store.requestCount("DELETE", "/app/tasks/" + id + "/trash");
        };
        s.f.store.service.clearRequests();
        s.f.store.service.addFault(
            {.path = "/app/tasks/t-25/trash", .status = 500, .message = QStringLiteral("服务忙")});
        QVERIFY(!saveNow(*model));
        QCOMPARE(model->subtasks().state().childHint, std::optional<QString>("服务忙"));
        QCOMPARE(trashes("t-24"), 1);
        QCOMPARE(trashes("t-25"), 1);
        // t-24 left the pending list as soon as its own request succeeded. t-25 stays in it and
        // keeps the model marked as having unsaved edits, so the next save picks it up.
        QCOMPARE(model->subtasks().state().pendingDeletedChildren.size(), 1);
        QCOMPARE(model->subtasks().state().pendingDeletedChildren.first().id(),
                 QStringLiteral("t-25"));
        QVERIFY(model->hasUnsavedEdits());

        QVERIFY(saveNow(*model));
        QCOMPARE(trashes("t-24"), 1);
        // Two attempts for t-25, one refused and one accepted, while t-24 stays at 1: an item
        // already trashed is not sent again.
        QCOMPARE(trashes("t-25"), 2);
        QVERIFY(model->subtasks().state().pendingDeletedChildren.isEmpty());
        QVERIFY(!model->hasUnsavedEdits());
    }

    // A plain press saves the edits and closes the overlay without running a flow.
    void plainPressSavesAndCloses()
    {
        SignedIn s;
        auto model = s.f.model(detailTask(QStringLiteral("pack-local"), QStringLiteral("拍摄"),
                                          {s.remote("t-24"), s.remote("t-25")}, 2));
        model->prepareOnAppear();
        const TodayTask first = model->subtasks().state().localChildren.first();
        // Only the title changes and no item is marked done, which is what makes this press a
        // plain save.
        model->subtasks().setChildTitleText(QStringLiteral("清晨机位重拍"), first);
        QSignalSpy closes(model.get(), &TaskDetailModel::closeRequested);
        s.f.store.service.clearRequests();
        bool ran = false;
        QVERIFY(TaskPrimaryPress::press(*model, [&ran](auto, auto) -> QCoro::Task<void> {
            ran = true;
            co_return;
        }));
        // The press has been accepted but its save is still under way: press returns before the
        // work is finished, and the close request is waited for on the next line.
        QVERIFY(model->stageActions().state().primaryInFlight);
        QTRY_COMPARE(closes.size(), 1);
        QVERIFY(!model->stageActions().state().primaryInFlight);
        QVERIFY(!ran);
        // Only the edited item is sent; its untouched neighbour causes no request.
        QCOMPARE(s.patches("t-24"), 1);
        QCOMPARE(s.patches("t-25"), 0);
    }

    // A press with a done item saves, checks again and runs the stage's flow.
    void advancingPressRunsTheFlow()
    {
        SignedIn s;
        auto model = s.f.model(detailTask(QStringLiteral("pack-local"), QStringLiteral("剪辑"),
                                          {s.remote("t-24"), s.remote("t-25")}, 2));
        model->prepareOnAppear();
        // Marks the second item done and edits nothing. The edit stage asks only for a done item,
        // so the check passes again after the save and the flow can start.
        done(TaskDetailTestAccess::state(model->subtasks()),
             {model->subtasks().state().localChildren.at(1).id()});
        // Empty until the flow is called, so the comparison below also fails if none ran. The
        // coroutine writes through a reference, so this variable has to outlive the press.
        std::optional<TaskPrimaryPress::Flow> ran;
        QVERIFY(TaskPrimaryPress::press(
            *model, [&ran](auto, TaskPrimaryPress::Flow flow) -> QCoro::Task<void> {
                ran = flow;
                co_return;
            }));
        QTRY_VERIFY(!model->stageActions().state().primaryInFlight);
        QCOMPARE(ran, std::optional(TaskPrimaryPress::Flow::Edit));
        // The appearance's reads of the children's records end before the service goes, so that
        // no read is left suspended.
        QTRY_VERIFY(s.f.store.requestCount("GET", QStringLiteral("/app/tasks/t-24")) > 0
                    && s.f.store.requestCount("GET", QStringLiteral("/app/tasks/t-25")) > 0);
        // The service answered the last of them as it arrived; the round trip lets that answer
        // reach the model.
        QVERIFY(s.f.store.service.roundTrip());
    }
};

// Supplies main() and runs the private slots, initTestCase first. The generated moc code is
// included below the class because a class with Q_OBJECT defined in a .cpp file has no header that
// moc could work from.
QTEST_MAIN(TaskStageActionsTest)
#include "tst_TaskStageActions.moc"
