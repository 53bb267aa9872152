/*
 * Runs the film study page inside a signed-in main window against a local service, and checks both
 * what the widgets show and which requests the service recorded. The long test takes one study
 * through creation, a failed and then a held edit, deletion and undo. Its steps build on each
 * other: the id and version left by one step are what the next one expects. The short test signs
 * in as another member and checks whose studies are listed. Answers arrive asynchronously, so each
 * step waits for a visible result before the next begins.
 */
#include "Clock.h"
#include "FilmStudyDeletionFlow.h"
#include "FilmStudyForm.h"
#include "FilmStudyFormModel.h"
#include "FilmStudyListColumn.h"
#include "FilmStudyPage.h"
#include "FilmStudyPageModel.h"
#include "FilmStudyTextInput.h"
#include "FilmStudyWorkspace.h"
#include "KelvraStyle.h"
#include "LocalFault.h"
#include "MacOverlayHost.h"
#include "MacSidebar.h"
#include "MacSidebarTabButton.h"
#include "MainWindowModel.h"
#include "Motion.h"
#include "SettledWindow.h"
#include "ShellTestSupport.h"
#include "SignedInMainWindow.h"
#include "TodayView.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QtTest>

namespace {

// An edit or a deletion adds a slash and the study's id to this path; a restore adds "/restore"
// after the id.
const QString listPath = QStringLiteral("/app/film-studies");

void saveSettledScreenshot(QWidget *widget, const QString &name)
{
    // Without the variable the function returns before the wait below, so an ordinary run spends
    // no time on pictures.
    if (qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR"))
        return;
    waitUntilSettled(widget);
    saveScreenshot(widget, name);
}

// Path and method must match exactly, so a PATCH to one study is not counted under the list path.
// The service's order is kept, which lets a test read attempts as at(0) and at(1).
QList<RecordedRequest> requestsOf(const LocalService &service, const QByteArray &method,
                                  const QString &path)
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : service.requests()) {
        if (request.method == method && request.path == path)
            found << request;
    }
    return found;
}

QJsonObject bodyOf(const RecordedRequest &request)
{
    // A body that is not a JSON object yields an empty object, so a later lookup gives an
    // undefined value and the comparison fails there.
    return QJsonDocument::fromJson(request.body).object();
}

