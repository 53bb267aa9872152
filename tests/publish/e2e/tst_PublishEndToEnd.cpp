/*
 * Walks the publish centre in a real main window, from the sidebar to the profile page and into
 * its pane, with mouse and wheel events as input. One long test edits a record's link and time,
 * marks a batch as gifts and deletes a record, in that order and on the same data. After a step it
 * waits for the interface to settle on the result, then reads the service's log to see exactly
 * which requests were sent. Screenshots are taken along the way when a directory is set for them.
 */
#include "AppLanguage.h"
#include "Clock.h"
#include "KelvraDeadlinePopover.h"
#include "MacFormActionButton.h"
#include "MacOverlayHost.h"
#include "MacSidebar.h"
#include "MacSidebarTabButton.h"
#include "MainWindowModel.h"
#include "MenuFieldLabel.h"
#include "Motion.h"
#include "PendingItemConfirmation.h"
#include "ProfilePage.h"
#include "ProfilePaneHoverRow.h"
#include "ProfilePaneIcon.h"
#include "ProfilePaneList.h"
#include "ProfilePaneSourceRow.h"
#include "ProfileSelectAction.h"
#include "ProfileSelectBar.h"
#include "ProfileSourceRow.h"
#include "PublishCenterModel.h"
#include "PublishCenterPage.h"
#include "PublishEditModel.h"
#include "PublishEditSheet.h"
#include "SessionStore.h"
#include "SettledWindow.h"
#include "ShellTestSupport.h"
#include "SignedInMainWindow.h"
#include "TodayView.h"
#include "WheelScrollColumn.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Does nothing unless KELVRA_SCREENSHOT_DIR is set to something, so an ordinary run does not spend
// time waiting for the window to settle.
void saveSettledScreenshot(QWidget *widget, const QString &name)
{
    if (qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR"))
        return;
    waitUntilSettled(widget);
    saveScreenshot(widget, name);
}

// The path has to match in full, so "/app/videos" does not pick up "/app/videos/<id>/trash". from
// skips the start of the log: with 12 requests recorded before a step, passing 12 begins at the
// thirteenth.
QList<RecordedRequest> requestsTo(const LocalService &service, const QByteArray &method,
                                  const QString &path, qsizetype from = 0)
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : service.requests().mid(from)) {
        if (request.method == method && request.path == path)
            found << request;
    }
    return found;
}

// A body that is not a JSON object gives an empty object, so the comparisons on it fail.
QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Looks at the scheme alone; which token follows is not compared.
bool authorised(const RecordedRequest &request)
{
    return request.headers.value("authorization").startsWith("Bearer ");
}

// The view must already hold a sidebar, since the search result is used directly. Null means that
// no button stands for the tab.
MacSidebarTabButton *sidebarButton(TodayView &view, AppTab tab)
{
    for (MacSidebarTabButton *button : view.findChild<MacSidebar *>()->buttons()) {
        if (button->item() == tab)
            return button;
    }
    return nullptr;
}

