/*
 * Drives the finance page of a main window by clicks, committed text and model calls, against a
 * LocalService that holds the records and logs the requests it receives. One test walks the ledger
 * from search to deletion, one compares the dashboard's tiles with sums worked out from the
 * service's JSON, and one opens the dashboard for a member without the amount right. Results are
 * read from the widgets, from the page's model and from the request log. A log position is taken
 * before a stretch of work, so that a later check reads just what followed it.
 */
#include "Clock.h"
#include "EmptyValueMark.h"
#include "FinanceChartArea.h"
#include "FinanceDashboardView.h"
#include "FinanceDeletion.h"
#include "FinanceDropdown.h"
#include "FinanceLedgerCard.h"
#include "FinanceLedgerIcon.h"
#include "FinanceLedgerListModel.h"
#include "FinanceLedgerModel.h"
#include "FinanceMoney.h"
#include "FinanceMonthlyChart.h"
#include "FinancePage.h"
#include "FinancePageModel.h"
#include "FinanceReportCalendarView.h"
#include "FinanceTotalsTile.h"
#include "FormTextFieldRow.h"
#include "MacOverlayHost.h"
#include "MacSwitch.h"
#include "MacSidebar.h"
#include "MacSidebarTabButton.h"
#include "MainWindowModel.h"
#include "MenuFieldLabel.h"
#include "Motion.h"
#include "PendingItemConfirmation.h"
#include "ReceiptFormModel.h"
#include "ReceiptFormSheet.h"
#include "SettledWindow.h"
#include "ShanghaiCalendar.h"
#include "ShellTestSupport.h"
#include "SignedInMainWindow.h"
#include "TodayView.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QtTest>