// Text as an input method commits it.
void typeInto(QWidget *field, const QString &text)
{
    // The text goes in at the field's cursor in a single event, so Chinese characters and line
    // breaks need no key presses. A caller that wants it elsewhere moves the cursor first.
    field->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

FilmStudyPage *openFilmStudies(TodayView &view)
{
    for (MacSidebarTabButton *button : view.findChild<MacSidebar *>()->buttons()) {
        if (button->item() == AppTab::FilmStudies)
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // The cast gives null when the click did not lead to the film study page; callers check for
    // that before using the result.
    return qobject_cast<FilmStudyPage *>(view.currentPage());
}

bool triggerMenuEntry(FilmStudyListColumn *list, const FilmStudyRecord &record, const QString &name)
{
    // Declared outside the loop so that it is still alive when the chosen action is triggered.
    QObject owner;
    for (QAction *action : list->menuActions(record, &owner)) {
        if (action->objectName() == name) {
            action->trigger();
            return true;
        }
    }
    // A missing entry is reported to the caller, whose check then fails at the step that wanted
    // it.
    return false;
}

} // namespace

// Each test makes its own window and service on the stack, so recorded requests and faults end
// with the test.
class FilmStudyEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set once before a window exists, so that the pages are built with reduced motion.
        Motion::overrideReduceMotion(true);
        // The screenshots show the client's own scroll bars and controls.
        KelvraStyle::install();
    }

    // The version runs through the whole test: the study is created as 1, both saves send 1, the
    // row then holds 2, the deletion sends 2, and the restore sends the version the deletion left.
    void addEditDeleteAndUndo()
    {
        useOwnSettings("tst_FilmStudyEndToEnd");
        const QString member = SampleOrganisation::superAdminId;
        SignedInMainWindow window;
        QVERIFY(window.start(member));
        LocalService &service = window.service;
        TodayView &view = *window.view;

        FilmStudyPage *page = openFilmStudies(view);
        QVERIFY(page);
        FilmStudyPageModel *pageModel = page->model();
        QVERIFY(waitUntil([&] { return pageModel->visibleRows().size() >= 10; }));
        QTRY_VERIFY(page->detailForm());
        QVERIFY(page->listColumn()->sectionTitles().contains(QStringLiteral("昨天")));
        saveSettledScreenshot(&view, QStringLiteral("e2e-filmstudy-page"));

        // A new film study in the panel, with untrimmed texts.
        service.clearRequests();
        // The request log was emptied just before this click, so the single POST counted below
        // belongs to this creation.
        QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("filmStudyCreate")),
                          Qt::LeftButton);
        QTRY_VERIFY(page->creationHost() && page->creationHost()->isVisible());
        QWidget *panel = page->creationHost()->content();
        typeInto(panel->findChild<FilmStudyTextInput *>(QStringLiteral("filmStudyTheme")),
                 QStringLiteral(" 雨夜街景的色调 "));
        typeInto(panel->findChild<FilmStudyTextInput *>(QStringLiteral("filmStudyExplanation")),
                 QStringLiteral("冷暖对比，霓虹做主光。"));
        auto *link = panel->findChild<QLineEdit *>(QStringLiteral("filmStudyVideoURL"));
        // The link is entered as copied share text, with words on both sides; the filter button
        // has to cut it down to the bare address.
        typeInto(link, QStringLiteral("复制打开 https://v.douyin.com/iRk3Rain/ 看看"));
        QTest::mouseClick(panel->findChild<QWidget *>(QStringLiteral("filmStudyFilterLink")),
                          Qt::LeftButton);
        QCOMPARE(link->text(), QStringLiteral("https://v.douyin.com/iRk3Rain/"));
        saveSettledScreenshot(&view, QStringLiteral("e2e-filmstudy-new-panel"));
        QTest::mouseClick(panel->findChild<QWidget *>(QStringLiteral("filmStudyConfirm")),
                          Qt::LeftButton);
        // The panel closes only after the save went through, so its disappearance is the signal
        // that the request can be examined.
        QVERIFY(waitUntil([&] { return !page->creationHost(); }));
        const QList<RecordedRequest> created = requestsOf(service, "POST", listPath);
        QCOMPARE(created.size(), 1);
        // The body still has the outer spaces, while the row checked below holds the trimmed
        // theme: trimming happens after the request is built.
        QCOMPARE(bodyOf(created.first()).value("coreTheme").toString(),
                 QStringLiteral(" 雨夜街景的色调 "));
        QVERIFY(!bodyOf(created.first()).contains("version"));
        QVERIFY(created.first().headers.value("authorization").startsWith("Bearer "));
        // Reading the optional directly relies on the creation having selected the new study; the
        // next check ties that id to the first row.
        const QString newId = *pageModel->workspace().selectedID();
        QCOMPARE(pageModel->rows().first().id, newId);
        QCOMPARE(pageModel->rows().first().coreTheme, QStringLiteral("雨夜街景的色调"));

        // Editing it in the detail pane: a failed save, then one held while the sidebar waits.
        QTRY_VERIFY(page->detailForm()
                    && page->detailForm()->model()->editor().record()->id == newId);
        // Looked up only once the detail form holds the new id, since an earlier form's field
        // would belong to another study.
        auto *explanation = page->detailForm()->findChild<FilmStudyTextInput *>(
            QStringLiteral("filmStudyExplanation"));
        // Without this the added line could land inside the existing text, and the endsWith check
        // below would fail.
        explanation->moveCursor(QTextCursor::End);
        typeInto(explanation, QStringLiteral("\n结尾留白三秒。"));
        const QString editPath = listPath + u'/' + newId;
        // The first save is answered with 500. It must leave a hint and keep the edit, so that the
        // same button can send it again.
        service.addFault({.path = editPath, .status = 500, .message = QStringLiteral("服务繁忙")});
        auto *save = page->detailForm()->findChild<QWidget *>(QStringLiteral("filmStudyConfirm"));
        QTRY_VERIFY(save->isVisible());
        saveSettledScreenshot(&view, QStringLiteral("e2e-filmstudy-detail-edited"));
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !page->detailForm()->model()->hint().isEmpty(); }));
        // Holding the second answer keeps the save in flight long enough to see that the sidebar
        // is disabled meanwhile.
        service.addFault({.path = editPath, .kind = LocalFault::Kind::Hold});
        QTest::mouseClick(save, Qt::LeftButton);
        // The count includes the failed attempt, so two means that the retry has reached the
        // service.
        QVERIFY(waitUntil([&] { return requestsOf(service, "PATCH", editPath).size() == 2; }));
        QVERIFY(!view.sidebar()->isEnabled());
        QVERIFY(service.releaseHeld());
        QVERIFY(waitUntil([&] { return !pageModel->workspace().isBusy(); }));
        QTRY_VERIFY(view.sidebar()->isEnabled());
        const QList<RecordedRequest> edits = requestsOf(service, "PATCH", editPath);
        // Both attempts carry one request id, because the retry is the same edit and not a second
        // one.
        QCOMPARE(bodyOf(edits.at(0)).value("requestId"), bodyOf(edits.at(1)).value("requestId"));
        // The version sent is the one the edit started from. The failed attempt did not raise it;
        // only the successful save moves the row to 2.
        QCOMPARE(bodyOf(edits.at(1)).value("version").toInteger(), 1);
        QVERIFY(bodyOf(edits.at(1))
                    .value("explanation")
                    .toString()
                    .endsWith(QStringLiteral("\n结尾留白三秒。")));
        QCOMPARE(pageModel->rows().first().version, 2);

        // Deleting without confirmation, then the undo.
        const FilmStudyRecord saved = pageModel->rows().first();
        QVERIFY(triggerMenuEntry(page->listColumn(), saved, QStringLiteral("filmStudyDelete")));
        QVERIFY(waitUntil([&] { return pageModel->deletion().lastDeletion().has_value(); }));
        QVERIFY(!FilmStudyRules::indexOfId(newId, pageModel->rows()));
        auto *undoBar = page->findChild<QWidget *>(QStringLiteral("filmStudyUndoBar"));
        QTRY_VERIFY(undoBar->isVisible());
        saveSettledScreenshot(&view, QStringLiteral("e2e-filmstudy-undo-bar"));
        const RecordedRequest removal = requestsOf(service, "DELETE", editPath).last();
        QCOMPARE(bodyOf(removal).value("version").toInteger(), 2);
        // Copied before the undo is clicked, so the later comparison does not depend on what the
        // undo does to the last deletion.
        const qint64 deletedVersion = pageModel->deletion().lastDeletion()->version;
        QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("filmStudyUndo")),
                          Qt::LeftButton);
        QVERIFY(waitUntil(
            [&] { return FilmStudyRules::indexOfId(newId, pageModel->rows()).has_value(); }));
        QTRY_VERIFY(!undoBar->isVisible());
        const RecordedRequest restore
            = requestsOf(service, "POST", editPath + QStringLiteral("/restore")).last();
        QCOMPARE(bodyOf(restore).value("version").toInteger(), deletedVersion);
        // Covers the film study requests of every step since the log was emptied, not just the
        // ones examined above.
        for (const RecordedRequest &request : service.requests()) {
            if (request.path.startsWith(listPath))
                QVERIFY2(request.headers.contains("authorization"), qPrintable(request.path));
        }
    }

    void memberSeesOnlyTheirOwn()
    {
        useOwnSettings("tst_FilmStudyEndToEnd");
        const QString member = SampleOrganisation::managerId;
        SignedInMainWindow window;
        QVERIFY(window.start(member));
        TodayView &view = *window.view;
        FilmStudyPage *page = openFilmStudies(view);
        QVERIFY(page);
        // Waiting for a row matters: over an empty list the loop below would pass without checking
        // anything.
        QVERIFY(waitUntil([&] { return !page->model()->visibleRows().isEmpty(); }));
        for (const FilmStudyRecord &record : page->model()->rows())
            QCOMPARE(record.creatorId, member);
        saveSettledScreenshot(&view, QStringLiteral("e2e-filmstudy-member"));
    }
};

// The Q_OBJECT class is declared in this source file, so the include that follows brings in its
// meta-object code; without it the program does not link.
QTEST_MAIN(FilmStudyEndToEnd)
#include "tst_FilmStudyEndToEnd.moc"
