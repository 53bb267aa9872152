/*
 * Drives the projects page, its sheets and the project detail through real widgets against a
 * service running inside the test, then checks both what the widgets show and which requests the
 * service recorded. A typical step notes the number of requests, clicks, waits for the visible
 * effect and looks at the requests that came after that number. The long tests are sequences: a
 * project deleted, resumed or created in one step is relied on in later ones. Reduced motion is
 * shared by the whole process; it is on from the start, and the stretches that check a fade switch
 * it off and then on again.
 */
#include "AccountProjectCard.h"
#include "Clock.h"
#include "CreateProjectModel.h"
#include "CreateProjectSheet.h"
#include "FormTextFieldRow.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraFeedback.h"
#include "KelvraMenuRow.h"
#include "LazyTileGrid.h"
#include "LocalFault.h"
#include "MacFilterTab.h"
#include "MacFormActionButton.h"
#include "MacOverlayHost.h"
#include "MacProjectArchive.h"
#include "MacProjectOptionNamePanel.h"
#include "MacSidebar.h"
#include "MacSidebarTabButton.h"
#include "MainWindowModel.h"
#include "Motion.h"
#include "OverlayChromeHeader.h"
#include "PageContext.h"
#include "PendingItemConfirmation.h"
#include "PressScaleButton.h"
#include "ProjectDetailCompactTitle.h"
#include "ProjectDetailModel.h"
#include "ProjectDetailPage.h"
#include "ProjectOptionsEditor.h"
#include "ProjectSheets.h"
#include "ProjectsPage.h"
#include "ProjectsPageModel.h"
#include "PublishedVideoRow.h"
#include "SectionHeading.h"
#include "SettledWindow.h"
#include "SheetCircleButton.h"
#include "SheetStack.h"
#include "ShellTestSupport.h"
#include "SignedInMainWindow.h"
#include "TodayView.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// Without the environment variable this returns before waiting, so a test must not count on it to
// let the window settle; each step needs its own wait.
void saveSettledScreenshot(QWidget *widget, const QString &name)
{
    if (qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR"))
        return;
    waitUntilSettled(widget);
    saveScreenshot(widget, name);
}

// Gives each request as method and path, such as "GET /app/me". The start is a request count taken
// earlier, which is also the index of the first request after it: with 12 noted, the list begins
// at element 12. It is empty when nothing has come since.
QStringList exchangesSince(const LocalService &service, qsizetype from)
{
    QStringList lines;
    const QList<RecordedRequest> requests = service.requests();
    for (qsizetype i = from; i < requests.size(); ++i)
        lines << QString::fromLatin1(requests.at(i).method) + QLatin1Char(' ')
                + requests.at(i).path;
    return lines;
}

// Counts GET requests with exactly this path, so that a test can tell one more read from none or
// two.
qsizetype readsOf(const QList<RecordedRequest> &requests, const QString &path)
{
    return std::count_if(requests.cbegin(), requests.cend(), [&](const RecordedRequest &request) {
        return request.method == "GET" && request.path == path;
    });
}

// Searches from the newest request back, so a repeated call to one path gives the latest body. It
// returns null when nothing matches, which lets the waits use it as their condition.
const RecordedRequest *lastRequest(const QList<RecordedRequest> &requests, const QByteArray &method,
                                   const QString &path)
{
    for (qsizetype i = requests.size() - 1; i >= 0; --i) {
        if (requests.at(i).method == method && requests.at(i).path == path)
            return &requests.at(i);
    }
    return nullptr;
}

// Triggers the entry of a card's context menu whose object name is given.
bool triggerMenuEntry(QMenu *menu, const QString &name)
{
    // A menu that could not be made becomes a failed check in the caller instead of a crash.
    if (!menu)
        return false;
    // Takes the menu over: it is deleted on return whether or not the entry was found, so callers
    // must not keep the pointer.
    std::unique_ptr<QMenu> owned(menu);
    for (QAction *action : menu->actions()) {
        // The object name is compared, not the wording, so the label can change without touching
        // the tests. The action is triggered directly and the menu never pops up.
        if (action->objectName() == name) {
            action->trigger();
            return true;
        }
    }
    return false;
}

// Waits up to three seconds for the dialog, then clicks the button with the given object name. It
// returns right after the click, so the caller has to wait for what the click sets off.
bool pressDialogButton(PendingItemConfirmation *confirmation, const QString &name)
{
    if (!QTest::qWaitFor([&] { return confirmation->dialog() != nullptr; }, 3000))
        return false;
    for (QAbstractButton *button : confirmation->dialog()->buttons()) {
        if (button->objectName() == name) {
            button->click();
            return true;
        }
    }
    return false;
}

// Commits the text as an input method would, because Chinese text has no key presses to send. In a
// line edit the committed text replaces the selection and otherwise goes in at the cursor, so a
// caller that wants to overwrite a value selects it first.
void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

// Goes from the named form row to the line edit inside it; null when the sheet has no such row.
QLineEdit *fieldOf(QWidget *sheet, const QString &name)
{
    auto *row = sheet->findChild<FormTextFieldRow *>(name);
    return row ? row->field() : nullptr;
}

// Clicks the entry of the sheet's open popover whose title is the text.
bool pickInMenu(CreateProjectSheet *sheet, const QString &text)
{
    // The popover pointer can be null before the first menu opens, so both its existence and its
    // visibility are awaited.
    if (!QTest::qWaitFor([&] { return sheet->popover() && sheet->popover()->isVisible(); }, 3000))
        return false;
    for (KelvraMenuRow *row : sheet->popover()->findChildren<KelvraMenuRow *>()) {
        // The whole title must match. An entry that the open menu does not offer gives false,
        // which fails the caller's QVERIFY.
        if (row->title() == text) {
            QTest::mouseClick(row, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

} // namespace

class ProjectsEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    // Keeps animations from stretching the waits of the tests below.
    void initTestCase() { Motion::overrideReduceMotion(true); }

    // One sequence on one window, whose steps depend on each other: the project deleted here
    // leaves its chip empty, and the ended project kept off the board at the start is the one the
    // archive later resumes.
    void boardDetailGiftDeletionAndArchive()
    {
        useOwnSettings("tst_ProjectsEndToEnd");
        const QString member = SampleOrganisation::superAdminId;
        SignedInMainWindow window;
        QVERIFY(window.start(member));
        LocalService &service = window.service;
        MainWindowModel &model = *window.model;
        TodayView &view = *window.view;

        // 项目 in the sidebar.
        QVERIFY(window.openTab(AppTab::Projects));
        auto *page = qobject_cast<ProjectsPage *>(view.currentPage());
        QVERIFY(page);
        // The page exists before its projects do, so the order is checked once the board has
        // filled.
        QVERIFY(waitUntil([&] { return !page->boardIds().isEmpty(); }));
        // Overdue first, then short of time, then without a quota; ended projects stay off.
        QCOMPARE(page->boardIds().mid(0, 3), (QStringList {"p-shanye", "p-mimi", "p-xiaoman"}));
        QVERIFY(!page->boardIds().contains("p-jinyu"));
        saveSettledScreenshot(&view, QStringLiteral("e2e-projects-board"));

        // The chips narrow the board.
        const auto chip = [&](const QString &title) -> MacFilterTab * {
            // Finds a chip by its visible title; null when no tab carries it.
            for (MacFilterTab *tab : page->filterChips()->tabs()) {
                if (tab->text() == title)
                    return tab;
            }
            return nullptr;
        };
        QTest::mouseClick(chip(QStringLiteral("待开始")), Qt::LeftButton);
        // Exactly one sample project has yet to start. The deletion further down takes it away and
        // expects this same chip to show nothing.
        QCOMPARE(page->boardIds(), QStringList {"p-qingcheng"});
        QTest::mouseClick(chip(QStringLiteral("进行中")), Qt::LeftButton);
        QVERIFY(!page->boardIds().contains("p-qingcheng"));
        // Back to the full board, as the following steps look up cards by project.
        QTest::mouseClick(chip(QStringLiteral("全部")), Qt::LeftButton);

        // A card opens the project's detail with all four cards for a super admin.
        QTRY_VERIFY(page->board()->tileForKey("p-chayin"));
        // The tile was awaited just before, since the board was rebuilt by the chip and a click
        // needs an existing widget.
        QTest::mouseClick(page->board()->tileForKey("p-chayin"), Qt::LeftButton);
        MacOverlayHost *host = nullptr;
        // The host is looked up again on each poll and stored through the capture, so after the
        // wait the pointer is the visible host and not an earlier null.
        QVERIFY(waitUntil([&] {
            host = view.sheetHost(ProjectSheets::projectDetailKind);
            return host && host->isVisible();
        }));
        auto *detail = qobject_cast<ProjectDetailPage *>(host->content());
        QVERIFY(detail);
        // Inside the main window's sheet the detail uses the panel layout; shown as a window of
        // its own it uses the standalone one, which the last test checks.
        QCOMPARE(detail->layoutKind(), ProjectDetailPage::Layout::Panel);
        QTRY_COMPARE(detail->cards().size(), 4);
        QVERIFY(page->model()->isShowingDetail());
        saveSettledScreenshot(&view, QStringLiteral("e2e-project-detail-contract"));

        // The gift mark of one video, then the refresh that brings it back.
        PublishedVideoRow *row = nullptr;
        // The assignment sits inside the condition, so the search is repeated until the row
        // exists. Rows are named by video: the prefix publishedVideo- and then the video's ID.
        QTRY_VERIFY((row = detail->findChild<PublishedVideoRow *>(
                         QStringLiteral("publishedVideo-p-chayin-v10"))));
        // The toggle sends the opposite of the current mark, so the 是 expected below holds only if
        // the video starts without one.
        QVERIFY(!row->video().gift);
        const qsizetype before = service.requests().size();
        QTest::mouseClick(row->giftToggle(), Qt::LeftButton);
        QVERIFY(waitUntil(
            [&] { return lastRequest(service.requests(), "PATCH", "/app/videos/p-chayin-v10"); }));
        const RecordedRequest *gift
            = lastRequest(service.requests(), "PATCH", "/app/videos/p-chayin-v10");
        // The whole body is compared: nothing but the gift mark may go out.
        QCOMPARE(QJsonDocument::fromJson(gift->body).object(),
                 (QJsonObject {{"gift", QStringLiteral("是")}}));
        // One click must give one PATCH, not a repeated one.
        QCOMPARE(exchangesSince(service, before).filter("PATCH").size(), 1);
        // The same row pointer is polled until the refresh has come through, so the page has to
        // update the existing row rather than replace it. The refresh takes several requests,
        // hence the longer limit.
        QTRY_VERIFY_WITH_TIMEOUT(row->video().gift, 15000);
        detail->scrollArea()->ensureWidgetVisible(row, 0, 200);
        saveSettledScreenshot(&view, QStringLiteral("e2e-project-detail-videos"));

        // Closing the detail.
        QTest::mouseClick(detail->findChild<QWidget *>(QStringLiteral("projectDetailClose")),
                          Qt::LeftButton);
        // A closed sheet no longer has a host. The model's own flag may follow a little later and
        // is awaited separately.
        QVERIFY(waitUntil([&] { return !view.sheetHost(ProjectSheets::projectDetailKind); }));
        QTRY_VERIFY(!page->model()->isShowingDetail());

        // The self-operated project shows two cards.
        QTest::mouseClick(page->board()->tileForKey("p-studio"), Qt::LeftButton);
        // This opens a new sheet, so both the host and the detail are fetched again instead of
        // reusing the earlier pointers.
        QVERIFY(waitUntil([&] {
            host = view.sheetHost(ProjectSheets::projectDetailKind);
            return host && host->isVisible();
        }));
        detail = qobject_cast<ProjectDetailPage *>(host->content());
        QTRY_COMPARE(detail->cards().size(), 2);
        saveSettledScreenshot(&view, QStringLiteral("e2e-project-detail-self-operated"));
        // Closes the detail from the model's side this time: clearing the selected project must
        // take the sheet away just as the close button does.
        model.setSelectedProject(std::nullopt);
        QVERIFY(waitUntil([&] { return !view.sheetHost(ProjectSheets::projectDetailKind); }));

        // Deleting a project from its context menu, after the confirmation.
        auto *card = qobject_cast<AccountProjectCard *>(page->board()->tileForKey("p-qingcheng"));
        QVERIFY(card);
        qsizetype mark = service.requests().size();
        QVERIFY(triggerMenuEntry(card->makeContextMenu(), QStringLiteral("projectsPageDelete")));
        // The archive cannot restore a project: the confirmation promises no restore.
        QVERIFY(QTest::qWaitFor([&] { return page->confirmation()->dialog() != nullptr; }, 3000));
        saveSettledScreenshot(page->confirmation()->dialog(),
                              QStringLiteral("e2e-project-delete-confirmation"));
        // The wording is checked as well as the button, because it is what tells the user that the
        // deletion is final.
        QCOMPARE(page->confirmation()->dialog()->text(), QStringLiteral("删除这个项目？"));
        QCOMPARE(page->confirmation()->dialog()->informativeText(),
                 QStringLiteral("删除后不能恢复。"));
        QVERIFY(pressDialogButton(page->confirmation(), QStringLiteral("confirmationAction")));
        QVERIFY(waitUntil([&] { return !page->boardIds().contains("p-qingcheng"); }));
        // The card is gone only after the service has been asked, so both requests are already
        // recorded here: the deletion, sent to the project's trash path, and the start of the
        // refresh that follows it.
        QVERIFY(exchangesSince(service, mark).contains("DELETE /app/projects/p-qingcheng/trash"));
        QVERIFY(exchangesSince(service, mark).contains("GET /app/me"));
        QTest::mouseClick(chip(QStringLiteral("待开始")), Qt::LeftButton);
        // The project just deleted was the only one under this chip, so the board is empty without
        // an error.
        QVERIFY(page->boardIds().isEmpty());
        saveSettledScreenshot(&view, QStringLiteral("e2e-projects-chip-without-project"));
        QTest::mouseClick(chip(QStringLiteral("全部")), Qt::LeftButton);

        // A service without the trash: its words above the grid, the project kept.
        service.state().setTrashCapability(false);
        // The tile is looked up anew, as the board has been filtered and refilled since the last
        // card.
        card = qobject_cast<AccountProjectCard *>(page->board()->tileForKey("p-mimi"));
        QVERIFY(triggerMenuEntry(card->makeContextMenu(), QStringLiteral("projectsPageDelete")));
        QVERIFY(pressDialogButton(page->confirmation(), QStringLiteral("confirmationAction")));
        // The service refuses this deletion, so the sign to wait for is the hint and not a change
        // of the board.
        QVERIFY(waitUntil([&] { return page->hint()->isVisible(); }));
        QCOMPARE(page->hint()->message(),
                 QStringLiteral("服务器尚未启用删除恢复，请更新服务后再试"));
        // The card may leave the board only after a successful deletion, so a refusal has to keep
        // it.
        QVERIFY(page->boardIds().contains("p-mimi"));
        saveSettledScreenshot(&view, QStringLiteral("e2e-projects-failed-deletion"));
        service.state().setTrashCapability(true);

        // The archive: the ended project, resumed, leaves it after the refresh.
        QTest::mouseClick(page->archiveButton(), Qt::LeftButton);
        QVERIFY(
            waitUntil([&] { return page->archivePanel() && page->archivePanel()->isVisible(); }));
        auto *archive = qobject_cast<MacProjectArchive *>(page->archivePanel()->content());
        QVERIFY(archive);
        // Only the ended project is here. The one deleted above is not, so a deleted project does
        // not turn up in the archive.
        QCOMPARE(archive->projectIds(), QStringList {"p-jinyu"});
        saveSettledScreenshot(&view, QStringLiteral("e2e-projects-archive"));
        QTRY_VERIFY(archive->grid()->tileForKey("p-jinyu"));
        auto *ended = qobject_cast<AccountProjectCard *>(archive->grid()->tileForKey("p-jinyu"));
        mark = service.requests().size();
        // Archive cards get their menu from the archive, for the project given, and not from the
        // card as on the board.
        QVERIFY(triggerMenuEntry(archive->contextMenuFor(ended->project()),
                                 QStringLiteral("projectArchiveResume")));
        // The project leaves the archive after the PATCH has been answered and the refresh has
        // run, hence the longer limit.
        QVERIFY(waitUntil([&] { return archive->projectIds().isEmpty(); }, 15000));
        const RecordedRequest *resume
            = lastRequest(service.requests(), "PATCH", "/app/projects/p-jinyu");
        QVERIFY(resume);
        // Resuming is a change of status alone as far as this check goes: 合作中 puts the project
        // back among the running ones.
        QCOMPARE(QJsonDocument::fromJson(resume->body).object().value("status").toString(),
                 QStringLiteral("合作中"));
        // The archive and the board show the same projects split by status, so what leaves one
        // must appear in the other.
        QVERIFY(page->boardIds().contains("p-jinyu"));
        QTest::mouseClick(archive->findChild<QWidget *>(QStringLiteral("projectArchiveClose")),
                          Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !page->archivePanel(); }));
    }

    // One sequence again: the project created first is the one whose name is edited later, found
    // by the ID that the service gave it.
    void projectSheetCreatesEditsAndManagesOptions()
    {
        useOwnSettings("tst_ProjectsEndToEnd");
        const QString member = SampleOrganisation::superAdminId;
        SignedInMainWindow window;
        QVERIFY(window.start(member));
        LocalService &service = window.service;
        const std::unique_ptr<SessionStore> &store = window.store;
        MainWindowModel &model = *window.model;
        TodayView &view = *window.view;
        QVERIFY(window.openTab(AppTab::Projects));
        auto *page = qobject_cast<ProjectsPage *>(view.currentPage());
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return !page->boardIds().isEmpty(); }));

        // 新建项目: the validation line, then a new agency project.
        QTest::mouseClick(page->createButton(), Qt::LeftButton);
        MacOverlayHost *host = nullptr;
        QVERIFY(waitUntil([&] {
            host = view.sheetHost(ProjectSheets::createProjectKind);
            return host && host->isVisible();
        }));
        auto *sheet = qobject_cast<CreateProjectSheet *>(host->content());
        QVERIFY(sheet);
        // Saving with an empty name must stop at the hint and leave the sheet open, which the
        // following steps go on to fill in.
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(sheet->hint()->isVisible());
        QCOMPARE(sheet->hint()->message(), QStringLiteral("先写下账号名"));
        saveSettledScreenshot(&view, QStringLiteral("e2e-project-sheet-hint"));
        // The staff list has come: the producer is the one the sheet chose from it.
        QVERIFY(waitUntil([&] { return lastRequest(service.requests(), "GET", "/app/staff"); }));
        QVERIFY(service.roundTrip());
        // The request being recorded does not mean that its answer has reached the sheet, so the
        // form is polled until the staff are in it.
        QTRY_VERIFY(!sheet->model()->form().staffPeople.isEmpty());
        // Nobody picks a producer in this test. The sheet's own choice is kept to compare with the
        // body sent; an absent ID becomes an empty string and fails the next check.
        const QString producerId = sheet->model()->form().selectedProducer->id.value_or(QString());
        QVERIFY(!producerId.isEmpty());
        typeInto(fieldOf(sheet, QStringLiteral("createProjectName")), QStringLiteral("晨光书店"));
        typeInto(fieldOf(sheet, QStringLiteral("createProject-quota")), QStringLiteral("6"));
        // A new project starts as an agency one without any choice made, which is why the customer
        // row shows and the body below says agency.
        QVERIFY(sheet->row(QStringLiteral("customer"))->isVisible());
        saveSettledScreenshot(&view, QStringLiteral("e2e-project-sheet-new-agency"));
        const qsizetype before = service.requests().size();
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        // The sheet closes by itself after a successful save, so its absence tells that the
        // service has answered.
        QVERIFY(waitUntil([&] { return !view.sheetHost(ProjectSheets::createProjectKind); }));
        QVERIFY(exchangesSince(service, before).contains("POST /app/projects"));
        const RecordedRequest *created = lastRequest(service.requests(), "POST", "/app/projects");
        const QJsonObject body = QJsonDocument::fromJson(created->body).object();
        QCOMPARE(body.value("name").toString(), QStringLiteral("晨光书店"));
        QCOMPARE(body.value("operationMode").toString(), QStringLiteral("agency"));
        // The quota was typed as text and must go out as a JSON number: toInteger() gives 0 for a
        // string.
        QCOMPARE(body.value("quotaCount").toInteger(), 6);
        QCOMPARE(body.value("producerId").toString(), producerId);
        QString newId;
        // The test cannot know the new ID beforehand, so it is looked up by name in the store
        // after the save.
        for (const AccountProject &project : store->remoteProjects()) {
            if (project.name == QStringLiteral("晨光书店"))
                newId = project.id;
        }
        QVERIFY(!newId.isEmpty());
        QTRY_VERIFY(page->boardIds().contains(newId));

        // A self-operated project's sheet, then closed.
        QTest::mouseClick(page->createButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] {
            host = view.sheetHost(ProjectSheets::createProjectKind);
            return host && host->isVisible();
        }));
        sheet = qobject_cast<CreateProjectSheet *>(host->content());
        // Each time it comes into view it reads the staff and the customers again.
        QVERIFY(waitUntil([&] { return !sheet->isLoadingChoices(); }));
        // The counts are taken once loading has ended, so no read of this sheet is still on its
        // way to disturb the comparison below.
        const qsizetype staffReads = readsOf(service.requests(), "/app/staff");
        const qsizetype customerReads = readsOf(service.requests(), "/app/customers");
        // At least two of each: one from the first sheet and one from this one.
        QVERIFY(staffReads >= 2 && customerReads >= 2);
        // Hiding and showing the same sheet is enough to bring it into view again; it need not be
        // closed and reopened.
        sheet->hide();
        sheet->show();
        QVERIFY(waitUntil([&] {
            return readsOf(service.requests(), "/app/staff") == staffReads + 1
                && readsOf(service.requests(), "/app/customers") == customerReads + 1;
        }));
        // The new lists must be in before a choice is opened, or a late answer could change the
        // form under the open menu.
        QVERIFY(waitUntil([&] { return !sheet->isLoadingChoices(); }));
        QTest::mouseClick(
            sheet->findChild<QWidget *>(QStringLiteral("createProjectChoice-operation")),
            Qt::LeftButton);
        QVERIFY(pickInMenu(sheet, QStringLiteral("自运营")));
        // 自运营 swaps the rows: the target comes in and the customer goes.
        QTRY_VERIFY(sheet->row(QStringLiteral("target"))->isVisible());
        QVERIFY(!sheet->row(QStringLiteral("customer"))->isVisible());
        saveSettledScreenshot(&view, QStringLiteral("e2e-project-sheet-new-self-operated"));

        // 管理选项… under the categories: a row in delete confirmation, then a rename.
        QTest::mouseClick(
            sheet->findChild<QWidget *>(QStringLiteral("createProjectChoice-operation")),
            Qt::LeftButton);
        QVERIFY(pickInMenu(sheet, QStringLiteral("代运营")));
        QTest::mouseClick(sheet->findChild<QWidget *>(QStringLiteral("createProjectChoice-level")),
                          Qt::LeftButton);
        // This entry sits in the menu among the choices, but picking it opens the options editor
        // over the sheet instead of setting a value.
        QVERIFY(pickInMenu(sheet, QStringLiteral("管理选项…")));
        QTRY_VERIFY(sheet->optionOverlay());
        auto *editor = qobject_cast<ProjectOptionsEditor *>(sheet->optionOverlay()->content());
        QVERIFY(editor);
        QTRY_VERIFY(!editor->rowIds().isEmpty());
        // With motion on, the row's confirmation comes in with an ease-out; the other rows stay.
        Motion::overrideReduceMotion(false);
        // Several rows have a button of this name; findChild returns the first one it meets.
        QTest::mouseClick(editor->findChild<QWidget *>(QStringLiteral("projectOptionDelete")),
                          Qt::LeftButton);
        QTRY_VERIFY(editor->findChild<QWidget *>(QStringLiteral("projectOptionConfirmDelete")));
        // The effect sits on the confirmation row as a whole, which is the parent of its confirm
        // button.
        QWidget *confirmation
            = editor->findChild<QWidget *>(QStringLiteral("projectOptionConfirmDelete"))
                  ->parentWidget();
        // The effect exists only while the fade runs, so it must be checked as soon as the
        // confirmation is there; another wait in between could miss it.
        QVERIFY(qobject_cast<QGraphicsOpacityEffect *>(confirmation->graphicsEffect()));
        // The remaining rows still have their delete button, and none of them may fade along with
        // the changed one.
        for (QWidget *other :
             editor->findChildren<QWidget *>(QStringLiteral("projectOptionDelete")))
            QVERIFY(!other->parentWidget()->graphicsEffect());
        // The effect is taken off at the end of the fade and not left at full opacity.
        QTRY_VERIFY(!confirmation->graphicsEffect());
        Motion::overrideReduceMotion(true);
        saveSettledScreenshot(&view, QStringLiteral("e2e-project-options-delete-confirmation"));
        // The deletion is called off, so the list of options is whole again for the rename.
        QTest::mouseClick(editor->findChild<QWidget *>(QStringLiteral("projectOptionCancelDelete")),
                          Qt::LeftButton);
        const QString firstId = editor->rowIds().first();
        QTest::mouseClick(
            editor->findChild<QWidget *>(QStringLiteral("projectOptionName-") + firstId),
            Qt::LeftButton);
        QTRY_VERIFY(editor->renamePanel());
        // Read before the rename is confirmed, as the request has to carry the revision the change
        // is based on; the store may move on once the service answers.
        const qint64 revision = store->projectOptions().revision;
        QLineEdit *name = editor->renamePanel()->nameRow()->field();
        // Without the selection the new name would be inserted into the old one.
        name->selectAll();
        typeInto(name, QStringLiteral("战略客户"));
        saveSettledScreenshot(&view, QStringLiteral("e2e-project-option-name-panel"));
        QTest::mouseClick(editor->renamePanel()->confirmButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !editor->renamePanel(); }));
        const RecordedRequest *option
            = lastRequest(service.requests(), "POST", "/app/project-options");
        QVERIFY(option);
        const QJsonObject optionBody = QJsonDocument::fromJson(option->body).object();
        // The rename names its option by ID and sends the revision with it, so the service can
        // tell which state of the options is being changed.
        QCOMPARE(optionBody.value("revision").toInteger(), revision);
        QCOMPARE(optionBody.value("id").toString(), firstId);
        QCOMPARE(optionBody.value("name").toString(), QStringLiteral("战略客户"));
        QTest::mouseClick(editor->findChild<OverlayChromeHeader *>()->closeButton(),
                          Qt::LeftButton);
        // The editor has to be gone before the next click: that search goes by type alone and
        // could otherwise meet the editor's header instead of the sheet's.
        QVERIFY(waitUntil([&] { return !sheet->optionOverlay(); }));
        QTest::mouseClick(sheet->findChild<OverlayChromeHeader *>()->closeButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !view.sheetHost(ProjectSheets::createProjectKind); }));

        // The detail's edit: the name alone goes out with the version.
        QTRY_VERIFY(page->board()->tileForKey(newId));
        QTest::mouseClick(page->board()->tileForKey(newId), Qt::LeftButton);
        QVERIFY(waitUntil([&] {
            host = view.sheetHost(ProjectSheets::projectDetailKind);
            return host && host->isVisible();
        }));
        auto *detail = qobject_cast<ProjectDetailPage *>(host->content());
        // The edit button may not exist yet when the detail opens, so the pointer is tested before
        // its visibility.
        QTRY_VERIFY(detail->editButton() && detail->editButton()->isVisible());
        QTest::mouseClick(detail->editButton(), Qt::LeftButton);
        QTRY_VERIFY(detail->editOverlay());
        // Editing uses the same sheet as creating, but in an overlay of the detail and not in a
        // sheet host of the main window.
        auto *edit = qobject_cast<CreateProjectSheet *>(detail->editOverlay()->content());
        QVERIFY(edit);
        QLineEdit *accountName = fieldOf(edit, QStringLiteral("createProjectName"));
        // The sheet opens filled with the stored values, so an untouched field can be told from a
        // changed one.
        QCOMPARE(accountName->text(), QStringLiteral("晨光书店"));
        accountName->selectAll();
        typeInto(accountName, QStringLiteral("晨光书店·旗舰"));
        const qsizetype mark = service.requests().size();
        QTest::mouseClick(edit->saveButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !detail->editOverlay(); }));
        QVERIFY(exchangesSince(service, mark).contains("PATCH /app/projects/" + newId));
        const RecordedRequest *patch
            = lastRequest(service.requests(), "PATCH", "/app/projects/" + newId);
        // keys() returns the names sorted, so the expected list must be in alphabetical order too.
        // Any field sent without having been changed would make the list longer and fail here.
        QCOMPARE(QJsonDocument::fromJson(patch->body).object().keys(),
                 (QStringList {"expectedVersion", "name"}));

        // An ended contract project shows its cooperation period.
        model.setSelectedProject(std::nullopt);
        QVERIFY(waitUntil([&] { return !view.sheetHost(ProjectSheets::projectDetailKind); }));
        QTest::mouseClick(page->board()->tileForKey("p-chayin"), Qt::LeftButton);
        QVERIFY(waitUntil([&] {
            host = view.sheetHost(ProjectSheets::projectDetailKind);
            return host && host->isVisible();
        }));
        detail = qobject_cast<ProjectDetailPage *>(host->content());
        QTRY_VERIFY(detail->editButton() && detail->editButton()->isVisible());
        QTest::mouseClick(detail->editButton(), Qt::LeftButton);
        QTRY_VERIFY(detail->editOverlay());
        edit = qobject_cast<CreateProjectSheet *>(detail->editOverlay()->content());
        QTest::mouseClick(edit->findChild<QWidget *>(QStringLiteral("createProjectChoice-status")),
                          Qt::LeftButton);
        // The status is picked in the form and not saved: the period has to appear from the pick
        // alone, and the stored project stays as it is.
        QVERIFY(pickInMenu(edit, QStringLiteral("已结束")));
        QWidget *duration
            = edit->findChild<QWidget *>(QStringLiteral("createProjectDurationSection"));
        QTRY_VERIFY(duration->isVisible());
        // Months or days, the count written against its unit as the Chinese reads.
        const QString length
            = edit->findChild<QLabel *>(QStringLiteral("createProjectDuration"))->text();
        // Accepts 3月 or 12天 and refuses 3 月 with a space or a number without its unit. The text
        // itself is printed on failure, as it depends on the current date.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+(月|天)$")).match(length).hasMatch(),
                 qPrintable(length));
        edit->findChild<QScrollArea *>(QStringLiteral("createProjectScroll"))
            ->ensureWidgetVisible(duration, 0, 120);
        saveSettledScreenshot(&view, QStringLiteral("e2e-project-sheet-edit-ended"));
    }

    // Builds the page by hand, without the main window, so that it can be shown while the first
    // load is still held back by the service.
    void placeholdersWhileTheFirstLoadRuns()
    {
        useOwnSettings("tst_ProjectsEndToEnd");
        LocalService service;
        QVERIFY(service.listenOnLoopback());
        MemoryVault vault;
        const QString member = SampleOrganisation::superAdminId;
        saveSessionOf(service, member);
        // The fault has to be in place before the store is made, because the store starts loading
        // by itself.
        service.addFault({.path = QStringLiteral("/app/tasks"), .kind = LocalFault::Kind::Hold});
        auto store = makeStore(service, vault, SampleOrganisation::tokenFor(member));
        QVERIFY(waitUntil([&] { return store->isSignedIn() && store->isLoadingTasks(); }));
        // The sheets and the context are declared before the model and the page that use them, so
        // they are destroyed after them.
        SheetStack sheets;
        PageContext context;
        context.store = store.get();
        context.clock = &Clock::system();
        context.sheets = &sheets;
        ProjectsPageModel model(context);
        ProjectsPage page(&model);
        page.resize(1280, 840);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The hold is on the tasks, so the projects may have arrived already. Placeholders are
        // expected only while the store has none.
        if (store->remoteProjects().isEmpty()) {
            QVERIFY(page.showsPlaceholders());
            QVERIFY(page.boardIds().isEmpty());
            saveSettledScreenshot(&page, QStringLiteral("e2e-projects-loading"));
        }
        // Asked again until the service reports that it let the request go; the load can then
        // finish and fill the board.
        QVERIFY(waitUntil([&] { return service.releaseHeld(); }));
        QVERIFY(waitUntil([&] { return !page.boardIds().isEmpty(); }));
        QVERIFY(!page.showsPlaceholders());
    }

    // The floating header's name fades in and, going, fades out before it leaves the row; with
    // reduced motion it comes and goes at once.
    void compactTitleFades()
    {
        // The fade itself is under test here, so reduced motion is off until the last part.
        Motion::overrideReduceMotion(false);
        QWidget header;
        auto *row = new QHBoxLayout(&header);
        auto *title = new ProjectDetailCompactTitle(&header);
        row->addWidget(title);
        title->setText(QStringLiteral("茶隐·品牌号"));
        header.resize(240, 40);
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        // A title that has its text but was never called for stays hidden.
        QVERIFY(!title->isVisible());
        title->setShown(true);
        // No events run between the call and these checks: the title must be visible at once and
        // still partly transparent. A wait here would let the fade finish.
        QVERIFY(title->isVisible());
        QVERIFY(title->opacity() < 1);
        QTRY_COMPARE(title->opacity(), 1.0);
        title->setShown(false);
        // Going works the other way round: the title keeps its place until the fade has ended, and
        // only then is it hidden.
        QVERIFY(title->isVisible());
        QTRY_VERIFY(!title->isVisible());
        QCOMPARE(title->opacity(), 0.0);
        // Called back while it was still going: it comes back and stays.
        title->setShown(true);
        QTRY_COMPARE(title->opacity(), 1.0);
        // The two calls follow without any events between them, so the hide is called back before
        // its fade has made any progress.
        title->setShown(false);
        title->setShown(true);
        QTRY_COMPARE(title->opacity(), 1.0);
        // The hide that was called back would have ended within its fade: staying shown is
        // seen only over that time.
        QTest::qWait(250);
        QVERIFY(title->isVisible());
        // Switches reduced motion back on for the tests that follow, and the checks below need it:
        // without any wait, the title must already have gone and come back.
        Motion::overrideReduceMotion(true);
        title->setShown(false);
        QVERIFY(!title->isVisible());
        title->setShown(true);
        QVERIFY(title->isVisible());
        QCOMPARE(title->opacity(), 1.0);
    }

    // Shows the detail as a window of its own, first at rest and then scrolled, where a compact
    // title takes over from the heading that has moved away.
    void standaloneDetailAtRestAndScrolled()
    {
        useOwnSettings("tst_ProjectsEndToEnd");
        LocalService service;
        QVERIFY(service.listenOnLoopback());
        MemoryVault vault;
        const QString member = SampleOrganisation::superAdminId;
        saveSessionOf(service, member);
        auto store = makeStore(service, vault, SampleOrganisation::tokenFor(member));
        // Being signed in is not enough, as the projects are there only once a first refresh has
        // finished.
        QVERIFY(waitUntil([&] { return store->isSignedIn() && store->lastRefreshedAt(); }));
        AccountProject chayin;
        for (const AccountProject &project : store->remoteProjects()) {
            if (project.id == QStringLiteral("p-chayin"))
                chayin = project;
        }
        // The project was looked for by ID; an empty ID means that the loop found none.
        QVERIFY(!chayin.id.isEmpty());
        // Declared before the page, so the model outlives the page that reads from it.
        ProjectDetailModel detail(store.get(), Clock::system(), chayin);
        ProjectDetailPage page(&detail);
        page.resize(1000, 760);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.layoutKind(), ProjectDetailPage::Layout::Standalone);
        // At rest the title in the header is hidden; the scroll below is what calls for it.
        QVERIFY(!page.compactTitle()->isVisible());
        saveSettledScreenshot(&page, QStringLiteral("e2e-project-detail-standalone"));
        // Sixty pixels are enough for both effects: the compact title comes in and the wash
        // reaches its full opacity.
        page.scrollArea()->verticalScrollBar()->setValue(60);
        QTRY_VERIFY(page.compactTitle()->isVisible());
        QCOMPARE(detail.washOpacity(), 1.0);
        saveSettledScreenshot(&page, QStringLiteral("e2e-project-detail-standalone-scrolled"));
        bool closed = false;
        // The page asks to be closed through a signal. The click is delivered directly, so the
        // flag is set by the time it returns and needs no wait.
        connect(&page, &ProjectDetailPage::closeRequested, this, [&closed] { closed = true; });
        QTest::mouseClick(page.findChild<QWidget *>(QStringLiteral("projectDetailBack")),
                          Qt::LeftButton);
        QVERIFY(closed);
    }
};

// The test class is defined in this .cpp, so its moc output is included after it.
QTEST_MAIN(ProjectsEndToEnd)
#include "tst_ProjectsEndToEnd.moc"
