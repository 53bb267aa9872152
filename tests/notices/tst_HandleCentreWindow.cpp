/*
 * Drives a live TodayView with simulated clicks and keystrokes, then checks the outcome both in
 * the widgets and flow states and in the non-GET requests that LocalService recorded. Setup builds
 * a chain of service, store, model and view anew for each test, and cleanup takes it down from the
 * other end. Extra tasks are put into the service before sign-in, so the store can load them with
 * its first refresh. The long test runs its stages on one page, so each stage starts from the tab,
 * tasks and request log the previous one left.
 */
#include "AwaitOutcome.h"
#include "Clock.h"
#include "FilledScrollContents.h"
#include "GrowingTextField.h"
#include "HandleCard.h"
#include "HandleDispatchFlow.h"
#include "HandleReviewFlow.h"
#include "IOSNotificationDelegate.h"
#include "IOSNotificationSettings.h"
#include "KelvraAvatar.h"
#include "LazyTileGrid.h"
#include "MacOverlayHost.h"
#include "MacReasonPrompt.h"
#include "MacSegmentedControl.h"
#include "MainWindowModel.h"
#include "Motion.h"
#include "NoticeFilterTab.h"
#include "NoticePage.h"
#include "NoticePageModel.h"
#include "NoticeRow.h"
#include "NotificationServices.h"
#include "SampleOrganisation.h"
#include "SessionWatches.h"
#include "ShellTestSupport.h"
#include "TodayView.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

// The handle centre in the main window, signed in as a reviewer of the sample organisation on
// the local service: review, dispatch, termination and a tapped notification, with screenshots
// when KELVRA_SCREENSHOT_DIR is set.
class TestHandleCentreWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void reviewDispatchAndTerminate();
    void tappedNotificationOpensItsPanel();

private:
    void putTask(const QString &id, const QJsonObject &changes);
    NoticePage *openHandleCentre();
    void clickRow(const QString &firstWorkItem);
    QStringList writes() const;

    // Declared in order of dependence: members are destroyed in reverse, so the view goes before
    // the model, the model before the store and the store before the service. The vault is a plain
    // member that cleanup leaves alone, so both tests use the same object.
    std::unique_ptr<LocalService> m_service;
    MemoryVault m_vault;
    std::unique_ptr<SessionStore> m_store;
    std::unique_ptr<MainWindowModel> m_model;
    std::unique_ptr<TodayView> m_view;
};

void TestHandleCentreWindow::initTestCase()
{
    // Set once, before the first view is built, so it holds for both tests.
    Motion::overrideReduceMotion(true);
}