// Selecting first makes the text replace what was there. It is committed as one input method
// event, so spaces and the line break travel with it and no key presses are played.
void typeLine(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

// Rows are told apart by object name, for example "publishAccount-茶隐·品牌号".
ProfilePaneSourceRow *accountRow(PublishCenterPage *page, const QString &name)
{
    for (ProfilePaneSourceRow *row : page->accountRows()) {
        if (row->objectName() == QStringLiteral("publishAccount-") + name)
            return row;
    }
    return nullptr;
}

// One notch down on the first wheel of the time picker.
void turnWheel(QWidget *picker)
{
    auto *column = picker->findChild<WheelScrollColumn *>();
    // A failed QVERIFY leaves this helper and not its caller; the test is marked as failed but
    // runs on from the next line.
    QVERIFY(column);
    const QPointF at(column->width() / 2.0, column->height() / 2.0);
    // Qt counts wheel angles in eighths of a degree and a common mouse notch is 120, so -120 is
    // one step down. The event is sent straight to the column, wherever the real pointer is.
    QWheelEvent notch(at, column->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(column, &notch);
}

// Waits up to three seconds for the dialog, which may appear some time after the click that asks
// for it. Buttons are found by object name, so their labels do not matter.
bool pressDialogButton(PendingItemConfirmation *confirmation, const QString &name)
{
    if (!QTest::qWaitFor([&] { return confirmation->dialog() != nullptr; }, 3000))
        return false;
    for (QAbstractButton *button : confirmation->dialog()->buttons()) {
        if (button->objectName() == name) {
            button->click();
            // Leaves at once, because the click may close the dialog whose buttons are being
            // walked.
            return true;
        }
    }
    return false;
}

} // namespace

class PublishEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Motion::overrideReduceMotion(true); }

    void editGiftAndDeleteThroughTheProfilePage()
    {
        // The settings are chosen before the language is written, and the inner block ends
        // QSettings, which writes out its changes, before the window is built.
        useOwnSettings("tst_PublishEndToEnd");
        {
            QSettings settings;
            storeAppLanguage(settings, AppLanguage::System);
        }
        const QString member = SampleOrganisation::superAdminId;
        SignedInMainWindow window;
        QVERIFY(window.start(member));
        LocalService &service = window.service;
        TodayView &view = *window.view;
        // Drops the requests made while signing in, so the log starts with this walk.
        service.clearRequests();

        // "我的" → "发布中心".
        QTest::mouseClick(sidebarButton(view, AppTab::Profile), Qt::LeftButton);
        auto *profile = qobject_cast<ProfilePage *>(view.currentPage());
        QVERIFY(profile);
        ProfileSourceRow *entry = nullptr;
        for (ProfileSourceRow *row : profile->entryRows()) {
            if (row->titleText() == QStringLiteral("发布中心"))
                entry = row;
        }
        QVERIFY(entry);
        QTest::mouseClick(entry, Qt::LeftButton);
        PublishCenterPage *page = nullptr;
        QVERIFY(waitUntil([&] {
            // Looked up again on every poll, because the pane may not exist yet; having rows shows
            // that the records have arrived.
            page = qobject_cast<PublishCenterPage *>(profile->pane());
            return page && !page->model()->rows().isEmpty();
        }));
        PublishCenterModel &publish = *page->model();
        QVERIFY(authorised(requestsTo(service, "GET", "/app/videos").constLast()));
        QVERIFY(page->showsList());
        saveSettledScreenshot(&view, QStringLiteral("e2e-publish-center"));

        // A link and a time edited in the sheet.
        ProfilePaneSourceRow *chayin = accountRow(page, QStringLiteral("茶隐·品牌号"));
        QVERIFY(chayin);
        QTest::mouseClick(chayin, Qt::LeftButton);
        QCOMPARE(publish.selectedAccountKey(), QStringLiteral("茶隐·品牌号"));
        // A copy from before the edit; its id and its old time are what the later checks compare
        // with.
        const KelvraVideoRecord edited = publish.visibleRows().first();
        QTRY_VERIFY(page->list()->rowForKey(edited.id));
        QTest::mouseClick(page->list()->rowForKey(edited.id), Qt::LeftButton);
        QTRY_VERIFY(page->sheetPanel() && page->sheetPanel()->isVisible());
        auto *sheet = page->sheetPanel()->findChild<PublishEditSheet *>();
        QVERIFY(sheet);
        typeLine(sheet->linkField(), QStringLiteral("  https://v.example/e2e-edited\n"));
        QTest::mouseClick(sheet->timeButton(), Qt::LeftButton);
        QTRY_VERIFY(sheet->timePicker()->isVisible());
        turnWheel(sheet->timePicker());
        QVERIFY(publish.editing());
        // The distance is taken without its sign, so the check holds whichever way the notch moves
        // the time. A minute, 60000 ms, is the least it must move.
        QTRY_VERIFY(std::llabs(publish.editing()->date().msecsTo(*edited.publishedAt))
                    >= 60 * 1000);
        QVERIFY(sheet->saveButton()->isEnabled());
        saveSettledScreenshot(&view, QStringLiteral("e2e-publish-sheet-time"));
        QTest::mouseClick(sheet->timeButton(), Qt::LeftButton);
        QTRY_VERIFY(!sheet->timePicker()->isVisible());
        saveSettledScreenshot(&view, QStringLiteral("e2e-publish-sheet"));
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        // The panel going away marks the end of the save. The longer limit leaves room for the
        // request, where QTRY_VERIFY would stop after five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!page->sheetPanel(), 20000);
        const QList<RecordedRequest> patches
            = requestsTo(service, "PATCH", "/app/videos/" + edited.id);
        QCOMPARE(patches.size(), 1);
        QVERIFY(authorised(patches.first()));
        const QJsonObject body = bodyOf(patches.first());
        // Both edits travel in one PATCH. QJsonObject gives its keys sorted, and "gift" is absent
        // because it was not touched.
        QCOMPARE(body.keys(), QStringList({"publishedAt", "url"}));
        QCOMPARE(body.value("url").toString(), QStringLiteral("https://v.example/e2e-edited"));
        // The time is sent as milliseconds since the epoch, a size a double still holds exactly.
        QVERIFY(std::llabs(qint64(body.value("publishedAt").toDouble())
                           - edited.publishedAt->toMSecsSinceEpoch())
                >= 60 * 1000);
        // The batch and the deletion after it need several rows in this account, so the list is
        // waited for here.
        QTRY_VERIFY(publish.visibleRows().size() > 1);
        bool stored = false;
        for (const KelvraVideoRecord &record : publish.rows())
            stored = stored
                || (record.id == edited.id
                    && record.url == QStringLiteral("https://v.example/e2e-edited"));
        QVERIFY(stored);

        // Batch "赠送": records already marked are not sent.
        QTest::mouseClick(page->selectIcon(), Qt::LeftButton);
        QVERIFY(page->selectBar()->isVisible());
        // Splits up to three leading rows by their present mark: those in counted should be sent,
        // those in gifts skipped.
        QStringList counted, gifts;
        for (const KelvraVideoRecord &record : publish.visibleRows().mid(0, 3))
            (record.gift ? gifts : counted) << record.id;
        for (const QString &id : counted + gifts)
            QTest::mouseClick(page->list()->rowForKey(id), Qt::LeftButton);
        QCOMPARE(publish.selectedVisibleIds().size(), counted.size() + gifts.size());
        saveSettledScreenshot(&view, QStringLiteral("e2e-publish-select"));
        QVERIFY(page->giftAction()->isEnabled());
        // The record edited above may be one of these rows and already has a PATCH in the log.
        // Counting from here keeps that one out; otherwise it would show two.
        const qsizetype batchFrom = service.requests().size();
        QTest::mouseClick(page->giftAction(), Qt::LeftButton);
        // An idle model alone could also mean that the batch has not begun. The emptied selection
        // shows that it went through.
        QTRY_VERIFY_WITH_TIMEOUT(!publish.isWorking() && publish.selectedVisibleIds().isEmpty(),
                                 20000);
        for (const QString &id : counted) {
            const QList<RecordedRequest> sent
                = requestsTo(service, "PATCH", "/app/videos/" + id, batchFrom);
            QCOMPARE(sent.size(), 1);
            QVERIFY(authorised(sent.first()));
            QCOMPARE(bodyOf(sent.first()), QJsonObject({{"gift", "是"}}));
        }
        for (const QString &id : gifts)
            QVERIFY(requestsTo(service, "PATCH", "/app/videos/" + id, batchFrom).isEmpty());
        QVERIFY(publish.isSelecting());
        // Selection mode outlasts the batch and has to be left by hand, or the click below would
        // select the row and not open its sheet.
        QTest::mouseClick(page->selectIcon(), Qt::LeftButton);
        QVERIFY(!publish.isSelecting());

        // Deletion from the sheet, after its confirmation.
        const QString doomed = publish.visibleRows().last().id;
        QTest::mouseClick(page->list()->rowForKey(doomed), Qt::LeftButton);
        QTRY_VERIFY(page->sheetPanel() && page->sheetPanel()->isVisible());
        // Fetched again because the earlier pointer belonged to the panel that closed after
        // saving.
        sheet = page->sheetPanel()->findChild<PublishEditSheet *>();
        QVERIFY(sheet->deleteButton());
        QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(sheet->confirmation()->dialog());
        QMessageBox *dialog = sheet->confirmation()->dialog();
        QCOMPARE(dialog->text(), QStringLiteral("删除这条发布？"));
        QCOMPARE(dialog->informativeText(), QStringLiteral("删除后不能恢复。"));
        saveSettledScreenshot(&view, QStringLiteral("e2e-publish-confirm"));
        // A dialog that is a window of its own is not part of the view's picture, so it gets a
        // second one. The variable is tested here because saveScreenshot is called directly.
        if (!qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR") && dialog->isWindow()) {
            waitUntilSettled(dialog);
            saveScreenshot(dialog, QStringLiteral("e2e-publish-confirm-dialog"));
        }
        QVERIFY(pressDialogButton(sheet->confirmation(), QStringLiteral("confirmationAction")));
        QTRY_VERIFY_WITH_TIMEOUT(!page->sheetPanel(), 20000);
        const QList<RecordedRequest> trashed
            = requestsTo(service, "DELETE", "/app/videos/" + doomed + "/trash");
        QCOMPARE(trashed.size(), 1);
        QVERIFY(authorised(trashed.first()));
        // With no rows the loop below would pass without comparing anything.
        QTRY_VERIFY(!publish.rows().isEmpty());
        for (const KelvraVideoRecord &record : publish.rows())
            QVERIFY(record.id != doomed);
        saveSettledScreenshot(&view, QStringLiteral("e2e-publish-after"));
    }
};

QTEST_MAIN(PublishEndToEnd)
#include "tst_PublishEndToEnd.moc"
