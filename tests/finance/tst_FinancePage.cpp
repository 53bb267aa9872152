/*
 * Drives the finance page's widgets with mouse and key events against a store served by a local
 * fake service, then checks what the widgets show, what the models hold and which requests the
 * service recorded. Most tests call makePage, which builds the model, puts the page on it and
 * waits until the first rows are in. A fault of kind Hold keeps an answer back so that a test can
 * look at the state in between, and releaseHeld lets it finish. The page works on the model and
 * the model on the fixture's store and clock, so they are taken down in that order. Some tests
 * show a ReceiptFormSheet by itself, with a form model of their own and no page.
 */
#include "DetachedTask.h"
#include "FinanceDeletion.h"
#include "FinanceDropdown.h"
#include "FinanceLedger.h"
#include "FinanceLedgerCard.h"
#include "FinanceLedgerIcon.h"
#include "FinanceLedgerListModel.h"
#include "FinanceLedgerModel.h"
#include "FinancePage.h"
#include "FinancePageModel.h"
#include "FinanceRecordDropdown.h"
#include "FinanceReportCalendarView.h"
#include "FormTextFieldRow.h"
#include "KelvraFeedback.h"
#include "LocalFault.h"
#include "MacOverlayHost.h"
#include "MacSegmentedControl.h"
#include "MacSwitch.h"
#include "Palette.h"
#include "PendingItemConfirmation.h"
#include "PermissionDeleteTarget.h"
#include "ProgressSpinner.h"
#include "ReceiptFormModel.h"
#include "ReceiptFormSheet.h"
#include "SampleOrganisation.h"
#include "ServiceState.h"
#include "ShanghaiCalendar.h"
#include "ShellTestSupport.h"
#include "StaffPermissions.h"
#include "StoreFixture.h"
#include "WithinViewport.h"
#include <QMessageBox>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QtTest>

class tst_FinancePage : public StoreFixtureTest
{
    Q_OBJECT

    std::unique_ptr<FinancePageModel> m_model;
    // Built on the raw pointer of m_model and declared after it, so it is destroyed first. The
    // fixture belongs to the base class and outlives both.
    std::unique_ptr<FinancePage> m_page;
    // Points into the current fixture. A test that replaces m_fixture leaves these pointers stale
    // until makePage fills them again, so the page must be made after the fixture.
    PageContext m_context;

    // Builds model and page for the current fixture and waits up to 15 seconds for the first load.
    // With standalone false the model is the one for the profile pane, which has no dashboard.
    // QVERIFY returns from the function it stands in, so a timeout here marks the test as failed
    // and hands control back to the caller.
    void makePage(bool standalone = true)
    {
        // The old page has to go before m_model.reset deletes the model it was built on.
        m_page.reset();
        m_context.store = &store();
        m_context.clock = &m_fixture->clock;
        m_model.reset(standalone ? new FinancePageModel(m_context)
                                 : FinancePageModel::initForProfilePane(m_context));
        m_page = std::make_unique<FinancePage>(m_model.get());
        m_page->resize(1100, 760);
        m_page->show();
        // An ended load is not enough: the tests click and open records, so there must be rows as
        // well.
        QVERIFY(QTest::qWaitFor([&] { return !m_model->isLoading() && !m_model->rows().isEmpty(); },
                                15000));
    }

    // Gives the first row that is not derived and whose amount may be read, taken from the rows
    // the ledger's filters let through. When there is none it returns a default record with an
    // empty id, so a caller that depends on the record can check the id.
    AppReceiptRecord firstOrdinary() const
    {
        for (const AppReceiptRecord &record : m_model->ledger().visibleRows()) {
            if (!record.derived && record.amountVisible)
                return record;
        }
        return {};
    }

