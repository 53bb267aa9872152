#include "AccountProjectCard.h"
#include "Clock.h"
#include "KelvraFeedback.h"
#include "LazyTileGrid.h"
#include "LocalFault.h"
#include "MacFilterTab.h"
#include "MacOverlayHost.h"
#include "MacProjectArchive.h"
#include "MacSidebar.h"
#include "MacSidebarTabButton.h"
#include "MainWindowModel.h"
#include "Motion.h"
#include "PageContext.h"
#include "PendingItemConfirmation.h"
#include "PressScaleButton.h"
#include "ProjectDetailModel.h"
#include "ProjectDetailPage.h"
#include "ProjectSheets.h"
#include "ProjectsPage.h"
#include "ProjectsPageModel.h"
#include "PublishedVideoRow.h"
#include "SectionHeading.h"
#include "SettledWindow.h"
#include "SheetStack.h"
#include "ShellTestSupport.h"
#include "TodayView.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

void saveSettledScreenshot(QWidget *widget, const QString &name)
{
    if (qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR"))
        return;
    waitUntilSettled(widget);
    saveScreenshot(widget, name);
}

QStringList exchangesSince(const LocalService &service, qsizetype from)
{
    QStringList lines;
    const QList<RecordedRequest> requests = service.requests();
    for (qsizetype i = from; i < requests.size(); ++i)
        lines << QString::fromLatin1(requests.at(i).method) + QLatin1Char(' ')
                + requests.at(i).path;
    return lines;
}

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
    if (!menu)
        return false;
    std::unique_ptr<QMenu> owned(menu);
    for (QAction *action : menu->actions()) {
        if (action->objectName() == name) {
            action->trigger();
            return true;
        }
    }
    return false;
}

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

} // namespace

class ProjectsEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Motion::overrideReduceMotion(true); }

    void boardDetailGiftDeletionAndArchive()
    {
        useOwnSettings("tst_ProjectsEndToEnd");
        LocalService service;
        QVERIFY(service.listenOnLoopback());
        MemoryVault vault;
        const QString member = SampleOrganisation::superAdminId;
        saveSessionOf(service, member);
        auto store = makeStore(service, vault, SampleOrganisation::tokenFor(member));
        QVERIFY(waitUntil([&] { return store->isSignedIn() && store->lastRefreshedAt(); }));
        MainWindowModel model(store.get(), Clock::system());
        TodayView view(&model);
        view.resize(1280, 840);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // 项目 in the sidebar.
        MacSidebarTabButton *projectsButton = nullptr;
        for (MacSidebarTabButton *button : view.findChild<MacSidebar *>()->buttons()) {
            if (button->item() == AppTab::Projects)
                projectsButton = button;
        }
        QVERIFY(projectsButton);
        QTest::mouseClick(projectsButton, Qt::LeftButton);
        auto *page = qobject_cast<ProjectsPage *>(view.currentPage());
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return !page->boardIds().isEmpty(); }));
        // Overdue first, then short of time, then without a quota; ended projects stay off.
        QCOMPARE(page->boardIds().mid(0, 3), (QStringList {"p-shanye", "p-mimi", "p-xiaoman"}));
        QVERIFY(!page->boardIds().contains("p-jinyu"));
        saveSettledScreenshot(&view, QStringLiteral("e2e-projects-board"));

        // The chips narrow the board.
        const auto chip = [&](const QString &title) -> MacFilterTab * {
            for (MacFilterTab *tab : page->filterChips()->tabs()) {
                if (tab->text() == title)
                    return tab;
            }
            return nullptr;
        };
        QTest::mouseClick(chip(QStringLiteral("待开始")), Qt::LeftButton);
        QCOMPARE(page->boardIds(), QStringList {"p-qingcheng"});
        QTest::mouseClick(chip(QStringLiteral("进行中")), Qt::LeftButton);
        QVERIFY(!page->boardIds().contains("p-qingcheng"));
        QTest::mouseClick(chip(QStringLiteral("全部")), Qt::LeftButton);

        // A card opens the project's detail with all four cards for a super admin.
        QTRY_VERIFY(page->board()->tileForKey("p-chayin"));
        QTest::mouseClick(page->board()->tileForKey("p-chayin"), Qt::LeftButton);
        MacOverlayHost *host = nullptr;
        QVERIFY(waitUntil([&] {
            host = view.sheetHost(ProjectSheets::projectDetailKind);
            return host && host->isVisible();
        }));
        auto *detail = qobject_cast<ProjectDetailPage *>(host->content());
        QVERIFY(detail);
        QCOMPARE(detail->layoutKind(), ProjectDetailPage::Layout::Panel);
        QTRY_COMPARE(detail->cards().size(), 4);
        QVERIFY(page->model()->isShowingDetail());
        saveSettledScreenshot(&view, QStringLiteral("e2e-project-detail-contract"));

        // The gift mark of one video, then the refresh that brings it back.
        PublishedVideoRow *row = nullptr;
        QTRY_VERIFY((row = detail->findChild<PublishedVideoRow *>(
                         QStringLiteral("publishedVideo-p-chayin-v10"))));
        QVERIFY(!row->video().gift);
        const qsizetype before = service.requests().size();
        QTest::mouseClick(row->giftToggle(), Qt::LeftButton);
        QVERIFY(waitUntil(
            [&] { return lastRequest(service.requests(), "PATCH", "/app/videos/p-chayin-v10"); }));
        const RecordedRequest *gift
            = lastRequest(service.requests(), "PATCH", "/app/videos/p-chayin-v10");
        QCOMPARE(QJsonDocument::fromJson(gift->body).object(),
                 (QJsonObject {{"gift", QStringLiteral("是")}}));
        QCOMPARE(exchangesSince(service, before).filter("PATCH").size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(row->video().gift, 15000);
        detail->scrollArea()->ensureWidgetVisible(row, 0, 200);
        saveSettledScreenshot(&view, QStringLiteral("e2e-project-detail-videos"));

        // Closing the detail.
        QTest::mouseClick(detail->findChild<QWidget *>(QStringLiteral("projectDetailClose")),
                          Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !view.sheetHost(ProjectSheets::projectDetailKind); }));
        QTRY_VERIFY(!page->model()->isShowingDetail());

        // The self-operated project shows two cards.
        QTest::mouseClick(page->board()->tileForKey("p-studio"), Qt::LeftButton);
        QVERIFY(waitUntil([&] {
            host = view.sheetHost(ProjectSheets::projectDetailKind);
            return host && host->isVisible();
        }));
        detail = qobject_cast<ProjectDetailPage *>(host->content());
        QTRY_COMPARE(detail->cards().size(), 2);
        saveSettledScreenshot(&view, QStringLiteral("e2e-project-detail-self-operated"));
        model.setSelectedProject(std::nullopt);
        QVERIFY(waitUntil([&] { return !view.sheetHost(ProjectSheets::projectDetailKind); }));

        // Deleting a project from its context menu, after the confirmation.
        auto *card = qobject_cast<AccountProjectCard *>(page->board()->tileForKey("p-qingcheng"));
        QVERIFY(card);
        qsizetype mark = service.requests().size();
        QVERIFY(triggerMenuEntry(card->makeContextMenu(), QStringLiteral("projectsPageDelete")));
        QVERIFY(pressDialogButton(page->confirmation(), QStringLiteral("confirmationAction")));
        QVERIFY(waitUntil([&] { return !page->boardIds().contains("p-qingcheng"); }));
        QVERIFY(exchangesSince(service, mark).contains("DELETE /app/projects/p-qingcheng/trash"));
        QVERIFY(exchangesSince(service, mark).contains("GET /app/me"));
        QTest::mouseClick(chip(QStringLiteral("待开始")), Qt::LeftButton);
        QVERIFY(page->boardIds().isEmpty());
        saveSettledScreenshot(&view, QStringLiteral("e2e-projects-chip-without-project"));
        QTest::mouseClick(chip(QStringLiteral("全部")), Qt::LeftButton);

        // A service without the trash: its words above the grid, the project kept.
        service.state().setTrashCapability(false);
        card = qobject_cast<AccountProjectCard *>(page->board()->tileForKey("p-mimi"));
        QVERIFY(triggerMenuEntry(card->makeContextMenu(), QStringLiteral("projectsPageDelete")));
        QVERIFY(pressDialogButton(page->confirmation(), QStringLiteral("confirmationAction")));
        QVERIFY(waitUntil([&] { return page->hint()->isVisible(); }));
        QCOMPARE(page->hint()->message(),
                 QStringLiteral("服务器尚未启用删除恢复，请更新服务后再试"));
        QVERIFY(page->boardIds().contains("p-mimi"));
        saveSettledScreenshot(&view, QStringLiteral("e2e-projects-failed-deletion"));
        service.state().setTrashCapability(true);

        // The archive: the ended project, resumed, leaves it after the refresh.
        QTest::mouseClick(page->archiveButton(), Qt::LeftButton);
        QVERIFY(
            waitUntil([&] { return page->archivePanel() && page->archivePanel()->isVisible(); }));
        auto *archive = qobject_cast<MacProjectArchive *>(page->archivePanel()->content());
        QVERIFY(archive);
        QCOMPARE(archive->projectIds(), QStringList {"p-jinyu"});
        saveSettledScreenshot(&view, QStringLiteral("e2e-projects-archive"));
        QTRY_VERIFY(archive->grid()->tileForKey("p-jinyu"));
        auto *ended = qobject_cast<AccountProjectCard *>(archive->grid()->tileForKey("p-jinyu"));
        mark = service.requests().size();
        QVERIFY(triggerMenuEntry(archive->contextMenuFor(ended->project()),
                                 QStringLiteral("projectArchiveResume")));
        QVERIFY(waitUntil([&] { return archive->projectIds().isEmpty(); }, 15000));
        const RecordedRequest *resume
            = lastRequest(service.requests(), "PATCH", "/app/projects/p-jinyu");
        QVERIFY(resume);
        QCOMPARE(QJsonDocument::fromJson(resume->body).object().value("status").toString(),
                 QStringLiteral("合作中"));
        QVERIFY(page->boardIds().contains("p-jinyu"));
        QTest::mouseClick(archive->findChild<QWidget *>(QStringLiteral("projectArchiveClose")),
                          Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !page->archivePanel(); }));
    }

    void placeholdersWhileTheFirstLoadRuns()
    {
        useOwnSettings("tst_ProjectsEndToEnd");
        LocalService service;
        QVERIFY(service.listenOnLoopback());
        MemoryVault vault;
        const QString member = SampleOrganisation::superAdminId;
        saveSessionOf(service, member);
        service.addFault({.path = QStringLiteral("/app/tasks"), .kind = LocalFault::Kind::Hold});
        auto store = makeStore(service, vault, SampleOrganisation::tokenFor(member));
        QVERIFY(waitUntil([&] { return store->isSignedIn() && store->isLoadingTasks(); }));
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
        if (store->remoteProjects().isEmpty()) {
            QVERIFY(page.showsPlaceholders());
            QVERIFY(page.boardIds().isEmpty());
            saveSettledScreenshot(&page, QStringLiteral("e2e-projects-loading"));
        }
        QVERIFY(waitUntil([&] { return service.releaseHeld(); }));
        QVERIFY(waitUntil([&] { return !page.boardIds().isEmpty(); }));
        QVERIFY(!page.showsPlaceholders());
    }

    void standaloneDetailAtRestAndScrolled()
    {
        useOwnSettings("tst_ProjectsEndToEnd");
        LocalService service;
        QVERIFY(service.listenOnLoopback());
        MemoryVault vault;
        const QString member = SampleOrganisation::superAdminId;
        saveSessionOf(service, member);
        auto store = makeStore(service, vault, SampleOrganisation::tokenFor(member));
        QVERIFY(waitUntil([&] { return store->isSignedIn() && store->lastRefreshedAt(); }));
        AccountProject chayin;
        for (const AccountProject &project : store->remoteProjects()) {
            if (project.id == QStringLiteral("p-chayin"))
                chayin = project;
        }
        QVERIFY(!chayin.id.isEmpty());
        ProjectDetailModel detail(store.get(), Clock::system(), chayin);
        ProjectDetailPage page(&detail);
        page.resize(1000, 760);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.layoutKind(), ProjectDetailPage::Layout::Standalone);
        QVERIFY(!page.compactTitle()->isVisible());
        saveSettledScreenshot(&page, QStringLiteral("e2e-project-detail-standalone"));
        page.scrollArea()->verticalScrollBar()->setValue(60);
        QTRY_VERIFY(page.compactTitle()->isVisible());
        QCOMPARE(detail.washOpacity(), 1.0);
        saveSettledScreenshot(&page, QStringLiteral("e2e-project-detail-standalone-scrolled"));
        bool closed = false;
        connect(&page, &ProjectDetailPage::closeRequested, this, [&closed] { closed = true; });
        QTest::mouseClick(page.findChild<QWidget *>(QStringLiteral("projectDetailBack")),
                          Qt::LeftButton);
        QVERIFY(closed);
    }
};

QTEST_MAIN(ProjectsEndToEnd)
#include "tst_ProjectsEndToEnd.moc"