void TestHandleCentreWindow::init()
{
    useOwnSettings("tst_HandleCentreWindow");
    m_service = std::make_unique<LocalService>();
    QVERIFY(m_service->listenOnLoopback());
    QByteArray png;
    {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(QColor(255, 170, 60));
        // The inner scope ends the buffer's life before the bytes are read. The cover then travels
        // inside the task record as a data URL.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    const QString cover
        = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    // These three differ only in id and title. The dispatch test finds them as one row under ds1
    // and then addresses ds2 and ds3 on the same card.
    for (int index = 1; index <= 3; ++index)
        putTask(QStringLiteral("ds%1").arg(index),
                {{"kind", "脚本"}, {"dispatchHold", true}, {"dispatchNext", "拍摄"}});
    putTask(QStringLiteral("pb1"),
            {{"kind", "剪辑"},
             {"dispatchHold", true},
             {"dispatchNext", "发布"},
             {"caption", "三种面包的做法"},
             {"coverURL", cover}});
    saveSessionOf(*m_service, SampleOrganisation::superAdminId);
    m_store = makeStore(*m_service, m_vault,
                        SampleOrganisation::tokenFor(SampleOrganisation::superAdminId));
    // Being signed in is not enough: the seeded tasks are there to show only after a refresh has
    // completed, so both conditions are awaited.
    QVERIFY(waitUntil([&] { return m_store->isSignedIn() && m_store->lastRefreshedAt(); }));
    m_model = std::make_unique<MainWindowModel>(m_store.get(), Clock::system(),
                                                NotificationServices::shared());
    // The people the pickers offer, loaded by the collaboration poll's first check (the model
    // has started the watches).
    QVERIFY(awaitOutcome(m_store->watches().checkCollaborationStamp()).succeeded);
    QVERIFY(!m_store->directoryProfiles().isEmpty());
    m_view = std::make_unique<TodayView>(m_model.get());
    m_view->resize(1400, 900);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // Drops the requests made while starting up, so that writes() reports only what the test
    // itself causes.
    m_service->clearRequests();
}

void TestHandleCentreWindow::cleanup()
{
    // The view holds a raw pointer to the model and the model one to the store, so each user must
    // go before what it points to.
    m_view.reset();
    m_model.reset();
    m_store.reset();
    m_service.reset();
}

// Clones the sample task t-08 and stores it under the new id. The changes are applied last, so
// they win over both the copied fields and the generated title; ds1, for example, keeps "标题 ds1"
// because its changes name no title.
void TestHandleCentreWindow::putTask(const QString &id, const QJsonObject &changes)
{
    QJsonObject record = m_service->state().task(QStringLiteral("t-08"));
    record.insert("id", id);
    record.insert("title", QStringLiteral("标题 ") + id);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    m_service->state().putTask(record);
}

NoticePage *TestHandleCentreWindow::openHandleCentre()
{
    m_model->setTab(AppTab::Notice);
    NoticePage *page = nullptr;
    // The lambda assigns the outer pointer on every attempt, since the page may not exist until
    // events have run. If none is ever found the result is null, which the callers check.
    waitUntil([&] { return (page = m_view->findChild<NoticePage *>()) && page->isVisible(); });
    return page;
}

// Identifies a row by its first child task, or by the task itself when it has no children. A row
// holding ds1, ds2 and ds3 in that order is therefore found by "ds1" but not by "ds2". QVERIFY and
// QFAIL need a function that returns void, as this one does.
void TestHandleCentreWindow::clickRow(const QString &firstWorkItem)
{
    NoticePage *page = m_view->findChild<NoticePage *>();
    const QList<NoticeItem> shown = page->shownItems();
    for (const NoticeItem &item : shown) {
        const QString first = item.task.children().isEmpty()
            ? item.task.serverId()
            : item.task.children().first().serverId();
        if (first != firstWorkItem)
            continue;
        QWidget *tile = page->grid()->tileForKey(item.id());
        QVERIFY(tile);
        // The point is relative to the tile's top left corner; without it QTest would click the
        // centre.
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(40, 40));
        return;
    }
    QFAIL(qPrintable("no row for " + firstWorkItem));
}

// Lists the recorded requests in order as method and path, such as "PATCH /app/tasks/t-12". GETs
// are left out so that reloads and polls do not disturb the comparisons.
QStringList TestHandleCentreWindow::writes() const
{
    QStringList lines;
    for (const RecordedRequest &request : m_service->requests()) {
        if (request.method != "GET")
            lines << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    }
    return lines;
}