namespace {

// With the variable unset or empty this returns before the wait, so an ordinary run saves the
// settling time. A test step must therefore not count on this call to settle the view: whatever
// has to be finished needs its own waitUntil.
void saveSettledScreenshot(QWidget *widget, const QString &name)
{
    if (qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR"))
        return;
    // The wait comes first, or the picture could catch a panel halfway through its change.
    waitUntilSettled(widget);
    saveScreenshot(widget, name);
}

// Commits the whole text in one input-method event, the way composed Chinese arrives, instead of
// as single key presses. What the field already holds stays, and the new text goes in at the
// cursor.
void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    // Drops any selection and moves the cursor to the end. With text selected the commit would
    // replace it, and the note check in the ledger test expects the old note followed by the
    // addition. A field of another class keeps its cursor where it is.
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->end(false);
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

// Each exchange since `from`: method, path, and the body when there is one.
QStringList logSince(const LocalService &service, qsizetype from)
{
    QStringList lines;
    const QList<RecordedRequest> requests = service.requests();
    for (qsizetype i = from; i < requests.size(); ++i) {
        const RecordedRequest &request = requests.at(i);
        QString line = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
        // A request without a body gives exactly "METHOD path". The deletion check relies on this
        // when it looks up its DELETE line by the whole string.
        if (!request.body.isEmpty())
            line += QLatin1Char(' ') + QString::fromUtf8(request.body);
        lines << line;
    }
    return lines;
}

// Searches from the newest request back, so a repeated call yields its latest body. The path must
// match in full: a record's own path does not find the same path with "/trash" after it. Null
// means that no such request has been logged, which a waiting caller reads as "not yet".
const RecordedRequest *lastRequest(const LocalService &service, const QByteArray &method,
                                   const QString &path)
{
    const QList<RecordedRequest> &requests = service.requests();
    for (qsizetype i = requests.size() - 1; i >= 0; --i) {
        if (requests.at(i).method == method && requests.at(i).path == path)
            return &requests.at(i);
    }
    return nullptr;
}

// Holds just the paths under "/app/" to a bearer token; requests elsewhere pass unchecked. With
// nothing logged since `from` the answer is true.
bool everyRequestSigned(const LocalService &service, qsizetype from)
{
    const QList<RecordedRequest> requests = service.requests();
    for (qsizetype i = from; i < requests.size(); ++i) {
        if (requests.at(i).path.startsWith(QLatin1String("/app/"))
            && !requests.at(i).headers.value("authorization").startsWith("Bearer "))
            return false;
    }
    return true;
}

// Chooses an option without showing a popup: the menu is built, the fitting action triggered, and
// the menu thrown away. Options are told apart by the action's data, not by its visible text.
void pick(FinanceDropdown *dropdown, const QString &option)
{
    // Built without a parent, so the unique_ptr is the menu's one owner.
    std::unique_ptr<QMenu> menu(dropdown->buildMenu(nullptr));
    for (QAction *action : menu->actions()) {
        if (action->data().toString() == option) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no option ") + option));
}

// Gives the first row whose record passes the test, or -1. Rows for which the model has no record
// are passed over. The number holds only until the list changes, so the ledger test looks its row
// up again after each save. The cast needs the view to show the FinanceLedgerListModel itself,
// with no proxy in between.
int rowOf(QListView *list, const std::function<bool(const AppReceiptRecord &)> &test)
{
    auto *model = static_cast<FinanceLedgerListModel *>(list->model());
    for (int row = 0; row < model->rowCount(); ++row) {
        if (const AppReceiptRecord *record = model->recordAt(row); record && test(*record))
            return row;
    }
    return -1;
}

// Scrolls first, because the rectangle of a row out of view lies outside the viewport and a click
// at its centre would miss. The click goes to the viewport, which is the widget that takes an item
// view's mouse events.
void clickRow(QListView *list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

// The panel comes up some time after the click, so this waits for it to exist and be visible
// before looking for the form inside. Null means the wait ran out or the panel holds no form.
ReceiptFormSheet *openSheet(FinancePage *page)
{
    if (!waitUntil([&] { return page->recordPanel() && page->recordPanel()->isVisible(); }))
        return nullptr;
    return page->recordPanel()->findChild<ReceiptFormSheet *>();
}

// The month's share of a record on the allocated basis, worked out here from the service's JSON:
// a full month of a monthly allocation gets its part (the first months take the odd cents), a
// settled cash record counts in the month of its date.
qint64 monthShare(const QJsonObject &record, const QDate &month)
{
    // A planned instalment is not yet income or expense, so it adds nothing to a month.
    if (record.value("derived").toBool())
        return 0;
    const qint64 cents = record.value("amountCents").toInteger();
    if (record.value("allocationMethod").toString() == QLatin1String("monthly")) {
        const QDate first = QDate::fromString(record.value("allocationStartMonth").toString()
                                                  + QStringLiteral("-01"),
                                              QStringLiteral("yyyy-MM-dd"));
        const QDate last = QDate::fromString(record.value("allocationEndMonth").toString()
                                                 + QStringLiteral("-01"),
                                             QStringLiteral("yyyy-MM-dd"));
        // Numbers the months in one run, so that ranges across a new year subtract correctly:
        // December 2024 is 24299 and January 2025 is 24300, which makes a count of 2.
        const auto index = [](const QDate &d) { return d.year() * 12 + d.month() - 1; };
        const int count = index(last) - index(first) + 1;
        const int at = index(month) - index(first);
        // Also covers a range whose end lies before its start: the count is then zero or less, one
        // of the two conditions holds, and the division below is not reached.
        if (at < 0 || at >= count)
            return 0;
        // The split is made on the absolute amount and the sign put back afterwards, so a negative
        // amount is shared out like a positive one: -100 over three months gives -34, -33 and -33.
        const qint64 magnitude = std::abs(cents);
        // 100 cents over three months is 33 each with 1 left over. Position 0 is below that
        // remainder and gets 34, the other two get 33, and the parts add up to the full 100.
        const qint64 share = magnitude / count + (at < magnitude % count ? 1 : 0);
        return cents < 0 ? -share : share;
    }
    // A record without the field counts as settled. Monthly allocations have returned above, so
    // for them being settled makes no difference here.
    if (!record.value("settled").toBool(true))
        return 0;
    // The month is decided by the Shanghai date. An instant of 16:30 UTC on 31 January is 00:30 on
    // 1 February there and counts for February.
    const QDate day = QDateTime::fromMSecsSinceEpoch(record.value("occurredOn").toInteger(),
                                                     ShanghaiCalendar::timeZone())
                          .date();
    return day.year() == month.year() && day.month() == month.month() ? cents : 0;
}

} // namespace

// Each test has its own service, window or view, and settings name, so records changed by one test
// don't reach the next.
class FinanceEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests and fixes reduced motion to on, whatever the machine's own
    // setting is.
    void initTestCase() { Motion::overrideReduceMotion(true); }

    // One long walk in which the steps build on each other. Search, filter and period are each
    // undone before the next begins, with the unfiltered row count as the measure.
    void ledgerSearchFilterPeriodSheetAndDeletion()
    {
        useOwnSettings("tst_FinanceEndToEnd");
        const QString member = SampleOrganisation::superAdminId;
        SignedInMainWindow window;
        QVERIFY(window.start(member));
        LocalService &service = window.service;
        TodayView &view = *window.view;
        // Taken after sign-in, so the signature check at the end covers the requests from the
        // opening of the page onwards.
        const qsizetype start = service.requests().size();

        // 财务 in the sidebar: the dashboard's header row.
        QVERIFY(window.openTab(AppTab::Finance));
        auto *page = qobject_cast<FinancePage *>(view.currentPage());
        QVERIFY(page);
        FinancePageModel *finance = page->model();
        // Both conditions are needed before going on: rows present and no load running, since a
        // later change of the rows would upset the count taken below.
        QVERIFY(waitUntil([&] { return !finance->rows().isEmpty() && !finance->isLoading(); }));
        saveSettledScreenshot(&view, QStringLiteral("e2e-finance-dashboard-header"));

        // 流水明细表.
        QTest::mouseClick(page->findChild<QAbstractButton *>("financeOpenLedger"), Qt::LeftButton);
        QListView *list = page->ledgerCard()->list();
        QVERIFY(waitUntil([&] { return list->isVisible() && list->model()->rowCount() > 0; }));
        // The number of rows with nothing narrowed, which each reset below has to bring back.
        const int all = list->model()->rowCount();
        saveSettledScreenshot(&view, QStringLiteral("e2e-finance-ledger"));

        // Search.
        QTest::mouseClick(page->findChild<QAbstractButton *>("financeSearchIcon"), Qt::LeftButton);
        QVERIFY(page->searchField());
        typeInto(page->searchField(), QStringLiteral("待收"));
        QVERIFY(list->model()->rowCount() < all);
        saveSettledScreenshot(&view, QStringLiteral("e2e-finance-search"));
        QTest::mouseClick(page->findChild<QAbstractButton *>("financeSearchClear"), Qt::LeftButton);
        QCOMPARE(list->model()->rowCount(), all);

        // Filter: 支出 only.
        QTest::mouseClick(page->ledgerCard()->filterIcon(), Qt::LeftButton);
        QVERIFY(page->filterPanel());
        pick(page->filterPanel()->findChild<FinanceDropdown *>("financeStatusFilter"),
             QStringLiteral("支出"));
        // Fewer rows alone would not tell which filter did it, so the model's status is checked as
        // well.
        QCOMPARE(finance->ledger().filters().status, QStringLiteral("支出"));
        QVERIFY(list->model()->rowCount() < all);
        saveSettledScreenshot(&view, QStringLiteral("e2e-finance-filter-panel"));
        QTest::mouseClick(page->findChild<QAbstractButton *>("financeClearFilters"),
                          Qt::LeftButton);
        QCOMPARE(list->model()->rowCount(), all);

        // Period: today alone, then all dates again.
        QTest::mouseClick(page->ledgerCard()->calendarIcon(), Qt::LeftButton);
        // Opening the calendar closes the filter panel; the two are not open together.
        QVERIFY(!page->filterPanel());
        FinanceReportCalendarView *calendar = page->calendarPanel();
        QVERIFY(calendar);
        // The cell is named by the day in Shanghai. At 18:00 UTC on the 4th it is already the 5th
        // there, and the cell to click is "day-5".
        const QDate today = ShanghaiCalendar::localDate(QDateTime::currentDateTime());
        QTest::mouseClick(calendar->cell(QStringLiteral("day-%1").arg(today.day())),
                          Qt::LeftButton);
        saveSettledScreenshot(&view, QStringLiteral("e2e-finance-calendar"));
        QTest::mouseClick(calendar->applyButton(), Qt::LeftButton);
        QVERIFY(!page->calendarPanel());
        QCOMPARE(finance->ledger().period().unit, FinanceReportUnit::Day);
        QTest::mouseClick(page->ledgerCard()->calendarIcon(), Qt::LeftButton);
        QTest::mouseClick(page->calendarPanel()->allDatesButton(), Qt::LeftButton);
        QCOMPARE(finance->ledger().period().unit, FinanceReportUnit::All);
        QTRY_COMPARE(list->model()->rowCount(), all);

        // Open an existing record, edit its note, save: the edit sends the note and the version.
        int row = rowOf(list, [](const AppReceiptRecord &record) {
            // Takes a stored, settled record whose amount is visible; the planned kind has its own
            // step below.
            return !record.derived && record.amountVisible && record.collected;
        });
        QVERIFY(row >= 0);
        // A copy, because the id and the old note are needed after the save, when the model's
        // record may have been replaced.
        const AppReceiptRecord edited
            = *static_cast<FinanceLedgerListModel *>(list->model())->recordAt(row);
        clickRow(list, row);
        ReceiptFormSheet *sheet = openSheet(page);
        QVERIFY(sheet);
        saveSettledScreenshot(&view, QStringLiteral("e2e-finance-sheet-existing"));
        typeInto(sheet->textRow(QStringLiteral("备注"))->field(), QStringLiteral("（已核对）"));
        QVERIFY(sheet->primaryButton()->isEnabled());
        QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton);
        // The panel going away is taken as the sign that the save is through. It gets a long limit
        // because a round trip to the service lies in between.
        QVERIFY(waitUntil([&] { return !page->recordPanel(); }, 15000));
        const QString editPath = QStringLiteral("/app/finance/transactions/") + edited.id;
        const RecordedRequest *patch = lastRequest(service, "PATCH", editPath);
        QVERIFY(patch);
        const QJsonObject patchBody = QJsonDocument::fromJson(patch->body).object();
        // Compares the complete key list, so an unchanged field sent along would fail the test.
        // QJsonObject returns its keys sorted, which makes the order here dependable.
        QCOMPARE(QStringList(patchBody.keys()), (QStringList {"note", "version"}));
        QCOMPARE(patchBody.value("note").toString(), edited.note + QStringLiteral("（已核对）"));

        // A planned instalment opens for confirmation.
        row = rowOf(list, [](const AppReceiptRecord &record) { return record.derived; });
        // The list need not hold a planned instalment; without one this step is skipped.
        if (row >= 0) {
            clickRow(list, row);
            sheet = openSheet(page);
            QVERIFY(sheet);
            // Confirming is possible straight away, without an edit, and there is no delete
            // button, as the instalment is not a stored record.
            QVERIFY(sheet->primaryButton()->isEnabled());
            QVERIFY(!sheet->deleteButton());
            saveSettledScreenshot(&view, QStringLiteral("e2e-finance-sheet-derived"));
            finance->closeRecordSheet();
            QVERIFY(waitUntil([&] { return !page->recordPanel(); }));
        }

        // A new expense allocated over three months.
        QTest::mouseClick(page->findChild<QAbstractButton *>("financeAddIcon"), Qt::LeftButton);
        sheet = openSheet(page);
        QVERIFY(sheet);
        saveSettledScreenshot(&view, QStringLiteral("e2e-finance-sheet-new"));
        // The direction comes first: the allocation switch is waited for after 支出 is chosen, and
        // the months button in turn after that switch is on.
        pick(sheet->dropdown(QStringLiteral("收支")), QStringLiteral("支出"));
        QVERIFY(waitUntil([&] { return sheet->allocationSwitch() != nullptr; }));
        typeInto(sheet->textRow(QStringLiteral("金额"))->field(), QStringLiteral("3000"));
        typeInto(sheet->textRow(QStringLiteral("备注"))->field(), QStringLiteral("季度场地租金"));
        sheet->allocationSwitch()->click();
        QVERIFY(waitUntil([&] { return sheet->allocationMonthsButton() != nullptr; }));
        QTest::mouseClick(sheet->allocationMonthsButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return sheet->allocationPicker() != nullptr; }));
        FinanceReportCalendarView *months = sheet->allocationPicker();
        const int month = months->model().month();
        // Keeps the three months inside the year the picker shows, so that both cells exist: month
        // 5 gives 5 to 7, month 11 gives 9 to 11, month 12 gives 10 to 12.
        const int last = month <= 10 ? month + 2 : month;
        const int first = month <= 10 ? month : month - 2;
        // The first click sets one end of the range and the second the other; the apply button
        // then closes the picker.
        QTest::mouseClick(months->cell(QStringLiteral("month-%1").arg(first)), Qt::LeftButton);
        QTest::mouseClick(months->cell(QStringLiteral("month-%1").arg(last)), Qt::LeftButton);
        saveSettledScreenshot(&view, QStringLiteral("e2e-finance-sheet-allocation-months"));
        QTest::mouseClick(months->applyButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return sheet->allocationPicker() == nullptr; }));
        saveSettledScreenshot(&view, QStringLiteral("e2e-finance-sheet-new-filled"));
        QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !page->recordPanel(); }, 15000));
        const RecordedRequest *post
            = lastRequest(service, "POST", QStringLiteral("/app/finance/transactions"));
        QVERIFY(post);
        const QJsonObject postBody = QJsonDocument::fromJson(post->body).object();
        QCOMPARE(postBody.value("direction").toString(), QStringLiteral("expense"));
        QCOMPARE(postBody.value("allocationMethod").toString(), QStringLiteral("monthly"));
        // The form takes yuan and the request carries cents: 3000 becomes 300000.
        QCOMPARE(postBody.value("amountCents").toInteger(), qint64(300000));
        QVERIFY(postBody.contains("requestId"));
        // The months are sent as year and month, such as "2025-07"; the last two characters are
        // the month's number, here 7.
        QCOMPARE(postBody.value("allocationStartMonth").toString().right(2).toInt(), first);
        QCOMPARE(postBody.value("allocationEndMonth").toString().right(2).toInt(), last);

        // Delete one record from its row's menu, after the confirmation.
        row = rowOf(list, [](const AppReceiptRecord &record) { return !record.derived; });
        // Copied, since the id is still needed once the record has left the list.
        const AppReceiptRecord doomed
            = *static_cast<FinanceLedgerListModel *>(list->model())->recordAt(row);
        const qsizetype mark = service.requests().size();
        std::unique_ptr<QMenu> menu(page->ledgerCard()->contextMenuFor(row));
        QVERIFY(menu);
        for (QAction *action : menu->actions()) {
            // The action is found by its object name, so the wording of the menu doesn't matter.
            // The confirmation's button is found the same way.
            if (action->objectName() == QLatin1String("financeRowDelete"))
                action->trigger();
        }
        QVERIFY(waitUntil([&] { return page->deleteConfirmation()->dialog() != nullptr; }));
        saveSettledScreenshot(&view, QStringLiteral("e2e-finance-delete-confirmation"));
        for (QAbstractButton *button : page->deleteConfirmation()->dialog()->buttons()) {
            if (button->objectName() == QLatin1String("confirmationAction"))
                button->click();
        }
        // Waits for the logged request as well as for the end of the deletion, because "not
        // deleting" is also true before it has begun.
        QVERIFY(waitUntil(
            [&] {
                return !finance->deletion().isDeleting()
                    && lastRequest(service, "DELETE",
                                   QStringLiteral("/app/finance/transactions/") + doomed.id
                                       + QStringLiteral("/trash"));
            },
            15000));
        const QStringList deletion = logSince(service, mark);
        const qsizetype trashAt
            = deletion.indexOf(QStringLiteral("DELETE /app/finance/transactions/") + doomed.id
                               + QStringLiteral("/trash"));
        // Above zero, so that there is a line before it to look at. That line must be a GET:
        // something is read from the service directly before the record is sent to the trash.
        QVERIFY(trashAt > 0);
        QVERIFY(deletion.at(trashAt - 1).startsWith(QLatin1String("GET ")));
        // The record must turn up among the service's trash entries, so it was moved there and not
        // simply dropped.
        QVERIFY(waitUntil([&] {
            for (const QJsonObject &entry : service.state().finance().trashEntries()) {
                if (entry.value("id").toString() == doomed.id)
                    return true;
            }
            return false;
        }));
        QVERIFY(everyRequestSigned(service, start));
        qInfo().noquote() << "request log:\n"
                + logSince(service, start).filter("/finance/").join('\n');
    }

    // Works out a month's figures from the service's JSON through monthShare, apart from the
    // page's own arithmetic, and then follows two tiles into the ledger.
    void dashboardTotalsChartsAndJumps()
    {
        useOwnSettings("tst_FinanceEndToEnd-dashboard");
        const QString member = SampleOrganisation::superAdminId;
        SignedInMainWindow window;
        QVERIFY(window.start(member));
        LocalService &service = window.service;
        TodayView &view = *window.view;

        QVERIFY(window.openTab(AppTab::Finance));
        auto *page = qobject_cast<FinancePage *>(view.currentPage());
        QVERIFY(page);
        FinancePageModel *finance = page->model();
        QVERIFY(waitUntil([&] { return !finance->rows().isEmpty() && !finance->isLoading(); }));
        auto *dashboard = page->findChild<FinanceDashboardView *>();
        QVERIFY(dashboard && dashboard->isVisible());
        saveSettledScreenshot(&view, QStringLiteral("e2e-finance-dashboard"));
        dashboard->verticalScrollBar()->setValue(dashboard->verticalScrollBar()->maximum());
        saveSettledScreenshot(&view, QStringLiteral("e2e-finance-dashboard-lower"));
        dashboard->verticalScrollBar()->setValue(0);
        // From here on the page has to manage with what it has loaded; the last check of this test
        // compares the log from this position.
        const qsizetype afterLoad = service.requests().size();

        // A full past month, worked out here from the service's own records.
        const QDate today = ShanghaiCalendar::localDate(QDateTime::currentDateTime());
        // Goes to the first of the month before stepping back: from 31 May this gives 1 February,
        // where stepping back from the 31st itself would give 28 February. The ledger's start date
        // is later compared with this very day.
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(-3);
        FinanceReportSelection selection = finance->dashboardSelection();
        selection.unit = FinanceReportUnit::Month;
        selection.year = month.year();
        selection.month = month.month();
        selection.day = 1;
        finance->applyCalendarSelection(selection);
        qint64 income = 0;
        qint64 expense = 0;
        qint64 receivable = 0;
        qint64 payable = 0;
        for (const QJsonObject &record : service.state().finance().records()) {
            const bool isExpense = record.value("direction").toString() == QLatin1String("expense");
            (isExpense ? expense : income) += monthShare(record, month);
            // Outstanding sums take in unsettled records of every date, not just of the chosen
            // month. An unsettled cash record of that month therefore adds to these and not to
            // income or expense.
            if (!record.value("settled").toBool(true))
                (isExpense ? payable : receivable) += record.value("amountCents").toInteger();
        }
        // Makes sure the month has money on both sides, so that the tiles are not merely compared
        // at zero.
        QVERIFY(income > 0 && expense > 0);
        QCOMPARE(dashboard->tile(FinanceTile::Income)->valueText(), FinanceMoney::yuanText(income));
        QCOMPARE(dashboard->tile(FinanceTile::Expense)->valueText(),
                 FinanceMoney::yuanText(expense));
        QCOMPARE(dashboard->tile(FinanceTile::Profit)->valueText(),
                 FinanceMoney::yuanText(income - expense));
        QCOMPARE(dashboard->tile(FinanceTile::Receivable)->valueText(),
                 FinanceMoney::yuanText(receivable));
        QCOMPARE(dashboard->tile(FinanceTile::Payable)->valueText(),
                 FinanceMoney::yuanText(payable));

        // Back to all dates, with the expense trend on.
        finance->applyCalendarSelection(FinanceReportSelection::initial(Clock::system().now()));
        QTest::mouseClick(page->findChild<MacSwitch *>("financeTrendExpenseSwitch"),
                          Qt::LeftButton);
        // With the expense switch on the chart draws two lines; the second click below turns it
        // off again.
        QCOMPARE(dashboard->trendArea()->chart()->chartLayout().lines.size(), 2);
        saveSettledScreenshot(&view, QStringLiteral("e2e-finance-dashboard-expense-trend"));
        QTest::mouseClick(page->findChild<MacSwitch *>("financeTrendExpenseSwitch"),
                          Qt::LeftButton);

        // 总收入: 已收, the allocated basis and the period's days.
        finance->applyCalendarSelection(selection);
        QTest::mouseClick(dashboard->tile(FinanceTile::Income), Qt::LeftButton);
        QCOMPARE(finance->section(), FinancePageModel::Section::Ledger);
        QCOMPARE(finance->ledger().filters().status, QStringLiteral("已收"));
        QVERIFY(finance->ledger().isAllocatedView());
        QCOMPARE(finance->ledger().period().unit, FinanceReportUnit::Day);
        // The month chosen on the dashboard reaches the ledger as a range of days, from the first
        // to the last: for February 2025 that is the 1st to the 28th.
        QCOMPARE(ShanghaiCalendar::localDate(finance->ledger().period().startDate()), month);
        QCOMPARE(ShanghaiCalendar::localDate(finance->ledger().period().endDate()),
                 month.addMonths(1).addDays(-1));
        saveSettledScreenshot(&view, QStringLiteral("e2e-finance-dashboard-jump-income"));

        // 待付: 待付 and no period.
        QTest::mouseClick(page->findChild<QAbstractButton *>("financeBackToDashboard"),
                          Qt::LeftButton);
        QTest::mouseClick(dashboard->tile(FinanceTile::Payable), Qt::LeftButton);
        QCOMPARE(finance->ledger().filters().status, QStringLiteral("待付"));
        // The tile sums what is owed over all dates, so its jump clears the period and leaves the
        // allocated basis.
        QCOMPARE(finance->ledger().period().unit, FinanceReportUnit::All);
        QVERIFY(!finance->ledger().isAllocatedView());
        // Nothing beyond the page's load went out.
        QCOMPARE(logSince(service, afterLoad).filter("/finance/"), QStringList());
    }

    // Puts the window together by hand, because the member's rights have to be changed in the
    // service before the session starts.
    void dashboardWithoutTheAmountRight()
    {
        useOwnSettings("tst_FinanceEndToEnd-noright");
        LocalService service;
        QVERIFY(service.listenOnLoopback());
        const QString member = SampleOrganisation::financeId;
        QJsonObject staff = service.state().member(member);
        QJsonObject permissions = staff.value("permissions").toObject();
        QJsonObject fields = permissions.value("fields").toObject();
        // QJsonObject copies are independent values, so each level has to be inserted back into
        // the one above, innermost first; otherwise the change would stay in the local copy.
        fields.insert("receiptAmount", false);
        permissions.insert("fields", fields);
        staff.insert("permissions", permissions);
        service.state().putMember(staff);
        MemoryVault vault;
        saveSessionOf(service, member);
        // The store, the model and the view are declared in this order so that they are destroyed
        // in reverse: the view goes before the model it points to, and the model before the store.
        auto store = makeStore(service, vault, SampleOrganisation::tokenFor(member));
        QVERIFY(waitUntil([&] { return store->isSignedIn() && store->lastRefreshedAt(); }));
        MainWindowModel model(store.get(), Clock::system());
        TodayView view(&model);
        view.resize(1280, 840);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        MacSidebarTabButton *financeButton = nullptr;
        for (MacSidebarTabButton *button : view.findChild<MacSidebar *>()->buttons()) {
            if (button->item() == AppTab::Finance)
                financeButton = button;
        }
        QTest::mouseClick(financeButton, Qt::LeftButton);
        auto *page = qobject_cast<FinancePage *>(view.currentPage());
        QVERIFY(page);
        QVERIFY(waitUntil(
            [&] { return !page->model()->rows().isEmpty() && !page->model()->isLoading(); }));
        auto *dashboard = page->findChild<FinanceDashboardView *>();
        // The values 0 to 4 stand for the five tiles. Each must say that the right is missing, not
        // show a zero that could pass for a real sum.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(dashboard->tile(FinanceTile(i))->valueText(), QStringLiteral("无权限"));
        QCOMPARE(dashboard->profitArea()->placeholder()->accessibleName(),
                 QStringLiteral("无权限"));
        saveSettledScreenshot(&view, QStringLiteral("e2e-finance-dashboard-no-amount-right"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is there
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(FinanceEndToEnd)
#include "tst_FinanceEndToEnd.moc"
