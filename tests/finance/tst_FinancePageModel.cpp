/*
 * Tests the finance page's model without widgets: loading, rights, filters, deletions and the
 * record form, all against the fixture's local service. init signs in and builds a model, which
 * has no rows until a test awaits loadPage; the test then works through ledger(), deletion() or
 * form(). A deletion is followed by a reload, so waitUntilIdle stands between such a step and the
 * checks on the settled state. Some tests change the service's stored records directly, to play
 * another user or an answer that got lost. Others read the requests it recorded, to see what was
 * really sent.
 */
#include "DetachedTask.h"
#include "FinanceDeletion.h"
#include "FinanceLedgerModel.h"
#include "FinanceLedgerRowTexts.h"
#include "FinanceLedgerRules.h"
#include "FinanceMoney.h"
#include "FinancePageModel.h"
#include "KelvraAPI.h"
#include "LocalFault.h"
#include "ReceiptFormModel.h"
#include "ShanghaiCalendar.h"
#include "SampleOrganisation.h"
#include "StoreFixture.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// The bare path serves both the GET of the ledger and the POST of a new record, so a fault meant
// for one of them names its method. An id after it addresses one record, and /trash after the id
// its deletion.
const QString transactionsPath = QStringLiteral("/app/finance/transactions");

// Keeps the order of the rows, so comparing two results notices a changed order as well as a
// changed set.
QStringList idsOf(const QList<AppReceiptRecord> &rows)
{
    QStringList ids;
    for (const AppReceiptRecord &row : rows)
        ids << row.id;
    return ids;
}

} // namespace

class tst_FinancePageModel : public StoreFixtureTest
{
    Q_OBJECT

    std::unique_ptr<FinancePageModel> m_page;
    // Its pointers lead into the current fixture, so makePage has to run again after a test has
    // replaced it.
    PageContext m_context;

    // Makes the model and does not load it: rows() stays empty until load() is called. This lets a
    // test set faults or stored records first.
    void makePage(bool standalone = true)
    {
        m_context.store = &store();
        m_context.clock = &m_fixture->clock;
        m_page.reset(standalone ? new FinancePageModel(m_context)
                                : FinancePageModel::initForProfilePane(m_context));
    }

    // True when the load ran to its end, rows are there and no other load is under way. A load
    // that the service refuses also counts as succeeded and keeps the old rows, as
    // aFailedLoadKeepsTheRowsAndShowsTheService shows, so a test that cares about the answer reads
    // hint() too.
    bool loadPage()
    {
        const auto loaded = awaitOutcome(m_page->load());
        return loaded.succeeded && !m_page->rows().isEmpty() && !m_page->isLoading();
    }

    // Waits until no deletion, load or save is running, or gives false after 15 seconds. The three
    // are asked together because one can lead to the next, as a deletion does to a reload. The
    // form is checked for null because a finished save closes it.
    bool waitUntilIdle()
    {
        return QTest::qWaitFor(
            [&] {
                return !m_page->deletion().isDeleting() && !m_page->isLoading()
                    && (!m_page->form() || !m_page->form()->isWorking());
            },
            15000);
    }

    // Looks through all loaded rows and not just the visible ones, so a record hidden by a filter
    // is still found. An empty result means the model does not hold the record.
    std::optional<AppReceiptRecord> row(const QString &id) const
    {
        for (const AppReceiptRecord &record : m_page->rows()) {
            if (record.id == id)
                return record;
        }
        return std::nullopt;
    }

    // Read from the service's own state, so an id in it proves that the deletion arrived there and
    // not merely that the row left the list.
    QStringList trashedIds() const
    {
        QStringList ids;
        for (const QJsonObject &entry : service().state().finance().trashEntries())
            ids << entry.value("id").toString();
        return ids;
    }

