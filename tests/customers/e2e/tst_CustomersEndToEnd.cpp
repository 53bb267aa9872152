/*
 * Drives the customers pane with simulated mouse, key and input method events against a local
 * service, and checks both what the widgets show and which requests reach the service. One long
 * test signs in, creates a customer, edits a linked one, deletes both together and ends on an
 * empty list. The steps build on each other: the record created first and the one edited next are
 * the two deleted later, so their order matters. The helpers before the test class read the
 * service's request log, enter text, press dialog buttons and set up the window.
 */
#include "CustomerDeletion.h"
#include "CustomerFormModel.h"
#include "CustomerFormSheet.h"
#include "CustomerSelection.h"
#include "CustomersPage.h"
#include "CustomersPageModel.h"
#include "DetachedWork.h"
#include "DirectoryReload.h"
#include "EmptyValueMark.h"
#include "FormTextFieldRow.h"
#include "GlassCardSurface.h"
#include "KelvraAnchoredPopover.h"
#include "MacFormActionButton.h"
#include "MacOverlayHost.h"
#include "MenuFieldLabel.h"
#include "Motion.h"
#include "PageWash.h"
#include "PendingItemConfirmation.h"
#include "ProfilePaneHoverRow.h"
#include "ProfilePaneIcon.h"
#include "ProfilePaneList.h"
#include "ProfilePaneSourceRow.h"
#include "ProfileSelectAction.h"
#include "ProfileSelectBar.h"
#include "Scheduler.h"
#include "SettledWindow.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

void saveSettledScreenshot(QWidget *widget, const QString &name)
{
    // Screenshots are opt-in. With the variable unset or empty the function returns before the
    // settling wait, so an ordinary run spends no time on it.
    if (qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR"))
        return;
    waitUntilSettled(widget);
    saveScreenshot(widget, name);
}

// A caller notes requests().size() before an action and passes it as from, which leaves out the
// requests of earlier steps. A line is the method, a space and the path, such as "POST
// /app/customers"; bodies are not compared here.
QStringList exchangesSince(const LocalService &service, qsizetype from)
{
    QStringList lines;
    const QList<RecordedRequest> requests = service.requests();
    for (qsizetype i = from; i < requests.size(); ++i)
        lines << QString::fromLatin1(requests.at(i).method) + QLatin1Char(' ')
                + requests.at(i).path;
    return lines;
}

QJsonObject lastBodyTo(const LocalService &service, const QByteArray &method, const QString &path)
{
    const QList<RecordedRequest> requests = service.requests();
    // Goes from the newest request back, so of several that match the latest one counts. With no
    // match, or a body that is no JSON object, the result is an empty object and the caller's
    // comparison fails on it.
    for (qsizetype i = requests.size() - 1; i >= 0; --i) {
        if (requests.at(i).method == method && requests.at(i).path == path)
            return QJsonDocument::fromJson(requests.at(i).body).object();
    }
    return {};
}

// Chinese text arrives through the input method, as a committed string.
void typeText(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QInputMethodEvent event;
    // A commit string replaces the selected text, or goes in at the cursor when nothing is
    // selected. The edit step relies on this: it calls selectAll() first, so the new name takes
    // the place of the old one.
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

// Gives the dialog up to 3 seconds to appear. False means that no dialog came or that none of its
// buttons has this object name; the label on the button plays no part.
bool pressDialogButton(PendingItemConfirmation *confirmation, const QString &name)
{
    if (!QTest::qWaitFor([&] { return confirmation->dialog() != nullptr; }, 3000))
        return false;
    for (QAbstractButton *button : confirmation->dialog()->buttons()) {
        if (button->objectName() == name) {
            // The click may close the dialog, so the function returns without using it again.
            button->click();
            return true;
        }
    }
    return false;
}

// The pane as the profile page will hold it: on the page wash, in a glass card.
struct PaneWindow
{
    // Held by value: the layouts, the card and the page are its children and go with it. page is
    // therefore only a borrowed pointer, valid as long as this struct.
    PageWash window {PageWashKind::Profile};
    CustomersPage *page = nullptr;

    // The model is not owned here and has to outlive the pane; the test declares it first, so it
    // is destroyed after.
    explicit PaneWindow(CustomersPageModel *model)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(40, 40, 40, 40);
        auto *card = new GlassCardSurface(&window);
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(0, 0, 0, 0);
        page = new CustomersPage(model, card);
        cardLayout->addWidget(page);
        layout->addWidget(card);
        window.resize(1180, 760);
    }
};

} // namespace

class CustomersEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Motion::overrideReduceMotion(true); }

    void createEditAndBatchDelete()
    {
        useOwnSettings("tst_CustomersEndToEnd");
        // The locals from here on are declared in the order they depend on each other: service,
        // vault, store, model, pane. Destruction runs the other way, so the window goes first and
        // the service last.
        LocalService service;
        QVERIFY(service.listenOnLoopback());
        MemoryVault vault;
        const QString member = SampleOrganisation::superAdminId;
        saveSessionOf(service, member);
        auto store = makeStore(service, vault, SampleOrganisation::tokenFor(member));
        // Waits for a recorded refresh as well as for the sign-in, since the steps below need
        // customers to work on.
        QVERIFY(waitUntil([&] { return store->isSignedIn() && store->lastRefreshedAt(); }));
        CustomersPageModel model(store.get(), Scheduler::system());
        PaneWindow pane(&model);
        CustomersPage *page = pane.page;
        pane.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane.window));
        QVERIFY(waitUntil([&] { return !page->listedIds().isEmpty(); }));
        // The first filter row counts all rows of the model: 12 rows would read "12条".
        QCOMPARE(page->filterRows().first()->detail(),
                 QString::number(model.rows().size()) + QStringLiteral("条"));
        saveSettledScreenshot(&pane.window, QStringLiteral("e2e-customers-list"));

        // 添加: the create panel, filled in and saved.
        QTest::mouseClick(page->addIcon(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page->formPanel() != nullptr; }));
        auto *sheet = page->formPanel()->findChild<CustomerFormSheet *>();
        QVERIFY(sheet);
        QVERIFY(!sheet->model()->existing());
        typeText(sheet->nameRow()->field(), QStringLiteral("云岭茶业"));
        QTest::keyClicks(sheet->phoneRow()->field(), QStringLiteral("13900000099"));
        QTest::mouseClick(sheet->kindButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return sheet->kindPicker()->isVisible(); }));
        // The picker was opened with a click, but the choice is made on the model. The picker has
        // to be closed by the time pickKind() returns, as the next check does not wait.
        sheet->model()->pickKind(QStringLiteral("合作中"));
        QVERIFY(!sheet->kindPicker()->isVisible());
        saveSettledScreenshot(&pane.window, QStringLiteral("e2e-customer-form-new"));
        qsizetype from = service.requests().size();
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page->formPanel() == nullptr; }));
        // The whole list is compared, so an extra request sent before the panel is seen closed
        // fails the test too.
        QCOMPARE(exchangesSince(service, from), QStringList {"POST /app/customers"});
        QCOMPARE(
            lastBodyTo(service, "POST", "/app/customers"),
            (QJsonObject {{"name", "云岭茶业"}, {"kind", "合作中"}, {"phone", "13900000099"}}));
        // The filter now stands on the new customer's kind, and the new customer comes first both
        // in the model and in the list.
        QCOMPARE(model.kindFilter(), QStringLiteral("合作中"));
        const QString created = model.rows().first().id;
        QCOMPARE(page->listedIds().first(), created);

        // A customer with linked projects: the edit panel with its cards; the kind is locked.
        const auto linked = std::find_if(model.visibleRows().cbegin(), model.visibleRows().cend(),
                                         [](const auto &row) { return row.projectIds.size() > 0; });
        QVERIFY(linked != model.visibleRows().cend());
        // A copy, because the save and the deletion change the model's rows while the id, name and
        // links are still compared further down.
        const AppCustomerRecord edited = *linked;
        auto *row = page->list()->rowForKey(edited.id);
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page->formPanel() != nullptr; }));
        // Looked up again: the earlier sheet belonged to the panel that has closed.
        sheet = page->formPanel()->findChild<CustomerFormSheet *>();
        QVERIFY(sheet->model()->existing());
        QCOMPARE(sheet->nameRow()->text(), edited.name);
        QCOMPARE(sheet->linkedCards().size(), edited.projectIds.size());
        QVERIFY(sheet->model()->isKindLocked());
        QTest::mouseClick(sheet->kindButton(), Qt::LeftButton);
        QVERIFY(!sheet->kindPicker()->isVisible());
        saveSettledScreenshot(&pane.window, QStringLiteral("e2e-customer-form-edit"));
        sheet->nameRow()->field()->selectAll();
        typeText(sheet->nameRow()->field(), edited.name + QStringLiteral("（新）"));
        from = service.requests().size();
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page->formPanel() == nullptr; }));
        // The links are read again right before the edit goes out.
        QCOMPARE(exchangesSince(service, from),
                 (QStringList {"GET /app/customers", "PATCH /app/customers/" + edited.id}));
        const QJsonObject patch = lastBodyTo(service, "PATCH", "/app/customers/" + edited.id);
        QCOMPARE(patch.value("name").toString(), edited.name + QStringLiteral("（新）"));
        // Only the name was changed, yet the links go out with it, in the same order as before.
        QCOMPARE(patch.value("projectIds").toArray(),
                 QJsonArray::fromStringList(edited.projectIds));

        // Select mode: two customers chosen, then deleted together.
        QTest::mouseClick(page->selectIcon(), Qt::LeftButton);
        QVERIFY(model.selection().isSelecting());
        QVERIFY(page->selectBar()->isVisible());
        // In select mode a click on a row chooses it; the same click opened the edit panel before.
        QTest::mouseClick(page->list()->rowForKey(created), Qt::LeftButton);
        QTest::mouseClick(page->list()->rowForKey(edited.id), Qt::LeftButton);
        QCOMPARE(model.selectedVisibleIds().size(), 2);
        QVERIFY(page->batchDeleteAction()->isEnabled());
        saveSettledScreenshot(&pane.window, QStringLiteral("e2e-customers-select"));
        QTest::mouseClick(page->batchDeleteAction(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return page->batchConfirmation()->dialog() != nullptr; }));
        QCOMPARE(page->batchConfirmation()->dialog()->text(), QStringLiteral("删除这 2 位客户？"));
        QCOMPARE(page->batchConfirmation()->dialog()->informativeText(),
                 QStringLiteral("删除后不能恢复。"));
        from = service.requests().size();
        // Taken before the deletion removes the rows. The expected requests follow this order, not
        // the order of the clicks.
        const QStringList chosen = model.selectedVisibleIds();
        QVERIFY(pressDialogButton(page->batchConfirmation(), QStringLiteral("confirmationAction")));
        QVERIFY(waitUntil([&] { return !model.deletion().isDeleting(); }));
        QStringList expected;
        for (const QString &id : chosen)
            expected << "GET /app/me"
                     << "DELETE /app/customers/" + id + "/trash";
        // Each customer takes two requests, one after the other, so two customers give four lines.
        // mid() cuts off what follows them, such as a new read of the directory.
        QCOMPARE(exchangesSince(service, from).mid(0, expected.size()), expected);
        QVERIFY(!page->listedIds().contains(created));
        QVERIFY(!page->listedIds().contains(edited.id));
        QVERIFY(service.state().organisation().customer(created).isEmpty());

        // A state without customers.
        QTest::mouseClick(page->selectIcon(), Qt::LeftButton);
        QTest::mouseClick(page->filterRows().last(), Qt::LeftButton);
        QCOMPARE(model.kindFilter(), QStringLiteral("已结束"));
        QVERIFY(waitUntil([&] { return page->emptyMark()->isVisible(); }));
        // With nothing listed there is nothing to select.
        QVERIFY(!page->selectIcon()->isEnabled());
        saveSettledScreenshot(&pane.window, QStringLiteral("e2e-customers-empty"));
        // The directory check that follows the end of a deletion has nothing left to read before
        // the pane goes: the list was last read for the directory as it is now, and no read the
        // page started in the background is still under way.
        const auto *reload = model.findChild<DirectoryReload *>();
        QVERIFY(reload);
        QVERIFY(waitUntil([&] {
            return !reload->isBusy() && reload->applied() == store->directoryGeneration()
                && DetachedWork::running() == 0;
        }));
        // The check itself was put on the loop's next turn; it runs there and finds nothing.
        QCoreApplication::processEvents();
        // A read started by that check would show up in this count.
        QVERIFY(DetachedWork::running() == 0);
    }
};

QTEST_MAIN(CustomersEndToEnd)
#include "tst_CustomersEndToEnd.moc"