    // Searches the whole tree below the page by object name and returns null when there is no such
    // widget. Tests use that to tell a widget that was never built from one that is merely hidden.
    template<class T> T *child(const QString &name) const { return m_page->findChild<T *>(name); }

private slots:
    void initTestCase() { useTestSettings(); }
    // Qt Test runs this before every test function and every data row, so faults, recorded
    // requests and edited records of one row do not reach the next.
    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->signIn());
    }
    // The reverse of the order of building: the page lets go of the model, and the model of the
    // store and clock, before the fixture that owns them is destroyed.
    void cleanup()
    {
        m_page.reset();
        m_model.reset();
        m_fixture.reset();
    }

    // Builds the page by hand, since makePage waits for the load to end and would wait in vain
    // while the answer is held.
    void anEmptyPageSaysItIsLoading()
    {
        // Has to be in place before the page exists: the page starts its first load without a call
        // from the test, and an answer that came early would leave no loading state to look at.
        service().addFault({.path = "/app/finance/transactions", .kind = LocalFault::Kind::Hold});
        m_context.store = &store();
        m_context.clock = &m_fixture->clock;
        m_model.reset(new FinancePageModel(m_context));
        m_page = std::make_unique<FinancePage>(m_model.get());
        m_page->show();
        QVERIFY(m_model->isLoading());
        QCOMPARE(m_page->hintLine()->message(), QStringLiteral("正在读取流水"));
        // Polled, because the request may not have reached the service yet and there is nothing to
        // release until it has.
        QVERIFY(QTest::qWaitFor([&] { return service().releaseHeld(); }));
        QVERIFY(QTest::qWaitFor([&] { return !m_model->isLoading(); }, 15000));
        QVERIFY(!m_page->hintLine()->isVisible());
        // A page that holds records shows no loading line while it reloads.
        service().addFault({.path = "/app/finance/transactions", .kind = LocalFault::Kind::Hold});
        // Started without being awaited: the load cannot end while its answer is held, so waiting
        // for it here would never return. isLoading is read right after, with no turn of the event
        // loop between, so load() must set it before it first suspends.
        runDetached(m_model->load(), "test: reload");
        QVERIFY(m_model->isLoading());
        QVERIFY(!m_page->hintLine()->isVisible());
        QVERIFY(QTest::qWaitFor([&] { return service().releaseHeld(); }));
        QVERIFY(QTest::qWaitFor([&] { return !m_model->isLoading(); }, 15000));
    }

    // In the standalone page the dashboard and the ledger card both exist from the start, and
    // moving between them changes which one is visible. That is why the checks ask for visibility
    // and not for null.
    void sidebarMovesBetweenDashboardAndLedger()
    {
        makePage();
        QVERIFY(child<QWidget>("financeDashboardHeader")->isVisible());
        QVERIFY(!m_page->ledgerCard()->isVisible());
        QTest::mouseClick(child<QAbstractButton>("financeOpenLedger"), Qt::LeftButton);
        QVERIFY(m_page->ledgerCard()->isVisible());
        QVERIFY(child<QWidget>("financeLedgerHeader")->isVisible());
        QListView *list = m_page->ledgerCard()->list();
        // The list has one row for each index the ledger lets through. The cast brings the
        // container's size to the int that rowCount returns, as QCOMPARE wants equal types.
        QCOMPARE(list->model()->rowCount(), int(m_model->ledger().visibleIndices().size()));
        // Rows are painted and have no widgets of their own, so this role is what a screen reader
        // gets to read. An empty text would leave the row silent.
        QVERIFY(!list->model()->index(0, 0).data(Qt::AccessibleTextRole).toString().isEmpty());
        QTest::mouseClick(child<QAbstractButton>("financeBackToDashboard"), Qt::LeftButton);
        QVERIFY(!m_page->ledgerCard()->isVisible());
    }

    // Here the dashboard's header and date picker are not built at all, so the lookups give null,
    // and the ledger is visible without anyone opening it.
    void theProfilePaneShowsTheLedgerAlone()
    {
        makePage(false);
        QVERIFY(!child<QWidget>("financeDashboardHeader"));
        QVERIFY(!child<QWidget>("financeReportDatePicker"));
        QVERIFY(m_page->ledgerCard()->isVisible());
        // The add icon opens the new-record panel without touching the status filter.
        QTest::mouseClick(child<QAbstractButton>("financeAddIcon"), Qt::LeftButton);
        QVERIFY(m_page->recordPanel());
        QVERIFY(m_model->ledger().filters().status.isEmpty());
    }

    // Opening one panel closes the other: after the click on the search icon filterPanel() gives
    // null. The test goes on to show that typing filters the list at once and that clearing brings
    // the same number of rows back.
    void searchAndFilterPanelsOpenOneAtATime()
    {
        makePage();
        m_model->openLedger();
        QTest::mouseClick(m_page->ledgerCard()->filterIcon(), Qt::LeftButton);
        QVERIFY(m_page->filterPanel() && m_page->filterPanel()->isVisible());
        // The button exists as soon as the panel does, but stays hidden while no filter is chosen.
        QVERIFY(!child<QWidget>("financeClearFilters")->isVisible());
        QTest::mouseClick(child<QAbstractButton>("financeSearchIcon"), Qt::LeftButton);
        QVERIFY(!m_page->filterPanel());
        QVERIFY(m_page->searchPanel());
        QLineEdit *field = m_page->searchField();
        const int before = m_page->ledgerCard()->list()->model()->rowCount();
        // No row of the sample ledger matches this text, so the count must fall to 0. The query is
        // compared directly after the keys, so it has to follow the typing without a Return.
        QTest::keyClicks(field, "zzz-nothing");
        QCOMPARE(m_model->ledger().filters().query, QStringLiteral("zzz-nothing"));
        QCOMPARE(m_page->ledgerCard()->list()->model()->rowCount(), 0);
        QTest::mouseClick(child<QAbstractButton>("financeSearchClear"), Qt::LeftButton);
        QCOMPARE(m_page->ledgerCard()->list()->model()->rowCount(), before);
        // The field is asked for anew instead of going through the earlier pointer, so the step
        // holds even if clearing rebuilt the panel.
        QTest::keyClick(m_page->searchField(), Qt::Key_Return);
        QVERIFY(!m_page->searchPanel());
    }

    void aClickBesideThePanelClosesIt()
    {
        makePage();
        m_model->openLedger();
        // Opened through the model and not with the icon: the page has to follow the model's state
        // whoever changes it.
        m_model->ledger().toggleFilters();
        QWidget *away = child<QWidget>("financeClickAway");
        QVERIFY(away->isVisible());
        // Without a point QTest clicks the centre of the widget. This one lies 10 pixels in from
        // the left edge and 10 up from the bottom, beside the panel.
        QTest::mouseClick(away, Qt::LeftButton, {}, QPoint(10, away->height() - 10));
        QVERIFY(!m_model->ledger().filtersOpen());
    }

    void theLedgerCalendarPicksDays()
    {
        makePage();
        m_model->openLedger();
        QTest::mouseClick(m_page->ledgerCard()->calendarIcon(), Qt::LeftButton);
        FinanceReportCalendarView *calendar = m_page->calendarPanel();
        QVERIFY(calendar);
        QCOMPARE(calendar->model().unit(), FinanceReportUnit::Day);
        // Nothing is picked when the calendar opens, so there is nothing to apply. The button
        // wakes with the first picked day.
        QVERIFY(!calendar->applyButton()->isEnabled());
        // The day comes from the fixture's clock, read in Shanghai time, so the cell exists
        // whatever the date and time zone of the machine. On the 5th the cell is named day-5,
        // without a leading zero.
        const int today = ShanghaiCalendar::localDate(m_fixture->clock.now()).day();
        QTest::mouseClick(calendar->cell(QStringLiteral("day-%1").arg(today)), Qt::LeftButton);
        QVERIFY(calendar->applyButton()->isEnabled());
        QTest::mouseClick(calendar->applyButton(), Qt::LeftButton);
        // Applying does three things at once: it closes the panel, gives the ledger the picked
        // period and marks the icon as active.
        QVERIFY(!m_page->calendarPanel());
        QCOMPARE(m_model->ledger().period().unit, FinanceReportUnit::Day);
        QVERIFY(m_page->ledgerCard()->calendarIcon()->isActive());
    }

    // A load that brings older records while the calendar is open opens its earlier years.
    void anOpenCalendarFollowsTheHistoryStart()
    {
        makePage();
        m_model->openLedger();
        QTest::mouseClick(m_page->ledgerCard()->calendarIcon(), Qt::LeftButton);
        FinanceReportCalendarView *calendar = m_page->calendarPanel();
        QVERIFY(calendar && m_model->historyStart());
        // Two years before the first year of the history, which the calendar cannot offer yet.
        // With a history that starts in 2025 this is 2023.
        const int olderYear = ShanghaiCalendar::localDate(*m_model->historyStart()).year() - 2;
        QVERIFY(!calendar->model().availableYears().contains(olderYear));

        FinanceLedger &ledger = service().state().finance();
        // A copy of a stored record keeps all the fields the reader expects; a new id, number and
        // day make it a record of its own.
        QJsonObject older = ledger.record(firstOrdinary().id);
        older.insert("id", QStringLiteral("r-older"));
        older.insert("number", QStringLiteral("R-OLDER"));
        // The day is stored as milliseconds since the epoch. Taking the start of 1 March in
        // Shanghai time keeps the date well inside the wanted year.
        older.insert("occurredOn",
                     ShanghaiCalendar::startOfLocalDay(QDate(olderYear, 3, 1)).toMSecsSinceEpoch());
        // Written straight into the service's state, so the app knows nothing of it until the next
        // load.
        ledger.put(older);
        QVERIFY(awaitOutcome(m_model->load()).succeeded);
        // The same widget must still be there: the load hands the open calendar new settings and
        // does not replace it, which would lose what the user is doing in it.
        QCOMPARE(m_page->calendarPanel(), calendar);
        QCOMPARE(calendar->model().settings().historyStart, m_model->historyStart());
        QVERIFY(calendar->model().availableYears().contains(olderYear));
    }

    // The dashboard's calendar switches its unit on a segmented control: a new unit drops the
    // draft and shows its own cells. The ledger's calendar, of days alone, has no switch.
    void theCalendarSwitchesItsUnitOnASegmentedControl()
    {
        makePage();
        QTest::mouseClick(child<QAbstractButton>("financeReportDatePicker"), Qt::LeftButton);
        FinanceReportCalendarView *calendar = m_page->calendarPanel();
        QVERIFY(calendar);
        QVERIFY(QTest::qWaitForWindowExposed(calendar));
        saveScreenshot(calendar->parentWidget(), QStringLiteral("finance-calendar-units"));
        MacSegmentedControl *units = calendar->unitSwitch();
        QVERIFY(units && units->isVisible());
        QCOMPARE(units->texts(), (QStringList {QStringLiteral("年"), QStringLiteral("月")}));
        QCOMPARE(units->accessibleName(), QStringLiteral("日期精度"));
        // The index follows the order of the texts checked above, 0 for the year and 1 for the
        // month. The unit the calendar opens with is read from its model, so the test holds for
        // either.
        const int start = calendar->model().unit() == FinanceReportUnit::Year ? 0 : 1;
        QCOMPARE(units->currentIndex(), start);

        // Whichever unit was set at the start, the calendar shows years after this click. If it
        // already did, the click leaves it so.
        QTest::mouseClick(units, Qt::LeftButton, {}, units->segmentRect(0).center());
        QCOMPARE(calendar->model().unit(), FinanceReportUnit::Year);
        // Picking the year's cell gives the model a draft, which the next change of unit has to
        // drop.
        QTest::mouseClick(calendar->cell(QStringLiteral("year")), Qt::LeftButton);
        QVERIFY(calendar->model().draft());
        QTest::mouseClick(units, Qt::LeftButton, {}, units->segmentRect(1).center());
        QCOMPARE(calendar->model().unit(), FinanceReportUnit::Month);
        QVERIFY(!calendar->model().draft());
        QVERIFY(!calendar->applyButton()->isEnabled());
        QVERIFY(calendar->cell(QStringLiteral("month-1")));
        // The month cells must be there at once, while the old year cell may go only in a later
        // turn of the event loop, so this check is retried.
        QTRY_VERIFY(!calendar->cell(QStringLiteral("year")));
        // The keys move the choice as a click does.
        units->setFocus();
        // The focus has to be on the control first. Left moves from index 1 to index 0, from the
        // month back to the year.
        QTest::keyClick(units, Qt::Key_Left);
        QCOMPARE(calendar->model().unit(), FinanceReportUnit::Year);
        QCOMPARE(units->currentIndex(), 0);

        m_model->openLedger();
        // Only the pointer is compared. The dashboard's calendar may be deleted by now, so it must
        // not be used through the old variable any more.
        QTRY_VERIFY(m_page->calendarPanel() != calendar || !m_page->calendarPanel());
        m_model->ledger().setCalendarOpen(true);
        QTRY_VERIFY(m_page->calendarPanel());
        QVERIFY(!m_page->calendarPanel()->unitSwitch());
    }

    void theListPaintsRowsWithoutAWidgetEach()
    {
        makePage();
        m_model->openLedger();
        QListView *list = m_page->ledgerCard()->list();
        QVERIFY(list->model()->rowCount() > 5);
        // A list view has some child widgets itself, such as its viewport and scroll bars, so the
        // limit is a small number and not zero.
        QVERIFY(list->findChildren<QWidget *>().size() < 10);
        // A press opens the record; selecting toggles instead.
        const QRect first = list->visualRect(list->model()->index(0, 0));
        // Item views take their mouse events on the viewport, and visualRect is given in the
        // viewport's coordinates, so both have to go together.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QVERIFY(m_model->editing());
        QVERIFY(m_page->recordPanel());
        // Closed before the second click, as otherwise editing() would still be true from the
        // first one and say nothing about the click in selection mode.
        m_model->closeRecordSheet();
        m_model->ledger().setSelecting(true);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QVERIFY(!m_model->editing());
    }

    // A click acts on the record drawn under the pointer when the press came: a load between
    // the press and the release may put another record in its place.
    void aClickActsOnTheRecordItCameOn_data()
    {
        // Names what happens at the service between the press and the release of the mouse button.
        QTest::addColumn<QString>("change");
        QTest::newRow("unchanged") << "none";
        QTest::newRow("it gone, another in its place") << "replace";
        QTest::newRow("another record put before it") << "insert";
    }
    void aClickActsOnTheRecordItCameOn()
    {
        QFETCH(QString, change);
        makePage();
        m_model->openLedger();
        // While selecting, a click toggles the record instead of opening it, so visibleSelectedIds
        // tells which record the click was taken for.
        m_model->ledger().setSelecting(true);
        FinanceLedgerCard *card = m_page->ledgerCard();
        QListView *list = card->list();
        const QString id = firstOrdinary().id;
        // recordAt gives null past the last row, which ends the loop. The check after it then
        // fails if the record is not in the list.
        int row = 0;
        while (card->listModel()->recordAt(row) && card->listModel()->recordAt(row)->id != id)
            ++row;
        QVERIFY(card->listModel()->recordAt(row));
        // Worked out before the load and used for both press and release, so the pointer stays on
        // one spot while the rows beneath it may change.
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);

        FinanceLedger &ledger = service().state().finance();
        // Copied before the record is moved to the trash, since the copy serves as the pattern for
        // the other record.
        const QJsonObject pressed = ledger.record(id);
        QJsonObject other = pressed;
        other.insert("id", QStringLiteral("r-other"));
        other.insert("number", QStringLiteral("R-OTHER"));
        if (change == QStringLiteral("replace")) {
            QVERIFY(ledger.moveToTrash(id, service().state().clock().now().toMSecsSinceEpoch(),
                                       QJsonObject()));
            ledger.put(other);
        } else if (change == QStringLiteral("insert")) {
            // One minute, or 60000 milliseconds, later than the pressed record, so it lands above
            // it in the list and pushes it one row down.
            other.insert("occurredOn", pressed.value("occurredOn").toInteger() + 60000);
            ledger.put(other);
        }
        // The load runs to its end while the button is still held down, so the list has its new
        // rows before the release arrives.
        QVERIFY(awaitOutcome(m_model->load()).succeeded);
        // Makes sure of the setup: the other record really stands in the row that was pressed, or
        // the release would prove nothing.
        if (change == QStringLiteral("replace"))
            QCOMPARE(card->listModel()->recordAt(row)->id, QStringLiteral("r-other"));

        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        if (change != QStringLiteral("none")) {
            // The pressed record is gone, or the list was read anew under the pointer: nothing
            // is picked, and never the record now in the pressed one's place.
            QVERIFY(m_model->ledger().visibleSelectedIds().isEmpty());
            return;
        }
        QCOMPARE(m_model->ledger().visibleSelectedIds(), QStringList({id}));
        // Going on to delete shows at the service, by the id in the path, which record was really
        // selected.
        QVERIFY(awaitOutcome(m_model->deletion().deleteSelectedRecords()).succeeded);
        QCOMPARE(m_fixture->requestCount("DELETE", "/app/finance/transactions/" + id + "/trash"),
                 1);
        QCOMPARE(m_fixture->requestCount("DELETE", "/app/finance/transactions/r-other/trash"), 0);
    }

    // A record sheet follows the delete right that a refresh brings. (The page closes its own
    // sheet on a change of rights, so the sheet is shown here by itself.)
    void theSheetsDeleteButtonFollowsTheDeleteRight()
    {
        // init has signed in the default member, and this test needs one whose rights it can
        // change. No page exists yet, so nothing still points at the old fixture.
        m_fixture = std::make_unique<StoreFixture>();
        const QString zhao = SampleOrganisation::financeId;
        // Makes an edit that sets the delete right to the given value. The module stays editable
        // in both cases, so the delete right is the one thing that differs between the steps.
        const auto deleting = [](bool allowed) {
            return [allowed](StaffPermissions &permissions) {
                permissions.setModuleEditable(PermissionModule::Finance, true);
                permissions.setDeleteAllowed(PermissionDeleteTarget::Finance, allowed);
            };
        };
        QVERIFY(m_fixture->signIn(SampleOrganisation::tokenFor(zhao)));
        QVERIFY(m_fixture->changeRights(zhao, deleting(true)));
        makePage();
        m_model->openLedger();
        const AppReceiptRecord record = firstOrdinary();
        QVERIFY(!record.id.isEmpty());
        // Declared before the sheet, so it is destroyed after the sheet that was built on it.
        ReceiptFormModel model(&store(), m_fixture->clock, record, record.direction, true, {});
        ReceiptFormSheet sheet(&model);
        sheet.resize(480, 720);
        sheet.show();
        // isVisibleTo asks whether the button would show whenever the sheet does, so the answer
        // does not depend on the state of the window itself.
        QVERIFY(sheet.deleteButton()->isVisibleTo(&sheet));
        QVERIFY(m_fixture->changeRights(zhao, deleting(false)));
        // The change reaches the sheet through signals and the event loop, so the check is retried
        // and not made once.
        QTRY_VERIFY(!sheet.deleteButton()->isVisibleTo(&sheet));
        QVERIFY(m_fixture->changeRights(zhao, deleting(true)));
        QTRY_VERIFY(sheet.deleteButton()->isVisibleTo(&sheet));
    }

    // A record added from the dashboard starts as collected income. The button opens up with any
    // text in the amount field, and the amount itself is judged when the button is pressed.
    void theNewRecordSheetNeedsAnAmount()
    {
        makePage();
        m_model->addFromDashboard();
        auto *sheet = m_page->recordPanel()->findChild<ReceiptFormSheet *>();
        QVERIFY(sheet);
        QCOMPARE(sheet->model()->state().direction, QStringLiteral("income"));
        QVERIFY(sheet->model()->state().collected);
        QVERIFY(!sheet->primaryButton()->isEnabled());
        // "-3" is text and so enables the button, but it is not above 0, so pressing it brings the
        // hint and no record.
        QTest::keyClicks(sheet->textRow(QStringLiteral("金额"))->field(), "-3");
        QVERIFY(sheet->primaryButton()->isEnabled());
        QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return sheet->hintLine()->isVisible(); }));
        QCOMPARE(sheet->hintLine()->message(), QStringLiteral("请填写大于0的金额，最多两位小数"));
        // A half-entered category holds the button.
        sheet->model()->pickDirection(QStringLiteral("支出"));
        // This entry of the list asks for a category of its own and opens a row for its name.
        // Until the name is given there is no category to save.
        sheet->model()->pickCategory(QStringLiteral("新增分类…"));
        QVERIFY(!sheet->primaryButton()->isEnabled());
        QVERIFY(sheet->textRow(QStringLiteral("新分类")));
    }

    // A short sheet has its hint below the fold: a refused add scrolls it into view, whether the
    // form refuses the amount or the service refuses the record.
    void aRefusedAddBringsTheHintIntoView_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("serviceRefuses");
        QTest::addColumn<QString>("hint");
        // 12.345 is above 0 but has three decimals, so the form refuses it and no fault is needed
        // at the service. 12.34 in the next row passes the form and meets the service's refusal.
        QTest::newRow("three decimals") << "12.345" << false << "请填写大于0的金额，最多两位小数";
        QTest::newRow("the service refuses") << "12.34" << true << "金额超出本月额度";
    }
    void aRefusedAddBringsTheHintIntoView()
    {
        QFETCH(QString, amount);
        QFETCH(bool, serviceRefuses);
        QFETCH(QString, hint);
        // The fault names the method, since the same path also answers the GET that reads the
        // ledger. Its message is the very text the sheet has to show.
        if (serviceRefuses)
            service().addFault({.path = "/app/finance/transactions",
                                .method = "POST",
                                .status = 422,
                                .message = hint});
        ReceiptFormModel model(&store(), m_fixture->clock, std::nullopt, QStringLiteral("income"),
                               true, {});
        ReceiptFormSheet sheet(&model);
        // Only 360 high, half of what the other sheets here get, so that the hint starts out of
        // sight and the scrolling can be seen.
        sheet.resize(480, 360);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QTest::keyClicks(sheet.textRow(QStringLiteral("金额"))->field(), amount);
        QTest::mouseClick(sheet.primaryButton(), Qt::LeftButton);
        QTRY_COMPARE(sheet.hintLine()->message(), hint);
        // The bar starts at 0, so a value above it shows that the sheet did scroll. The next check
        // shows that it scrolled far enough.
        QVERIFY(sheet.scrollArea()->verticalScrollBar()->value() > 0);
        QVERIFY(isWithinViewport(sheet.scrollArea(), sheet.hintLine()));
    }

    // The add button shows a white spinner before "添加" while the record is being added, and
    // drops it once the answer is in.
    void theAddButtonShowsItsSpinnerWhileAdding()
    {
        ReceiptFormModel model(&store(), m_fixture->clock, std::nullopt, QStringLiteral("income"),
                               true, {});
        ReceiptFormSheet sheet(&model);
        sheet.resize(480, 720);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QAbstractButton *add = sheet.primaryButton();
        // Before the first add the button may have no spinner yet or a hidden one; both are fine.
        QVERIFY(!add->findChild<ProgressSpinner *>()
                || add->findChild<ProgressSpinner *>()->isHidden());
        QTest::keyClicks(sheet.textRow(QStringLiteral("金额"))->field(), "12.5");
        // Holding the POST keeps the model working for as long as the test looks at the button.
        service().addFault({.path = "/app/finance/transactions",
                            .method = "POST",
                            .kind = LocalFault::Kind::Hold});
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(model.isWorking());
        auto *spinner = add->findChild<ProgressSpinner *>();
        QVERIFY(spinner && spinner->isVisible());
        QCOMPARE(spinner->tint(), QColor(Qt::white));
        // It stands before the label, inside the button.
        QVERIFY(add->rect().contains(spinner->geometry()));
        // Its right edge lies left of the button's middle, which puts it before the centred label.
        QVERIFY(spinner->geometry().right() < add->width() / 2);
        QVERIFY(QTest::qWaitFor([&] { return service().releaseHeld(); }));
        QTRY_VERIFY(!model.isWorking());
        // The spinner is still read here through the earlier pointer, so the button has to hide it
        // and not delete it.
        QVERIFY(spinner->isHidden());
    }

    // The allocation month picker lies over the sheet as a card with round corners of 14 and a
    // shadow falling below it.
    void theAllocationPickerIsARoundedCardWithAShadow()
    {
        ReceiptFormModel model(&store(), m_fixture->clock, std::nullopt, QStringLiteral("expense"),
                               true, {});
        ReceiptFormSheet sheet(&model);
        sheet.resize(480, 720);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // An expense has the switch for spreading its cost over months. It is turned on before the
        // picker is opened.
        QVERIFY(sheet.allocationSwitch());
        sheet.allocationSwitch()->click();
        model.setPicker(ReceiptFormModel::Picker::Allocation);
        FinanceReportCalendarView *picker = sheet.allocationPicker();
        QVERIFY(picker);
        // With this radius the pixel (1, 1) read below lies outside the card: it is about 18.4
        // from the arc's centre at (14, 14), which is more than 14.
        QCOMPARE(picker->cornerRadius(), 14.0);
        // RGB32 has no transparency, so comparing two pixels compares their colours alone.
        const QImage image = sheet.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The grabbed image starts at the sheet's corner, so the picker's position has to be
        // mapped into the sheet before pixels are read.
        const QPoint topLeft = picker->mapTo(&sheet, QPoint(0, 0));
        const QRect card(topLeft, picker->size());
        const QColor panel = Palette::panelColor();
        // The corner shows the dimmed sheet; the card's middle its own colour.
        QVERIFY(QColor(image.pixel(card.topLeft() + QPoint(1, 1))) != panel);
        QCOMPARE(QColor(image.pixel(card.center().x(), card.top() + 4)), panel);
        // Just below the card it is darker than far below it.
        const int x = card.center().x();
        // qGray falls as a colour gets darker. The sheet must be tall enough to leave 60 pixels
        // under the card, or the second point would lie outside the image.
        const int near = qGray(image.pixel(x, card.bottom() + 5));
        const int far = qGray(image.pixel(x, card.bottom() + 60));
        QVERIFY2(near < far, qPrintable(QStringLiteral("%1 vs %2").arg(near).arg(far)));
    }

    // The sheet's two confirmations: their titles, messages and buttons; "取消" sends nothing.
    void theSheetConfirmations_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("role");
        QTest::newRow("reload") << true << "重新载入这笔流水？"
                                << "将读取最新记录，并替换当前未保存的内容。"
                                << "重新载入" << int(QMessageBox::AcceptRole);
        QTest::newRow("delete") << false << "删除这笔流水？"
                                << "删除后不能恢复。"
                                << "删除" << int(QMessageBox::DestructiveRole);
    }
    void theSheetConfirmations()
    {
        QFETCH(bool, reload);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, action);
        QFETCH(int, role);
        // Once the page is up its own first load is over, so the count taken below holds no
        // request that is still on its way.
        makePage();
        m_model->openLedger();
        const AppReceiptRecord record = firstOrdinary();
        m_model->openRecord(record);
        auto *sheet = m_page->recordPanel()->findChild<ReceiptFormSheet *>();
        QVERIFY(sheet);
        const QByteArray method = reload ? "GET" : "DELETE";
        // Reloading one record reads the whole ledger again, so it shows as a GET of the list.
        // Deleting goes to the trash path of the record.
        const QString path = reload ? QStringLiteral("/app/finance/transactions")
                                    : "/app/finance/transactions/" + record.id + "/trash";
        const qsizetype before = m_fixture->requestCount(method, path);
        // Round 0 cancels and round 1 confirms on the same sheet, so the second round also shows
        // that a cancelled question can be asked again.
        for (int round = 0; round < 2; ++round) {
            reload ? sheet->askReload() : sheet->askDelete();
            QMessageBox *box = nullptr;
            // The ask call returns while its box is still open, so the test can look for the box
            // among the sheet's children. The inner brackets mark the assignment as meant.
            QTRY_VERIFY((box = sheet->findChild<QMessageBox *>()));
            QCOMPARE(box->text(), title);
            QCOMPARE(box->informativeText(), message);
            QCOMPARE(box->buttons().size(), 2);
            // The button that Escape presses. It has to be the cancelling one, so that leaving the
            // box by key sends nothing.
            QAbstractButton *cancel = box->escapeButton();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("取消"));
            QAbstractButton *go = nullptr;
            // Found by leaving out the cancel button, so the test does not depend on the order in
            // which the box lists its buttons.
            for (QAbstractButton *button : box->buttons()) {
                if (button != cancel)
                    go = button;
            }
            QCOMPARE(go->text(), action);
            QCOMPARE(int(box->buttonRole(go)), role);
            if (round == 0) {
                cancel->click();
                // The old box must be gone before round 1, or findChild could return it in place
                // of the new one.
                QTRY_VERIFY(!sheet->findChild<QMessageBox *>());
                // A request that cancelling sent by mistake would have reached the service by
                // now; none is awaited, so only a short wait can show that none came.
                QTest::qWait(50);
                QCOMPARE(m_fixture->requestCount(method, path), before);
            } else {
                go->click();
                // Compared with before + 1: the confirmed request is sent once, and the cancelled
                // round has added none.
                QTRY_COMPARE(m_fixture->requestCount(method, path), before + 1);
            }
        }
    }

    void aSavingSheetCannotBeClosed()
    {
        makePage();
        m_model->openLedger();
        const AppReceiptRecord record = firstOrdinary();
        m_model->openRecord(record);
        MacOverlayHost *host = m_page->recordPanel();
        ReceiptFormModel *form = m_model->form();
        // Holds the answer to the save, so the form stays at work while the test tries to close
        // the sheet.
        service().addFault(
            {.path = "/app/finance/transactions/" + record.id, .kind = LocalFault::Kind::Hold});
        // Changes the note so that there is something to save.
        form->setNote(record.note + "!");
        runDetached(form->save(), "test: save");
        QVERIFY(form->isWorking());
        QVERIFY(!m_model->recordSheetCanClose());
        // The request to close is refused while the save runs, so the record stays open. After the
        // release the finished save closes the sheet with no further request.
        host->requestClose();
        QVERIFY(m_model->editing());
        QVERIFY(QTest::qWaitFor([&] { return service().releaseHeld(); }));
        QVERIFY(QTest::qWaitFor([&] { return !m_model->editing(); }, 15000));
    }

    void deletingCoversThePage()
    {
        makePage();
        m_model->openLedger();
        const AppReceiptRecord record = firstOrdinary();
        service().addFault({.path = "/app/finance/transactions/" + record.id + "/trash",
                            .kind = LocalFault::Kind::Hold});
        m_model->deletion().requestDelete(record);
        QVERIFY(m_page->deleteConfirmation()->dialog());
        // All three deletions say the records cannot be restored.
        const QMessageBox *box = m_page->deleteConfirmation()->dialog();
        QVERIFY(
            (box->text() + box->informativeText()).contains(QStringLiteral("删除后不能恢复。")));
        // cancel takes the question away, and confirm is given the record's id, so the deletion
        // starts without an open dialog.
        m_model->deletion().cancel();
        m_model->deletion().confirm(record.id);
        QVERIFY(child<QWidget>("financeDeletingCover")->isVisible());
        // While the deletion runs the cover is up and adding is switched off too, so no new record
        // can be started in the middle of it.
        QVERIFY(!child<QAbstractButton>("financeAddIcon")->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return service().releaseHeld(); }));
        QVERIFY(QTest::qWaitFor([&] { return !m_model->deletion().isDeleting(); }, 15000));
    }
};

// Writes a main that runs the private slots on a QApplication. The class with Q_OBJECT is declared
// in a .cpp file, so the generated .moc has to be included after it.
QTEST_MAIN(tst_FinancePage)
#include "tst_FinancePage.moc"