void TestHandleCentreWindow::reviewDispatchAndTerminate()
{
    NoticePage *page = openHandleCentre();
    QVERIFY(page);
    QVERIFY(!page->shownItems().isEmpty());
    QCOMPARE(page->grid()->shape().columns, 3);
    saveScreenshot(m_view.get(), "handle-grid-3-columns");
    m_view->resize(1000, 900);
    // The new column count may arrive only once the event loop has handled the resize, hence the
    // retry.
    QTRY_COMPARE(page->grid()->shape().columns, 2);
    saveScreenshot(m_view.get(), "handle-grid-2-columns");
    m_view->resize(1400, 900);
    // The order matters: the loop ends on 审批, and that is the tab in which the next step looks for
    // t-12.
    for (const QString &tab : {"派单", "发布", "审批"}) {
        QTest::mouseClick(page->findChild<NoticeFilterTab *>("noticeFilterTab-" + QString(tab)),
                          Qt::LeftButton);
        saveScreenshot(m_view.get(), "handle-tab-" + QString(tab));
    }

    // A review: edit the caption, pass.
    clickRow(QStringLiteral("t-12"));
    // The object name contains the task id, so finding the field also shows that the card opened
    // for the right task.
    auto *caption = page->findChild<GrowingTextField *>(QStringLiteral("handleCaption-t-12"));
    QVERIFY(caption);
    // The card's body shows the card's surface, not a flat box of the palette's grey.
    VERIFY_SCROLL_AREAS_CLEAR(page);
    // Opens the return prompt and cancels it. A return sent by mistake would come ahead of the two
    // writes compared below.
    QTest::mouseClick(page->findChild<QAbstractButton *>("handleReviewReturn"), Qt::LeftButton);
    QTRY_VERIFY(page->findChild<MacReasonPrompt *>(QStringLiteral("reasonPrompt")));
    saveScreenshot(m_view.get(), "handle-review-return-prompt");
    QTest::mouseClick(
        page->findChild<MacReasonPrompt *>()->findChild<QAbstractButton *>("reasonPromptCancel"),
        Qt::LeftButton);
    QTRY_VERIFY(!page->findChild<MacReasonPrompt *>(QStringLiteral("reasonPrompt")));
    caption->setFocus();
    QTest::keyClicks(caption, QStringLiteral(" new caption"));
    // The caption grows with its text, well past two lines, and keeps the whole text in view.
    const int linesBefore = caption->lineCount();
    const int heightBefore = caption->height();
    QVERIFY(caption->parentWidget()->height() >= 44);
    QTest::keyClicks(caption, QStringLiteral(" and the words of a long caption").repeated(6));
    // The count must pass the larger of 2 and the earlier count: from 1 line it has to reach 3,
    // from 4 lines it has to reach 5.
    QTRY_VERIFY(caption->lineCount() > std::max(2, linesBefore));
    QTRY_VERIFY(caption->height() > heightBefore);
    // A maximum of 0 means there is nothing to scroll, so no line is hidden. The next check makes
    // sure the parent has grown too and does not clip the field.
    QCOMPARE(caption->verticalScrollBar()->maximum(), 0);
    QTRY_VERIFY(caption->height() <= caption->parentWidget()->height());
    saveScreenshot(m_view.get(), "handle-review-long-caption");
    QTest::mouseClick(page->findChild<QAbstractButton *>("handlePrimaryAction"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!page->model()->reviews()->state().reviewItem, 10000);
    // The edited caption has to be saved before the pass is sent. Only the first two writes are
    // compared; later ones are ignored.
    QCOMPARE(writes().mid(0, 2),
             (QStringList {"PATCH /app/tasks/t-12", "POST /app/tasks/t-12/pass-screen"}));

    // A dispatch: split the times, pick people and deadlines, dispatch.
    m_service->clearRequests();
    QTest::mouseClick(page->findChild<NoticeFilterTab *>("noticeFilterTab-派单"), Qt::LeftButton);
    clickRow(QStringLiteral("ds1"));
    QTRY_VERIFY(page->findChild<HandleCard *>(QStringLiteral("handleDispatchCard")));
    VERIFY_SCROLL_AREAS_CLEAR(page);
    saveScreenshot(m_view.get(), "handle-dispatch-shared");
    NoticePageModel *model = page->model();
    auto *splitTimes = page->findChild<MacSegmentedControl *>("handleSplitTimes");
    // The segments are areas within one widget, so the click is aimed at the middle of a segment's
    // rectangle.
    QTest::mouseClick(splitTimes, Qt::LeftButton, {}, splitTimes->segmentRect(1).center());
    // The rebuilt rows are shown by the event loop.
    QTRY_VERIFY(page->findChild<QAbstractButton *>("handleTimePicker-ds2")
                && page->findChild<QAbstractButton *>("handleTimePicker-ds2")->isVisible());
    saveScreenshot(m_view.get(), "handle-dispatch-split");
    // Only the id is filled in, yet the picker is expected to show a name further down.
    ProjectPerson camera;
    camera.id = SampleOrganisation::cameraId;
    auto *picker = page->findChild<QAbstractButton *>("handlePersonPicker-shared");
    QVERIFY(picker->findChild<QWidget *>("handlePersonNone")->isVisible());
    // Picks through the flow instead of the picker's own interface, under the key shared by the
    // whole row. No events are processed before the checks that follow, so the picker has to
    // update within this call.
    model->dispatch()->pickDispatchPerson(camera, HandleDispatchFlow::sharedKey);
    // The picker shows the chosen person's avatar and name instead of the plus.
    QVERIFY(!picker->findChild<QWidget *>("handlePersonNone")->isVisible());
    auto *avatar = picker->findChild<KelvraAvatar *>("handlePersonAvatar");
    QVERIFY(avatar->isVisible());
    auto *name = picker->findChild<QLabel *>("handlePersonName");
    QVERIFY(!name->text().isEmpty());
    QCOMPARE(avatar->initial(), KelvraAvatar::initialOf(name->text()));
    QVERIFY(picker->accessibleName().endsWith(QLatin1Char(' ') + name->text()));
    saveScreenshot(m_view.get(), "handle-dispatch-person");
    // Read once and reused, because two separate readings could differ by milliseconds and ds1 and
    // ds2 would no longer have equal deadlines.
    const QDateTime due = QDateTime::currentDateTimeUtc().addDays(2);
    model->dispatch()->setDispatchDue(due, QStringLiteral("ds1"));
    model->dispatch()->setDispatchDue(due, QStringLiteral("ds2"));
    model->dispatch()->setDispatchDue(due.addSecs(3600), QStringLiteral("ds3"));
    QTest::mouseClick(page->findChild<QAbstractButton *>("handlePrimaryAction"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!model->dispatch()->state().dispatchItem, 10000);
    // Three tasks go out in two requests: ds1 and ds2 have the same person and deadline, while ds3
    // is due 3600 seconds later and needs its own.
    QCOMPARE(writes().filter(QStringLiteral("/dispatch")).size(), 2);

    // A publish dispatch shows its cover.
    QTest::mouseClick(page->findChild<NoticeFilterTab *>("noticeFilterTab-发布"), Qt::LeftButton);
    clickRow(QStringLiteral("pb1"));
    QTRY_VERIFY(model->dispatch()->state().dispatchItem);
    saveScreenshot(m_view.get(), "handle-publish-dispatch");
    // Closes the card without dispatching, so pb1 stays as it was seeded.
    model->dispatch()->closeDispatch();

    // Termination of a dispatch with a reason.
    m_service->clearRequests();
    QTest::mouseClick(page->findChild<NoticeFilterTab *>("noticeFilterTab-派单"), Qt::LeftButton);
    clickRow(QStringLiteral("t-26"));
    QTRY_VERIFY(model->dispatch()->state().dispatchItem);
    QTest::mouseClick(page->findChild<QAbstractButton *>("handleDispatchTerminate"),
                      Qt::LeftButton);
    auto *prompt = page->findChild<MacReasonPrompt *>(QStringLiteral("reasonPrompt"));
    // The macro evaluates its expression again on each try, so the lookup is repeated and the
    // pointer is set for the lines below.
    QTRY_VERIFY(prompt = page->findChild<MacReasonPrompt *>(QStringLiteral("reasonPrompt")));
    prompt->findChild<QPlainTextEdit *>()->insertPlainText(QStringLiteral("客户取消"));
    saveScreenshot(m_view.get(), "handle-termination-prompt");
    QTest::mouseClick(prompt->findChild<QAbstractButton *>("reasonPromptConfirm"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!model->dispatch()->state().dispatchItem, 10000);
    // Exactly one write is allowed here, unlike the review check, which looks at the first two
    // only.
    QCOMPARE(writes(), QStringList {"POST /app/tasks/t-26/terminate"});
}

void TestHandleCentreWindow::tappedNotificationOpensItsPanel()
{
    NoticePage *page = openHandleCentre();
    QVERIFY(page);
    IOSNotificationSettings &settings = IOSNotificationSettings::shared();
    // Hands the payload straight to the delegate, with the signed-in account's id and the page
    // already open.
    IOSNotificationDelegate::didReceiveNotificationResponse(
        {{"accountID", m_store->account()->openId},
         {"route", "handle"},
         {"taskIDs", QStringList {QStringLiteral("t-12")}}},
        settings);
    QTRY_VERIFY_WITH_TIMEOUT(page->model()->reviews()->state().reviewItem, 10000);
    // The settings object is shared by the process and outlives this test, so the destination must
    // be used up once the panel has opened.
    QVERIFY(!settings.pendingHandleDestination());
    QCOMPARE(page->model()->reviews()->state().reviewItem->task.serverId(), QStringLiteral("t-12"));
}

QTEST_MAIN(TestHandleCentreWindow)
#include "tst_HandleCentreWindow.moc"
