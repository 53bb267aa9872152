/*
 * Runs a film study page model against a store fixture whose clock, scheduler, service answers and
 * active window the tests control. Each test starts with a fresh fixture, a signed-in account and
 * a new page, then follows what the user or a poll does through the loader, the workspace, the
 * deletion flow and the forms. Results are read on both sides: rows, hints and selection on the
 * page, request counts and JSON bodies at the service. Polls come due when a test advances the
 * scheduler, while answers arrive through the event loop, so tests advance first and then wait.
 * Faults are queued before the request they are meant to hit.
 */
#include "FilmStudyDeletionFlow.h"
#include "FilmStudyEditor.h"
#include "FilmStudyFilters.h"
#include "FilmStudyForm.h"
#include "FilmStudyFormModel.h"
#include "FilmStudyLoadFlow.h"
#include "FilmStudyPageModel.h"
#include "FilmStudySamples.h"
#include "FilmStudyTextInput.h"
#include "FilmStudyWorkspace.h"
#include "KelvraFeedback.h"
#include "LocalFault.h"
#include "PageContext.h"
#include "StoreFixture.h"
#include "WithinViewport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Root of the paths that are faulted or inspected: a single record adds '/' and its id, and
// undoing a deletion adds "/restore" after that.
const QString listPath = QStringLiteral("/app/film-studies");

// Distinct creators in order of first appearance: records by A, B, A give [A, B]. Comparing the
// result with a one-element list therefore proves two things, that there are rows and that they
// all share that creator, since no rows would give an empty list.
QStringList creatorsOf(const QList<FilmStudyRecord> &records)
{
    QStringList ids;
    for (const FilmStudyRecord &record : records)
        ids << record.creatorId;
    ids.removeDuplicates();
    return ids;
}

} // namespace

class tst_FilmStudyPageModel : public StoreFixtureTest
{
    Q_OBJECT

    std::unique_ptr<FilmStudyPageModel> m_page;
    // Values the page reported, oldest first, so a test can check the latest one. Emptied before
    // the page is built, which keeps reports made during construction.
    QList<bool> m_sidebarBusy;

    // The context points into the fixture, so a fixture has to exist first and outlive the page.
    // The assignment builds the new page before it destroys an old one; a test that must not have
    // two pages at once resets m_page beforehand.
    void makePage()
    {
        PageContext context;
        context.store = &store();
        context.clock = &m_fixture->clock;
        context.scheduler = &m_fixture->scheduler;
        context.setSidebarBusy = [this](bool busy) { m_sidebarBusy << busy; };
        m_page = std::make_unique<FilmStudyPageModel>(context);
    }

    // Counts list reads since the fixture was made. Creating a film study posts to the same path,
    // which is why the method is part of the match.
    qsizetype loads() const { return m_fixture->requestCount("GET", listPath); }

    // Shows the page in an active window and waits for the first rows.
    bool showLoaded()
    {
        // Set before the page appears, so that the first load starts at once. With no window in
        // front it would wait for a later poll, and nothing here advances the scheduler.
        m_fixture->activeWindow = true;
        m_page->pageAppeared();
        // Rows can be there before the loader has finished, so the second wait lets a test start
        // its own poll from rest. A timeout returns false instead of failing, hence the QVERIFY
        // around the calls.
        return QTest::qWaitFor([&] { return !m_page->rows().isEmpty(); }, 10000)
            && QTest::qWaitFor([&] { return !m_page->loader().isRunning(); }, 10000);
    }