    // m_fixture is a pointer, so a const method can still hand out a reference that allows
    // changes. trashedIds, which is const, depends on this.
    LocalService &service() const { return m_fixture->service; }

private slots:
    void initTestCase() { useTestSettings(); }
    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->signIn());
        makePage();
    }
    void cleanup()
    {
        // The model goes before the fixture, since it works on the fixture's store and clock.
        m_page.reset();
        m_fixture.reset();
        // A static setting that would outlast the fixture, so it is put back to 1 after each test.
        KelvraAPI::setTimeoutScale(1.0);
    }

    void loadsTheLedgerAndClearsTheHint()
    {
        QVERIFY(m_page->rows().isEmpty());
        QVERIFY(loadPage());
        QVERIFY(m_page->hint().isEmpty());
        // The member signed in by default gets every stored record, so the two counts must agree;
        // a lower one would mean that the reader dropped some.
        QCOMPARE(m_page->rows().size(), service().state().finance().records().size());
        m_page->openLedger();
        QCOMPARE(m_page->section(), FinancePageModel::Section::Ledger);
        QVERIFY(!m_page->ledger().visibleRows().isEmpty());
    }

    void overlappingLoadsLeaveOnlyTheLatest()
    {
        // The fault catches one request. The first load is held by it, while the second, sent to
        // the same path, gets its answer.
        service().addFault({.path = transactionsPath, .kind = LocalFault::Kind::Hold});
        bool firstEnded = false;
        // Kept in a named variable on purpose: the coroutine reaches its captures through the
        // lambda object, so that object has to live until the coroutine has ended.
        auto first = [&]() -> QCoro::Task<void> {
            co_await m_page->load();
            firstEnded = true;
        };
        runDetached(first(), "test: first load");
        // Makes sure that the first load's request is the one being held. Started too early, the
        // second load could meet the fault instead.
        QVERIFY(
            QTest::qWaitFor([&] { return m_fixture->requestCount("GET", transactionsPath) == 1; }));
        QVERIFY(loadPage());
        const QStringList seen = idsOf(m_page->rows());
        QVERIFY(!m_page->isLoading());
        // The held answer now carries a record the page must not take.
        QJsonObject late = service().state().finance().records().constFirst();
        late.insert("id", "late-record");
        service().state().finance().put(late);
        QVERIFY(service().releaseHeld());
        // Needed before the comparison: until the first load has ended, unchanged rows would
        // merely show that its late answer had not been handled yet.
        QVERIFY(QTest::qWaitFor([&] { return firstEnded; }));
        QCOMPARE(idsOf(m_page->rows()), seen);
        QVERIFY(!m_page->isLoading());
    }

    void aFailedLoadKeepsTheRowsAndShowsTheService()
    {
        QVERIFY(loadPage());
        const qsizetype count = m_page->rows().size();
        service().addFault(
            {.path = transactionsPath, .status = 503, .message = QStringLiteral("账本维护中")});
        // The outcome is a success although the service answers 503: load() turns the refusal into
        // the hint and does not pass it on. The text is the service's own.
        QVERIFY(awaitOutcome(m_page->load()).succeeded);
        QCOMPARE(m_page->hint(), QStringLiteral("账本维护中"));
        QCOMPARE(m_page->rows().size(), count);
        QVERIFY(!m_page->isLoading());
        // A later success clears it.
        QVERIFY(loadPage());
        QVERIFY(m_page->hint().isEmpty());
    }

    // Switching accounts has to empty the page with no call to load(), and close an open form as
    // well, because the rows and the form belong to a member who is no longer signed in.
    void losingTheRightEmptiesThePage()
    {
        QVERIFY(loadPage());
        m_page->beginCreatingReceipt();
        QVERIFY(m_page->isCreatingReceipt());
        QVERIFY(m_fixture->switchAccount(zhouToken));
        // The model hears of the switch through the store, so the rows go some turns of the event
        // loop later.
        QVERIFY(QTest::qWaitFor([&] { return m_page->rows().isEmpty(); }));
        QVERIFY(!m_page->isCreatingReceipt());
        QVERIFY(!m_page->form());
        QCOMPARE(m_page->hint(), QStringLiteral("没有财务流水阅读权限"));
        // Loads for the member without the right are dropped without a word.
        QVERIFY(awaitOutcome(m_page->load()).succeeded);
        QVERIFY(m_page->rows().isEmpty());
        // The right back: the records load again and the hint clears once they did.
        QVERIFY(m_fixture->switchAccount(linToken));
        // The test calls no load here: the model has to start one itself when the right returns.
        // Rows alone could appear before the load has ended, so both are waited for.
        QVERIFY(QTest::qWaitFor([&] { return !m_page->rows().isEmpty() && !m_page->isLoading(); },
                                15000));
        QVERIFY(m_page->hint().isEmpty());
    }

    // A change of rights empties the page and loads again; a project filter that the new load
    // still holds stays chosen.
    void aChangeOfRightsKeepsTheProjectFilter()
    {
        QVERIFY(loadPage());
        const FinanceLedgerChain &chain = m_page->ledger().chain();
        QString key;
        // Takes the first project key that is not empty, as a row may have no project. The loop
        // stops as soon as key is filled.
        for (qsizetype i = 0; i < chain.rows().size() && key.isEmpty(); ++i)
            key = chain.projectKey(i);
        QVERIFY(!key.isEmpty());
        m_page->ledger().setProject(key);
        QCOMPARE(m_page->ledger().filters().project, key);

        QJsonObject lin = service().state().member(SampleOrganisation::superAdminId);
        QJsonObject permissions = lin.value("permissions").toObject();
        QJsonObject fields = permissions.value("fields").toObject();
        // Turns the right round, whatever it was. A missing value is read as true and so stored as
        // false, which means the rights differ from before in either case.
        fields.insert("customerPhone", !fields.value("customerPhone").toBool(true));
        // toObject gives copies, so each changed level has to be put back into the one above it
        // before the member is stored.
        permissions.insert("fields", fields);
        lin.insert("permissions", permissions);
        service().state().putMember(lin);
        // Counted before the refresh. The wait below asks for more than this number, since old
        // rows with no load running would otherwise satisfy it at once.
        const qsizetype loads = m_fixture->requestCount("GET", transactionsPath);
        QVERIFY(awaitOutcome(store().requestRefresh(true, false)).succeeded);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return m_fixture->requestCount("GET", transactionsPath) > loads
                    && !m_page->isLoading() && !m_page->rows().isEmpty();
            },
            15000));
        QCOMPARE(m_page->ledger().filters().project, key);
    }

    // A ledger left open over midnight works out its periods for the new day once the store
    // rolls its day.
    void theLedgerFollowsTheDayOverMidnight()
    {
        // Signed in before midnight too: the store's last refresh is of the old day whatever
        // the day outside the test is.
        m_page.reset();
        // Starts one minute before the end of the year in Shanghai time, so the day, the month and
        // the year all change together. The model of the old fixture has been dropped first.
        m_fixture = std::make_unique<StoreFixture>(
            SessionSource::Account,
            QDateTime(QDate(2026, 12, 31), QTime(23, 59), ShanghaiCalendar::timeZone()));
        QVERIFY(m_fixture->signIn());
        makePage();
        QVERIFY(loadPage());
        QCOMPARE(ShanghaiCalendar::localDate(m_page->ledger().now()), QDate(2026, 12, 31));
        // Two minutes in milliseconds: 23:59 on 31 December becomes 00:01 on 1 January.
        m_fixture->clock.advance(2 * 60 * 1000);
        // Moving the clock tells nobody. It is the refresh that makes the store see the new day
        // and pass it on to the ledger.
        QVERIFY(awaitOutcome(store().requestRefresh(true, false)).succeeded);
        QCOMPARE(ShanghaiCalendar::localDate(m_page->ledger().now()), QDate(2027, 1, 1));
    }

    void theProfilePaneListsWhatTheSidebarPageLists()
    {
        QVERIFY(loadPage());
        // Keeps the first model alive beside the second one. Both work on the same store, so the
        // test can show that they share the records but not the filters.
        std::unique_ptr<FinancePageModel> sidebar = std::move(m_page);
        makePage(false);
        QVERIFY(loadPage());
        QVERIFY(!m_page->showsDashboard());
        // This filter belongs to the pane's ledger alone. If the two models shared it, the
        // sidebar's list below would be empty too.
        m_page->ledger().setQuery("zzz-nothing");
        QVERIFY(m_page->ledger().visibleRows().isEmpty());
        sidebar->openLedger();
        QVERIFY(!sidebar->ledger().visibleRows().isEmpty());
    }

    void aDashboardFigureOpensTheLedgerOnIt_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("withInterval");
        // A figure of a period brings its interval along; a figure of open sums has none and looks
        // at the whole ledger.
        QTest::newRow("period income") << QStringLiteral("已收") << true;
        QTest::newRow("open payables") << QStringLiteral("待付") << false;
    }
    void aDashboardFigureOpensTheLedgerOnIt()
    {
        QFETCH(QString, status);
        QFETCH(bool, withInterval);
        QVERIFY(loadPage());
        // Filters left over from earlier use. showLedger has to clear them, or the list would not
        // add up to the figure that was clicked.
        m_page->ledger().setQuery("x");
        m_page->ledger().setCategory("办公");
        // A past March of the history.
        const QDate today = ShanghaiCalendar::localDate(m_fixture->clock.now());
        // Picks a March that is wholly past. In May 2026 it is that of 2026, while on 15 March
        // 2026 it is that of 2025, since the current one is not over.
        const int year = today.month() > 3 ? today.year() : today.year() - 1;
        // The end is exclusive: the interval runs up to the first moment of 1 April and so takes
        // in all of 31 March.
        const FinanceInterval march {ShanghaiCalendar::startOfLocalDay(QDate(year, 3, 1)),
                                     ShanghaiCalendar::startOfLocalDay(QDate(year, 4, 1))};
        m_page->showLedger(status, withInterval ? std::optional(march) : std::nullopt);
        const FinanceLedgerModel &ledger = m_page->ledger();
        QCOMPARE(m_page->section(), FinancePageModel::Section::Ledger);
        QCOMPARE(ledger.filters().status, status);
        QVERIFY(ledger.filters().query.isEmpty());
        QCOMPARE(ledger.filters().category, FinanceLedgerFilters::allCategories());
        // An interval switches the ledger to the allocated basis; without one it counts by cash.
        QCOMPARE(ledger.filters().basis,
                 withInterval ? FinanceBasis::Allocated : FinanceBasis::Cash);
        if (withInterval) {
            QCOMPARE(ledger.period().label(), QStringLiteral("%1年3月1日—%1年3月31日").arg(year));
            // The filter's end names the last day itself, while the interval's end is the day
            // after it. 1 April therefore becomes 31 March here and in the label.
            QCOMPARE(ledger.filters().span.end,
                     std::optional(ShanghaiCalendar::startOfLocalDay(QDate(year, 3, 31))));
        } else {
            QCOMPARE(ledger.period().unit, FinanceReportUnit::All);
            QVERIFY(ledger.filters().span.isEmpty());
        }
    }

    void newRecordsFollowTheStatusFilter_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<bool>("collected");
        // A chosen status settles two things for a new record, its direction and whether the money
        // has already moved. This one means an expense that is still to be paid.
        QTest::newRow("open expense")
            << QStringLiteral("待付") << QStringLiteral("expense") << false;
        QTest::newRow("paid expense")
            << QStringLiteral("支出") << QStringLiteral("expense") << true;
        QTest::newRow("open income") << QStringLiteral("待收") << QStringLiteral("income") << false;
        // With no status chosen a new record starts as collected income.
        QTest::newRow("no filter") << QString() << QStringLiteral("income") << true;
    }
    void newRecordsFollowTheStatusFilter()
    {
        QFETCH(QString, status);
        QFETCH(QString, direction);
        QFETCH(bool, collected);
        QVERIFY(loadPage());
        m_page->openLedger();
        m_page->ledger().setStatus(status);
        m_page->beginCreatingReceipt();
        QCOMPARE(m_page->form()->state().direction, direction);
        QCOMPARE(m_page->form()->state().collected, collected);
        // Can be compared for equality because the fixture's clock stands still unless a test
        // moves it.
        QCOMPARE(m_page->form()->state().occurredOn, m_fixture->clock.now());
    }

    void singleDeletionGoesToTheTrash()
    {
        QVERIFY(loadPage());
        m_page->openLedger();
        std::optional<AppReceiptRecord> target;
        // The first row that is not derived, as derived ones have no stored record of their own to
        // delete.
        for (const AppReceiptRecord &record : m_page->rows()) {
            if (!record.derived) {
                target = record;
                break;
            }
        }
        QVERIFY(target);
        m_page->deletion().requestDelete(*target);
        QVERIFY(m_page->deletion().showsConfirmation());
        // Marks the place in the service's record of requests, so that what follows can be told
        // from the sign-in and the first load.
        const qsizetype before = service().requests().size();
        // The question is withdrawn and the deletion is then confirmed by id, so confirm does not
        // need a question that is still open.
        m_page->deletion().cancel();
        m_page->deletion().confirm(target->id);
        QVERIFY(m_page->deletion().isDeleting());
        // Taken out at once, before the reload.
        QVERIFY(QTest::qWaitFor([&] { return !row(target->id); }));
        QVERIFY(waitUntilIdle());
        QVERIFY(m_page->hint().isEmpty());
        QVERIFY(trashedIds().contains(target->id));
        const QList<RecordedRequest> sent = service().requests().mid(before);
        const QString trash = transactionsPath + "/" + target->id + "/trash";
        qsizetype trashAt = -1;
        for (qsizetype i = 0; i < sent.size(); ++i) {
            // Holds for everything sent since the mark, the deletion and the requests around it
            // alike.
            QVERIFY(sent.at(i).headers.value("authorization").startsWith("Bearer "));
            if (sent.at(i).path == trash)
                trashAt = i;
        }
        // -1 would mean that the deletion was never sent. A place above 0 means that at least one
        // other request went out ahead of it.
        QVERIFY(trashAt > 0);
        QCOMPARE(sent.at(trashAt).method, QByteArray("DELETE"));
    }

    // After a batch deletion the selection mode stays on, but ids whose records are gone must drop
    // out of the selection. If they stayed, the next batch would name records that no longer
    // exist.
    void batchDeletionKeepsOnlySelectedIdsThatRemain()
    {
        QVERIFY(loadPage());
        m_page->openLedger();
        FinanceLedgerModel &ledger = m_page->ledger();
        ledger.setSelecting(true);
        QStringList chosen;
        for (const AppReceiptRecord &record : ledger.visibleRows()) {
            // Takes the first two rows that are not derived and remembers their ids, since the
            // records themselves leave the list.
            if (!record.derived && chosen.size() < 2) {
                ledger.toggleSelection(record);
                chosen << record.id;
            }
        }
        QCOMPARE(ledger.visibleSelectedIds().size(), 2);
        QVERIFY(awaitOutcome(m_page->deletion().deleteSelectedRecords()).succeeded);
        QVERIFY(waitUntilIdle());
        for (const QString &id : chosen) {
            QVERIFY(trashedIds().contains(id));
            QVERIFY(!row(id));
        }
        QVERIFY(ledger.isSelecting());
        QVERIFY(ledger.visibleSelectedIds().isEmpty());
        QVERIFY(!ledger.pendingBatchDelete());
    }

    void aFailedDeletionKeepsItsTextThroughTheReload()
    {
        QVERIFY(loadPage());
        m_page->openLedger();
        const AppReceiptRecord target = m_page->ledger().visibleRows().constFirst();
        service().addFault({.path = transactionsPath + "/" + target.id + "/trash",
                            .status = 403,
                            .message = QStringLiteral("没有删除流水的权限")});
        // Succeeds as an outcome although the service answers 403; the refusal shows in the hint.
        QVERIFY(awaitOutcome(m_page->deletion().deleteRecord(target)).succeeded);
        QVERIFY(waitUntilIdle());
        // A successful load clears the hint, and one follows the deletion. The text has to survive
        // that reload, or the user would never learn why the record is still there.
        QCOMPARE(m_page->hint(), QStringLiteral("没有删除流水的权限"));
        QVERIFY(row(target.id));
    }

    // Deleting the last record of the chosen project takes it off the list; the filter stays
    // until a load no longer holds the project, and the reload after this deletion fails.
    void aDeletionLeavesTheProjectFilterToTheReload()
    {
        QJsonObject solo = service().state().finance().records().constFirst();
        // A record of its own, made from a stored one, with a project name that no other record
        // has. The copied projectId is removed so that the name alone ties it to a project.
        solo.insert("id", "solo-record");
        solo.insert("derived", false);
        solo.insert("project", QStringLiteral("独一项目"));
        solo.remove("projectId");
        service().state().finance().put(solo);
        QVERIFY(loadPage());
        m_page->openLedger();
        const std::optional<AppReceiptRecord> target = row("solo-record");
        QVERIFY(target);
        m_page->ledger().setProject(target->projectKey());
        QCOMPARE(m_page->ledger().visibleRows().size(), 1);
        // Set after the first load, so it meets the reload that follows the deletion.
        service().addFault({.path = transactionsPath,
                            .method = "GET",
                            .status = 500,
                            .message = QStringLiteral("服务器繁忙")});
        QVERIFY(awaitOutcome(m_page->deletion().deleteRecord(*target)).succeeded);
        QVERIFY(waitUntilIdle());
        // The row has to go because the deletion itself succeeded, even though the reload brought
        // no new list.
        QVERIFY(!row("solo-record"));
        // The filter still names a project with no rows left, so the list is empty. Dropping the
        // filter here would suddenly show all other records.
        QCOMPARE(m_page->ledger().filters().project, target->projectKey());
        QVERIFY(m_page->ledger().visibleRows().isEmpty());
    }

    void aRecordWithAmountButNoCentsIsTreatedAsWithheld()
    {
        QJsonObject record = service().state().finance().records().constFirst();
        record.insert("id", "yuan-only");
        // Leaves the amount in yuan alone: 12 yuan, which the reader turns into 1200 cents.
        record.remove("amountCents");
        record.insert("amount", 12);
        record.insert("settled", true);
        record.insert("direction", "income");
        record.insert("derived", false);
        service().state().finance().put(record);
        QVERIFY(loadPage());
        const std::optional<AppReceiptRecord> read = row("yuan-only");
        QVERIFY(read);
        QCOMPARE(read->centsAmount(), qint64(1200));
        // The reader counts an amount without cents as withheld: the row says so, and the sheet
        // neither shows, checks nor sends the amount.
        QVERIFY(!read->amountVisible);
        // An amount is shown only if the record allows it and the page does. The record's own flag
        // is false here, so the text says that the right is missing although the number was read.
        const FinanceLedgerRowTexts texts = FinanceLedgerRowTexts::of(
            *read, QString(), read->centsAmount(), read->amountVisible && m_page->showsAmounts(),
            false, QLocale(QLocale::Chinese), m_fixture->clock);
        QCOMPARE(texts.amount, QStringLiteral("无权限"));
        m_page->openRecord(*read);
        ReceiptFormModel *form = m_page->form();
        QVERIFY(!form->rights().showsAmount);
        // A harmless change to another field, so that there is something to save and the request
        // shows whether the amount slips in.
        form->setNote("只改备注");
        QVERIFY(awaitOutcome(form->save()).succeeded);
        QVERIFY(waitUntilIdle());
        const QJsonObject sent
            = bodyOf(m_fixture->requestsTo(transactionsPath + "/yuan-only").last());
        // Compares the full list of keys, so any extra field would fail the test. keys() returns
        // them sorted, which is why note stands before version.
        QCOMPARE(QStringList(sent.keys()), (QStringList {"note", "version"}));
    }

    void aNewRecordRetriedKeepsItsRequestIdAndIsStoredOnce()
    {
        QVERIFY(loadPage());
        const qsizetype stored = service().state().finance().records().size();
        m_page->beginCreatingReceipt();
        ReceiptFormModel *form = m_page->form();
        QVERIFY(form);
        form->setAmountText("88.8");
        form->setNote("重复提交");
        // Refuses the first POST only, so the retry below gets through. The sheet stays open in
        // between and keeps its request id.
        service().addFault({.path = transactionsPath,
                            .method = "POST",
                            .status = 500,
                            .message = QStringLiteral("服务器繁忙")});
        QVERIFY(awaitOutcome(form->save()).succeeded);
        QCOMPARE(form->hint(), QStringLiteral("服务器繁忙"));
        QVERIFY(m_page->isCreatingReceipt());
        // The service stored the first attempt although its answer never arrived.
        QJsonObject first = service().state().finance().records().constFirst();
        first.insert("id", "first-attempt");
        service().state().finance().put(first);
        // Ties the form's request id to the record put in by hand. When the retry brings the same
        // id, the service can answer with that record instead of storing another.
        service().state().finance().rememberRequest(form->requestId(), "first-attempt");
        QVERIFY(awaitOutcome(form->save()).succeeded);
        QVERIFY(waitUntilIdle());
        QVERIFY(!m_page->isCreatingReceipt());
        QStringList requestIds;
        // Collects the ids from both attempts. Equal ids are what lets the service recognise the
        // second as a repeat; a fresh id for each try would store the record twice.
        for (const RecordedRequest &request : m_fixture->requestsTo(transactionsPath)) {
            if (request.method == "POST")
                requestIds << bodyOf(request).value("requestId").toString();
        }
        QCOMPARE(requestIds.size(), 2);
        QCOMPARE(requestIds.at(0), requestIds.at(1));
        // One more than at the start: the record put in by hand as the first attempt. The retry
        // has added none.
        QCOMPARE(service().state().finance().records().size(), stored + 1);
        QJsonObject sent;
        // Each POST overwrites the one before, so the last attempt is what remains.
        for (const RecordedRequest &request : m_fixture->requestsTo(transactionsPath)) {
            if (request.method == "POST")
                sent = bodyOf(request);
        }
        // 88.8 yuan is sent as 8880 cents, a whole number.
        QCOMPARE(sent.value("amountCents").toInteger(), qint64(8880));
        QCOMPARE(sent.value("direction").toString(), QStringLiteral("income"));
    }

    void aStaleEditShowsTheConflictAndReloadBringsTheVersion()
    {
        QVERIFY(loadPage());
        std::optional<AppReceiptRecord> target;
        for (const AppReceiptRecord &record : m_page->rows()) {
            if (!record.derived && record.amountVisible) {
                target = record;
                break;
            }
        }
        QVERIFY(target);
        m_page->openRecord(*target);
        ReceiptFormModel *form = m_page->form();
        // Someone else saves the record meanwhile.
        QJsonObject current = service().state().finance().record(target->id);
        // One version ahead of what the open form holds, so the form's save is now based on an old
        // state.
        current.insert("version", current.value("version").toInteger() + 1);
        current.insert("note", "别人改过");
        service().state().finance().put(current);
        form->setNote("我的备注");
        QVERIFY(awaitOutcome(form->save()).succeeded);
        QVERIFY(!form->hint().isEmpty());
        // The form must stay open after the conflict, with the same object, so that the user can
        // reload within it.
        QVERIFY(m_page->form() == form);
        const QJsonObject stale
            = bodyOf(m_fixture->requestsTo(transactionsPath + "/" + target->id).last());
        // An edit sends the changed field and the version it started from, and nothing else. The
        // service needs that version to notice the conflict.
        QCOMPARE(QStringList(stale.keys()), (QStringList {"note", "version"}));
        // Reading the record again replaces the unsaved note with the stored one and takes over
        // its version. The note has to be entered again for the second save, which then passes.
        QVERIFY(awaitOutcome(form->reloadRecord()).succeeded);
        QVERIFY(form->hint().isEmpty());
        QCOMPARE(form->state().note, QStringLiteral("别人改过"));
        QCOMPARE(form->state().row->version, current.value("version").toInteger());
        form->setNote("我的备注");
        QVERIFY(awaitOutcome(form->save()).succeeded);
        QVERIFY(waitUntilIdle());
        QVERIFY(!m_page->form());
        QCOMPARE(service().state().finance().record(target->id).value("note").toString(),
                 QStringLiteral("我的备注"));
    }

    // A derived record can be saved as it stands: saving is the confirmation. Any other sheet
    // would need a change first, so canSave is checked before anything is edited.
    void aDerivedInstalmentIsConfirmedWithoutChanges()
    {
        QVERIFY(loadPage());
        std::optional<AppReceiptRecord> planned;
        for (const AppReceiptRecord &record : m_page->rows()) {
            if (record.derived) {
                planned = record;
                break;
            }
        }
        QVERIFY(planned);
        m_page->openRecord(*planned);
        ReceiptFormModel *form = m_page->form();
        QVERIFY(form->canSave());
        QVERIFY(awaitOutcome(form->save()).succeeded);
        QVERIFY(waitUntilIdle());
        const QJsonObject sent
            = bodyOf(m_fixture->requestsTo(transactionsPath + "/" + planned->id).last());
        // Confirming sends the record as settled, with its version, and the service then keeps it
        // as an ordinary record that is no longer derived.
        QVERIFY(sent.value("settled").toBool());
        QVERIFY(sent.contains("version"));
        QVERIFY(!service().state().finance().record(planned->id).value("derived").toBool());
    }

    void anExpenseAllocatedOverThreeMonths()
    {
        QVERIFY(loadPage());
        m_page->openLedger();
        // Chosen before the form is made, because the new record takes its direction and its
        // collected state from the status filter.
        m_page->ledger().setStatus("支出");
        m_page->beginCreatingReceipt();
        ReceiptFormModel *form = m_page->form();
        QCOMPARE(form->state().direction, QStringLiteral("expense"));
        QVERIFY(form->state().collected);
        form->setAmountText("300");
        form->setAllocationOn(true);
        FinanceReportSelection months = form->state().allocationPeriod;
        // Ends two months after the start, so three months are covered. From November, 11 + 2 is
        // above 12, so the year goes up by one and the month is (11 + 1) % 12 + 1 = 1. From
        // October it stays in the same year and gives 12.
        months.endYear = months.year + (months.month + 2 > 12 ? 1 : 0);
        months.endMonth = (months.month + 1) % 12 + 1;
        form->setAllocationPeriod(months);
        QVERIFY(awaitOutcome(form->save()).succeeded);
        QVERIFY(waitUntilIdle());
        QJsonObject sent;
        for (const RecordedRequest &request : m_fixture->requestsTo(transactionsPath)) {
            if (request.method == "POST")
                sent = bodyOf(request);
        }
        QCOMPARE(sent.value("allocationMethod").toString(), QStringLiteral("monthly"));
        // Compared as text, which gives the order in time as long as the months are written with
        // the year first and two digits for the month.
        QVERIFY(sent.value("allocationStartMonth").toString()
                < sent.value("allocationEndMonth").toString());
        // The whole 300 yuan go out as 30000 cents with the first and last month beside them; the
        // form does not send a third of the amount.
        QCOMPARE(sent.value("amountCents").toInteger(), qint64(30000));
    }
};

// Brings a main of its own, so this suite is built and run as a separate program from the one for
// the page's widgets.
QTEST_MAIN(tst_FinancePageModel)
#include "tst_FinancePageModel.moc"