    // Load, deletion and save must all be at rest in the same check. It returns true at once if
    // nothing has started yet, so callers first make sure that the request they mean has gone out.
    bool idle()
    {
        return QTest::qWaitFor(
            [&] {
                return !m_page->loader().isRunning() && !m_page->deletion().isMutating()
                    && !m_page->workspace().isBusy();
            },
            10000);
    }

private slots:
    // Runs once, ahead of the first init(), so the settings are in place before a fixture is
    // created.
    void initTestCase() { useTestSettings(); }
    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        // Signing in comes before makePage(), so the page starts under an account. If it fails, Qt
        // Test skips the test function.
        QVERIFY(m_fixture->signIn());
        m_sidebarBusy.clear();
        makePage();
    }
    void cleanup()
    {
        // The page goes first because it still holds pointers to the fixture's store, clock and
        // scheduler.
        m_page.reset();
        m_fixture.reset();
    }

    void pollLoadsOnlyWhileAWindowIsInFront()
    {
        m_fixture->activeWindow = false;
        m_page->pageAppeared();
        // A full interval passes with the page shown but no window in front: the turn comes and
        // sends nothing.
        m_fixture->scheduler.advance(FilmStudyLoadFlow::pollInterval);
        QCOMPARE(loads(), 0);
        m_fixture->activeWindow = true;
        // The window is looked at again on the next turn, so one more interval gives the first
        // request.
        m_fixture->scheduler.advance(FilmStudyLoadFlow::pollInterval);
        QCOMPARE(loads(), 1);
        QVERIFY(m_page->loader().isLoading());
        QTRY_VERIFY(!m_page->rows().isEmpty());
        QVERIFY(!m_page->loader().isLoading());
        // The first rows to arrive also select the first visible one, without a call from the
        // test.
        QCOMPARE(m_page->workspace().selectedID(), m_page->visibleRows().first().id);
        // Later polls are silent: the loading flag stays down.
        QTRY_COMPARE(m_fixture->scheduler.pendingCount() > 0, true);
        m_fixture->scheduler.advance(FilmStudyLoadFlow::pollInterval);
        QCOMPARE(loads(), 2);
        QVERIFY(!m_page->loader().isLoading());
        QVERIFY(idle());
        // A hidden page polls no more.
        m_page->pageDisappeared();
        // Time for four more turns, yet the count stays at 2.
        m_fixture->scheduler.advance(4 * FilmStudyLoadFlow::pollInterval);
        QCOMPARE(loads(), 2);
    }

    void silentPollWithTheSameRowsChangesNothing()
    {
        QVERIFY(showLoaded());
        // The editor and form are kept as pointers: comparing them later shows that the same
        // objects survived, not merely equal ones.
        const FilmStudyEditor::Pointer editor = m_page->workspace().current();
        FilmStudyFormModel *form = m_page->detailForm();
        const quint64 revision = m_page->visibleRevision();
        // Both spies are created after the first load, so its signals are not counted.
        QSignalSpy changes(m_page.get(), &FilmStudyPageModel::changed);
        QSignalSpy workspace(&m_page->workspace(), &FilmStudyWorkspace::changed);
        m_fixture->scheduler.advance(FilmStudyLoadFlow::pollInterval);
        // Proves that the poll really ran. Without it, zero signals below could just mean that
        // nothing was asked.
        QCOMPARE(loads(), 2);
        QVERIFY(idle());
        QCOMPARE(changes.count(), 0);
        QCOMPARE(workspace.count(), 0);
        QCOMPARE(m_page->workspace().current(), editor);
        QCOMPARE(m_page->detailForm(), form);
        QCOMPARE(m_page->visibleRevision(), revision);
    }

    void sectionsFollowTheShanghaiDay()
    {
        QVERIFY(showLoaded());
        QCOMPARE(m_page->sections().first().title, QStringLiteral("昨天"));
        const quint64 revision = m_page->visibleRevision();
        // One day in milliseconds, 86,400,000. The clock and the scheduler advance separately:
        // this changes today's date, and the poll on the next line makes the page group its rows
        // again.
        m_fixture->clock.advance(24 * 3600 * 1000);
        m_fixture->scheduler.advance(FilmStudyLoadFlow::pollInterval);
        QTRY_COMPARE(loads(), 2);
        QVERIFY(idle());
        // The rows are the same, but their headings moved from yesterday to the day before, and
        // that alone must raise the revision.
        QVERIFY(m_page->visibleRevision() != revision);
        QCOMPARE(m_page->sections().first().title, QStringLiteral("前天"));
    }

    void loadFailures_data()
    {
        QTest::addColumn<bool>("rowsShown");
        QTest::addColumn<bool>("hinted");
        // The two rows differ in what the user can lose: with nothing on screen the failure is
        // told, while over rows already shown it stays quiet.
        QTest::newRow("first load") << false << true;
        QTest::newRow("silent poll over rows") << true << false;
    }
    void loadFailures()
    {
        QFETCH(bool, rowsShown);
        QFETCH(bool, hinted);
        if (rowsShown)
            QVERIFY(showLoaded());
        // Added after showLoaded(), otherwise the fault would be spent on the load that has to
        // bring the rows.
        service().addFault(
            {.path = listPath, .status = 500, .message = QStringLiteral("服务繁忙")});
        if (rowsShown) {
            m_fixture->scheduler.advance(FilmStudyLoadFlow::pollInterval);
        } else {
            m_fixture->activeWindow = true;
            m_page->pageAppeared();
        }
        QTRY_COMPARE(service().requests().isEmpty(), false);
        // Waits for the request itself, since idle() would pass before it starts. With rows shown,
        // the first load already counted as 1, so the failing one is the second.
        QVERIFY(QTest::qWaitFor([&] { return loads() >= (rowsShown ? 2 : 1); }, 5000));
        QVERIFY(idle());
        QCOMPARE(!m_page->visibleHint().isEmpty(), hinted);
        if (hinted) {
            QCOMPARE(m_page->visibleHint(), QStringLiteral("服务繁忙"));
            QVERIFY(m_page->retryEnabled());
            // The fault covered one answer, so the retry reads real rows and the hint goes away.
            m_page->loader().retry();
            QTRY_VERIFY(!m_page->rows().isEmpty());
            QVERIFY(m_page->visibleHint().isEmpty());
        }
    }

    void loadEndingAfterAnAccountSwitchIsDropped()
    {
        // A held request is received and counted, but its answer waits for releaseHeld(). That
        // leaves room to switch accounts in between.
        service().addFault({.path = listPath, .kind = LocalFault::Kind::Hold});
        m_fixture->activeWindow = true;
        m_page->pageAppeared();
        QTRY_COMPARE(loads(), 1);
        QVERIFY(m_fixture->switchAccount());
        QVERIFY(service().releaseHeld());
        // Zhou's own load runs under the new scope; Lin's answer never lands.
        QTRY_VERIFY(!m_page->rows().isEmpty());
        QVERIFY(idle());
        QCOMPARE(creatorsOf(m_page->rows()), QStringList {SampleOrganisation::managerId});
        QVERIFY(m_page->visibleHint().isEmpty());
    }

    void memberSeesOnlyTheirOwn()
    {
        // The old page goes before the sign-in, so it cannot react to the change of account, and
        // the new one knows just the member.
        m_page.reset();
        QVERIFY(m_fixture->signIn(zhouToken));
        makePage();
        QVERIFY(showLoaded());
        QCOMPARE(creatorsOf(m_page->rows()), QStringList {SampleOrganisation::managerId});
        // Checked on both lists: rows() is what was loaded, visibleRows() what remains of it after
        // the filters.
        QCOMPARE(creatorsOf(m_page->visibleRows()), QStringList {SampleOrganisation::managerId});
        QVERIFY(!m_page->isSuperAdmin());
        QVERIFY(m_page->canCreate());
    }

    void saveWhileALoadRuns()
    {
        QVERIFY(showLoaded());
        FilmStudyFormModel *form = m_page->detailForm();
        QVERIFY(form);
        const QString id = form->editor().record()->id;
        // Queued after the first load, so it holds the poll's read and not the one that filled the
        // page.
        service().addFault({.path = listPath, .kind = LocalFault::Kind::Hold});
        m_fixture->scheduler.advance(FilmStudyLoadFlow::pollInterval);
        QTRY_COMPARE(loads(), 2);
        QVERIFY(m_page->loader().isRunning());
        form->setCoreTheme(QStringLiteral("  改过的主题 "));
        form->save();
        // Checked with no wait in between: save() has to raise the busy state before it returns,
        // or a second action could slip in.
        QVERIFY(m_page->workspace().isBusy());
        QCOMPARE(m_sidebarBusy.last(), true);
        QVERIFY(!m_page->toolbarEnabled());
        QVERIFY(!m_page->listEnabled());
        // The list and the toolbar are locked during a save, but the pane that holds the form
        // stays enabled.
        QVERIFY(m_page->detailEnabled());
        QTRY_VERIFY(!m_page->workspace().isBusy());
        QCOMPARE(m_sidebarBusy.last(), false);
        const qsizetype index = *FilmStudyRules::indexOfId(id, m_page->rows());
        QCOMPARE(m_page->rows().at(index).coreTheme, QStringLiteral("改过的主题"));
        // The request carried version 1, the one the edit was based on, and the row now holds the
        // version after it.
        QCOMPARE(m_page->rows().at(index).version, 2);
        // The load's answer is still held, yet the loader is already at rest: the save ended it.
        QVERIFY(!m_page->loader().isRunning());
        const QJsonObject body = lastBody(*m_fixture, listPath + u'/' + id);
        // The spaces are sent as typed, while the row above has none, so the trimming happens
        // after the request is built.
        QCOMPARE(body.value("coreTheme").toString(), QStringLiteral("  改过的主题 "));
        QCOMPARE(body.value("version").toInteger(), 1);
        // The held load answers with what it read before: dropped.
        service().state().filmStudies().clear();
        // No turn may be queued yet. Only then does the appearance of one further down prove that
        // the released answer has been handled.
        QVERIFY(!m_fixture->scheduler.pendingDelays().contains(FilmStudyLoadFlow::pollInterval));
        QVERIFY(service().releaseHeld());
        // The poll whose load it was has handled the answer once it waits for its next turn.
        QTRY_VERIFY(m_fixture->scheduler.pendingDelays().contains(FilmStudyLoadFlow::pollInterval));
        // Had the old answer been taken, the row would be back at version 1 or gone.
        QCOMPARE(m_page->rows().at(index).version, 2);
        QCOMPARE(m_page->workspace().selectedID(), id);
        QVERIFY(!m_page->workspace().current()->hasUnsavedChanges());
    }

    void failedSavesReuseTheRequestId()
    {
        QVERIFY(showLoaded());
        FilmStudyFormModel *form = m_page->detailForm();
        const QString path = listPath + u'/' + form->editor().record()->id;
        form->setExplanation(QStringLiteral("新的阐述"));
        // The path names one record, so list reads are untouched, and two faults cover the two
        // attempts of the loop.
        service().addFault(
            {.path = path, .status = 500, .message = QStringLiteral("稍后再试"), .times = 2});
        for (int attempt = 0; attempt < 2; ++attempt) {
            form->save();
            QTRY_VERIFY(!form->editor().isWorking());
            QCOMPARE(form->hint(), QStringLiteral("稍后再试"));
            QCOMPARE(form->editor().explanation(), QStringLiteral("新的阐述"));
        }
        const QList<RecordedRequest> sent = m_fixture->requestsTo(path);
        QCOMPARE(sent.size(), 2);
        // A repeated save carries the id of the first try, which keeps it recognisable as the same
        // save. A new id for each click would make the two look unrelated.
        QCOMPARE(bodyOf(sent.at(0)).value("requestId"), bodyOf(sent.at(1)).value("requestId"));
    }

    void unconfirmedSaveKeepsTheTexts()
    {
        QVERIFY(showLoaded());
        FilmStudyFormModel *form = m_page->detailForm();
        const QString path = listPath + u'/' + form->editor().record()->id;
        // Same id, but a theme that was never typed and version 9: an answer that reads well and
        // still does not confirm what was sent.
        FilmStudyRecord other = *form->editor().record();
        other.coreTheme = QStringLiteral("别的主题");
        other.version = 9;
        const QJsonObject answer = filmStudyAnswer(other);
        service().addFault(
            {.path = path, .kind = LocalFault::Kind::Body, .body = QJsonDocument(answer).toJson()});
        form->setCoreTheme(QStringLiteral("我的主题"));
        form->save();
        QTRY_VERIFY(!form->editor().isWorking());
        QCOMPARE(form->hint(), QStringLiteral("保存未确认，请重试"));
        QCOMPARE(form->editor().coreTheme(), QStringLiteral("我的主题"));
        // Passes if the row is missing or has another version. What matters is that the odd answer
        // did not reach the rows.
        QVERIFY(!FilmStudyRules::indexOfId(other.id, m_page->rows()).has_value()
                || m_page->rows().at(*FilmStudyRules::indexOfId(other.id, m_page->rows())).version
                    != 9);
    }

    // An answer that does not read as a film study is told as the reading error it is, not as a
    // failed request to try again: the save may well have been taken.
    void answerThatDoesNotReadShowsItsReadingError_data()
    {
        QTest::addColumn<bool>("wrongType");
        QTest::addColumn<QString>("hint");
        QTest::newRow("empty object") << false << QStringLiteral("未能读取数据，因为数据缺失。");
        QTest::newRow("version as text")
            << true << QStringLiteral("未能读取数据，因为它的格式不正确。");
    }
    void answerThatDoesNotReadShowsItsReadingError()
    {
        QFETCH(bool, wrongType);
        QFETCH(QString, hint);
        QVERIFY(showLoaded());
        FilmStudyFormModel *form = m_page->detailForm();
        const FilmStudyRecord record = *form->editor().record();
        const QString path = listPath + u'/' + record.id;
        QJsonObject answer;
        // All but one field would confirm the save. The version is a string, "2" for a record at
        // version 1, so its type is the one thing that can fail.
        if (wrongType) {
            FilmStudyRecord saved = record;
            saved.coreTheme = QStringLiteral("我的主题");
            answer = filmStudyAnswer(saved);
            answer.insert("version", QString::number(record.version + 1));
        }
        service().addFault(
            {.path = path, .kind = LocalFault::Kind::Body, .body = QJsonDocument(answer).toJson()});
        form->setCoreTheme(QStringLiteral("我的主题"));
        form->save();
        QTRY_VERIFY(!form->editor().isWorking());
        QCOMPARE(form->hint(), hint);
        QCOMPARE(form->editor().coreTheme(), QStringLiteral("我的主题"));
    }

    void savingCommitsAnOpenComposition()
    {
        QVERIFY(showLoaded());
        FilmStudyForm form(m_page->detailForm());
        form.resize(600, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *explanation = form.findChild<FilmStudyTextInput *>("filmStudyExplanation");
        QVERIFY(explanation);
        explanation->setFocus();
        // The composed text goes in at the cursor, so placing it at the end is what makes "before
        // + text" the expected body.
        explanation->moveCursor(QTextCursor::End);
        // Sets preedit text without a commit string: it is seen in the field but is not yet part
        // of the document, as the check on "before" confirms.
        QInputMethodEvent composing(QStringLiteral("镜头语言"), {});
        QApplication::sendEvent(explanation, &composing);
        QVERIFY(explanation->isComposing());
        const QString before = m_page->detailForm()->editor().explanation();
        QVERIFY(!before.endsWith(QStringLiteral("镜头语言")));
        const QString path = listPath + u'/' + m_page->detailForm()->editor().record()->id;
        // Called on the widget, not on the model, because only the widget knows about the open
        // composition and can commit it before the text is sent.
        form.save();
        QTRY_COMPARE(m_fixture->requestsTo(path).size(), 1);
        QCOMPARE(lastBody(*m_fixture, path).value("explanation").toString(),
                 before + QStringLiteral("镜头语言"));
    }

    // The hint follows the three sections: in a short panel or pane a refused save scrolls it
    // into view, whether the service refuses empty fields or fails the save of an edit.
    void aRefusedSaveBringsTheHintIntoView_data()
    {
        QTest::addColumn<bool>("creating");
        QTest::addColumn<QString>("hint");
        // Here the hint is the service's own refusal of empty fields; in the other case the test
        // supplies it as the fault's message.
        QTest::newRow("new film study, empty fields") << true << "请填写视频链接";
        QTest::newRow("edited film study, failed save") << false << "稍后再试";
    }
    void aRefusedSaveBringsTheHintIntoView()
    {
        QFETCH(bool, creating);
        QFETCH(QString, hint);
        QVERIFY(showLoaded());
        FilmStudyFormModel *model = nullptr;
        if (creating) {
            m_page->startCreating();
            model = m_page->creationForm();
        } else {
            model = m_page->detailForm();
            service().addFault({.path = listPath + u'/' + model->editor().record()->id,
                                .status = 500,
                                .message = hint});
            model->setExplanation(QStringLiteral("新的阐述"));
        }
        QVERIFY(model);
        FilmStudyForm form(model);
        // Far lower than the 700 used for the composition test, so the three sections do not fit
        // and the hint starts out of view.
        form.resize(600, 320);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *confirm = form.findChild<QAbstractButton *>(QStringLiteral("filmStudyConfirm"));
        QVERIFY(confirm && confirm->isVisible());
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(form.hintLine()->message(), hint);
        // A value above 0 shows that the form scrolled; the next check shows that it scrolled far
        // enough.
        QVERIFY(form.scrollArea()->verticalScrollBar()->value() > 0);
        QVERIFY(isWithinViewport(form.scrollArea(), form.hintLine()));
    }

    void creationPanelSavesANewFilmStudy()
    {
        QVERIFY(showLoaded());
        // Matches no row, so the film study saved below would be hidden too, and the page has to
        // deal with that.
        m_page->filters().setQuery(QStringLiteral("不会匹配任何拉片"));
        QVERIFY(m_page->visibleRows().isEmpty());
        QSignalSpy started(m_page.get(), &FilmStudyPageModel::creationStarted);
        m_page->startCreating();
        QCOMPARE(started.count(), 1);
        FilmStudyFormModel *form = m_page->creationForm();
        QVERIFY(form && !form->isEmbedded());
        // Empty fields may be sent: the service decides.
        QVERIFY(form->canConfirm());
        form->setVideoUrl(QStringLiteral("https://v.douyin.com/new/"));
        form->setCoreTheme(QStringLiteral("新主题"));
        form->save();
        QVERIFY(m_page->creationForm());
        // Closing is ignored while the save runs. The panel then goes away by itself once the
        // answer is in.
        m_page->closeCreation();
        QVERIFY(m_page->creationForm());
        QTRY_VERIFY(!m_page->creationForm());
        QJsonObject body;
        // List reads and the creation share this path, so the POST is picked out by its method.
        for (const RecordedRequest &request : m_fixture->requestsTo(listPath)) {
            if (request.method == "POST")
                body = bodyOf(request);
        }
        QCOMPARE(body.value("coreTheme").toString(), QStringLiteral("新主题"));
        // A new film study has no earlier version to be based on, unlike an edit.
        QVERIFY(!body.contains("version"));
        QCOMPARE(body.value("requestId").toString().size(), 36);
        // The filters hid the new record: they are cleared and it is selected.
        QVERIFY(m_page->filters().query().isEmpty());
        const std::optional<QString> selected = m_page->workspace().selectedID();
        QVERIFY(selected);
        QCOMPARE(m_page->rows().first().id, *selected);
        QCOMPARE(m_page->rows().first().coreTheme, QStringLiteral("新主题"));
    }

    void deleteAndUndo()
    {
        QVERIFY(showLoaded());
        // Copies, not references: the deletions and the restore change the lists these come from.
        const FilmStudyRecord first = m_page->visibleRows().at(0);
        const FilmStudyRecord second = m_page->visibleRows().at(1);
        m_page->select(first);
        m_page->workspace().current()->setCoreTheme(QStringLiteral("未保存"));
        QVERIFY(m_page->offersRevert(first));
        QVERIFY(!m_page->offersRevert(second));
        QVERIFY(m_page->canDelete(second));

        QVERIFY(awaitOutcome(m_page->deletion().deleteRecord(first)).succeeded);
        QVERIFY(!FilmStudyRules::indexOfId(first.id, m_page->rows()));
        // The selection passes to the next visible row, and the draft of the deleted one is
        // dropped with it.
        QCOMPARE(m_page->workspace().selectedID(), second.id);
        QVERIFY(!m_page->workspace().drafts().contains(first.id));
        QCOMPARE(bodyOf(m_fixture->requestsTo(listPath + u'/' + first.id).last())
                     .value("version")
                     .toInteger(),
                 first.version);
        // Copied because a successful undo empties lastDeletion(), and its version is needed for
        // the check on the restore request.
        const FilmStudyDeletion deletion = *m_page->deletion().lastDeletion();
        QCOMPARE(deletion.id, first.id);

        QVERIFY(awaitOutcome(m_page->deletion().undoDeletion()).succeeded);
        const QString restorePath = listPath + u'/' + first.id + QStringLiteral("/restore");
        // The restore sends the version recorded with the deletion, whereas the deletion itself
        // sent the one the row had.
        QCOMPARE(lastBody(*m_fixture, restorePath).value("version").toInteger(), deletion.version);
        QVERIFY(!m_page->deletion().lastDeletion());
        const qsizetype back = *FilmStudyRules::indexOfId(first.id, m_page->rows());
        QCOMPARE(back, 0);
        // Unsaved edits do not come back, and the restore selects nothing.
        QCOMPARE(m_page->rows().at(back).coreTheme, first.coreTheme);
        QCOMPARE(m_page->workspace().selectedID(), second.id);
    }

    void onlyTheLastDeletionCanBeUndone()
    {
        QVERIFY(showLoaded());
        const FilmStudyRecord first = m_page->visibleRows().at(0);
        const FilmStudyRecord second = m_page->visibleRows().at(1);
        QVERIFY(awaitOutcome(m_page->deletion().deleteRecord(first)).succeeded);
        QVERIFY(awaitOutcome(m_page->deletion().deleteRecord(second)).succeeded);
        // A single deletion is remembered: the second replaces the first, which then stays deleted
        // after the undo.
        QCOMPARE(m_page->deletion().lastDeletion()->id, second.id);
        QVERIFY(awaitOutcome(m_page->deletion().undoDeletion()).succeeded);
        QVERIFY(FilmStudyRules::indexOfId(second.id, m_page->rows()));
        QVERIFY(!FilmStudyRules::indexOfId(first.id, m_page->rows()));
    }

    void failedUndoKeepsTheBar()
    {
        QVERIFY(showLoaded());
        const FilmStudyRecord first = m_page->visibleRows().at(0);
        QVERIFY(awaitOutcome(m_page->deletion().deleteRecord(first)).succeeded);
        const QString restorePath = listPath + u'/' + first.id + QStringLiteral("/restore");
        service().addFault(
            {.path = restorePath, .status = 500, .message = QStringLiteral("恢复失败")});
        // The outcome counts as succeeded although the service refused: the failure is reported
        // through the hint, and the deletion is kept for another try.
        QVERIFY(awaitOutcome(m_page->deletion().undoDeletion()).succeeded);
        QCOMPARE(m_page->visibleHint(), QStringLiteral("恢复失败"));
        QVERIFY(m_page->deletion().lastDeletion());
        QVERIFY(awaitOutcome(m_page->deletion().undoDeletion()).succeeded);
        const QList<RecordedRequest> sent = m_fixture->requestsTo(restorePath);
        QCOMPARE(sent.size(), 2);
        // Whole bodies are compared, so the second try repeats the first in each field.
        QCOMPARE(bodyOf(sent.at(0)), bodyOf(sent.at(1)));
        QVERIFY(!m_page->deletion().lastDeletion());
        QVERIFY(m_page->visibleHint().isEmpty());
    }

    void deletionAnsweredAfterAnAccountSwitchChangesNothing()
    {
        QVERIFY(showLoaded());
        const FilmStudyRecord first = m_page->visibleRows().at(0);
        service().addFault({.path = listPath + u'/' + first.id, .kind = LocalFault::Kind::Hold});
        // Started without waiting for its end, since its answer is held and the account has to
        // change meanwhile.
        Running<void> deleting = startRunning(m_page->deletion().deleteRecord(first));
        QTRY_COMPARE(m_fixture->requestsTo(listPath + u'/' + first.id).size(), 1);
        QVERIFY(m_fixture->switchAccount());
        QVERIFY(service().releaseHeld());
        // The flow must still finish and lower its mutating flag, even though its result is
        // dropped.
        QVERIFY(waitUntilFinished(deleting));
        QVERIFY(!m_page->deletion().lastDeletion());
        QVERIFY(!m_page->deletion().isMutating());
        QVERIFY(m_page->visibleHint().isEmpty());
    }

    void accountChangeEmptiesTheDraftsWhileHidden()
    {
        QVERIFY(showLoaded());
        m_page->workspace().current()->setCoreTheme(QStringLiteral("林的草稿"));
        const QString scope = m_page->workspace().scope();
        // Hidden before the switch, to show that the workspace follows the account without a
        // visible page or a poll.
        m_page->pageDisappeared();
        QVERIFY(m_fixture->switchAccount());
        QTRY_VERIFY(m_page->workspace().drafts().isEmpty());
        // Rows read for the other account are not shown to this one.
        QVERIFY(m_page->rows().isEmpty());
        QVERIFY(!m_page->workspace().current());
        QVERIFY(m_page->workspace().scope() != scope);
        QCOMPARE(m_page->workspace().scope(), m_page->scopeKey());
    }

    void shownAfreshKeepsTheDraftsButNotTheFilters()
    {
        QVERIFY(showLoaded());
        const QString id = *m_page->workspace().selectedID();
        m_page->workspace().current()->setCoreTheme(QStringLiteral("离开前的草稿"));
        m_page->filters().setQuery(QStringLiteral("主题"));
        m_page->pageDisappeared();
        // Empties the rows as well as the filters, so the showLoaded() below really waits for a
        // new load. The drafts live in the workspace and are left alone.
        m_page->resetToDefaults();
        QVERIFY(m_page->rows().isEmpty());
        QVERIFY(m_page->filters().query().isEmpty());
        QVERIFY(showLoaded());
        // The selection survives too: the reload does not fall back to the first row in place of
        // the earlier choice.
        QCOMPARE(m_page->workspace().selectedID(), id);
        QCOMPARE(m_page->workspace().current()->coreTheme(), QStringLiteral("离开前的草稿"));
    }
};

// Supplies main() with the application object that the form tests need for their widgets. The moc
// include after it is required because a Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_FilmStudyPageModel)
#include "tst_FilmStudyPageModel.moc"
