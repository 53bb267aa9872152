/*
 * Holds the state behind the finance page: the loaded receipt rows, the section shown, the open
 * receipt form and the hint text. Rows arrive through load, are stored by setRows and go on to the
 * ledger model, which keeps the filters, period and selection. Store changes enter at
 * storeChanged, which clears the page when the account or its rights change and then renews the
 * ledger's context. A ticket counter tells overlapping loads apart, so a late answer cannot
 * replace newer rows. Code that opens or closes a form then calls busyChanged, which passes the
 * busy state to the reload helper.
 */
#include "FinancePageModel.h"

#include "Clock.h"
#include "DetachedTask.h"
#include "DirectoryReload.h"
#include "FinanceDashboardModel.h"
#include "FinanceDeletion.h"
#include "FinanceLedgerModel.h"
#include "FinanceMonthKey.h"
#include "FinanceOperations.h"
#include "KitLocale.h"
#include "ReceiptFormModel.h"
#include "Scheduler.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "ShanghaiCalendar.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

#include <QSet>

// Delegates with standalone set to true, which also creates the dashboard model.
// initForProfilePane passes false and leaves m_dashboard unset, hence the null checks before its
// use.
FinancePageModel::FinancePageModel(const PageContext &context, QObject *parent)
    : FinancePageModel(context, true, parent)
{ }

FinancePageModel::FinancePageModel(const PageContext &context, bool standalone, QObject *parent)
    : PageModel(parent)
    , m_context(context)
    , m_store(context.store)
    , m_standalone(standalone)
    , m_ledger(new FinanceLedgerModel(standalone, this))
{
    const QDateTime now = clock().now();
    m_dashboardSelection = FinanceReportSelection::initial(now);
    // The deletion helper works on this page through callbacks: read the hint, write the hint,
    // drop rows by id, reload, and list the ids now held. It takes the ledger by reference, so
    // m_ledger has to exist first.
    m_deletion = new FinanceDeletion(
        context.store, *m_ledger,
        {[this] { return m_hint; },
         [this](const QString &hint) {
             m_hint = hint;
             emit changed();
         },
         [this](const QStringList &ids) {
             // A set turns the test for each row into a hash lookup instead of a scan through the
             // deleted ids.
             const QSet<QString> gone(ids.cbegin(), ids.cend());
             QList<AppReceiptRecord> rows = m_rows;
             rows.removeIf([&gone](const AppReceiptRecord &row) { return gone.contains(row.id); });
             // The chosen project stays until a load no longer lists it.
             setRows(std::move(rows), false);
         },
         [this] { return load(); },
         [this] {
             QSet<QString> ids;
             for (const AppReceiptRecord &row : std::as_const(m_rows))
                 ids.insert(row.id);
             return ids;
         }},
        this);
    connect(m_ledger, &FinanceLedgerModel::changed, this, &FinancePageModel::changed);
    connect(m_deletion, &FinanceDeletion::changed, this, [this] {
        busyChanged();
        emit changed();
    });
    if (m_store) {
        // Generation and permissions are recorded before connecting, so the first store signal is
        // compared with the present account and is not mistaken for a switch.
        m_accountGeneration = m_store->authenticationGeneration();
        if (m_store->account())
            m_permissions = m_store->account()->permissions;
        connect(m_store, &SessionStore::changed, this, &FinancePageModel::storeChanged);
        m_reload = new DirectoryReload(
            *m_store, Scheduler::system(), [this] { return load(); }, this);
    }
    // No rows are loaded yet, so only the organization's creation date can feed the history start
    // here.
    m_historyStart = financeHistoryStart({}, organizationCreatedAt());
    m_ledger->setHistory(m_historyStart, now);
    m_ledger->reset();
    readContext();
    if (standalone)
        m_dashboard = new FinanceDashboardModel(this, this);
}

FinancePageModel *FinancePageModel::initForProfilePane(const PageContext &context, QObject *parent)
{
    return new FinancePageModel(context, false, parent);
}

FinancePageModel::~FinancePageModel()
{
    // The sheet reports its end to the page; it goes while the page is whole.
    delete m_form;
    // Deleting a child also takes it off its parent's list, so the QObject destructor will not
    // delete the form a second time.
    m_form = nullptr;
}

void FinancePageModel::resetToDefaults()
{
    // A page shown anew starts from its initial state; loads in flight no longer count.
    ++m_loadTicket;
    m_appearedLoad.reset();
    m_rows.clear();
    m_hint.clear();
    m_isLoading = false;
    m_section = Section::Dashboard;
    if (m_dashboard)
        m_dashboard->setCompositionExpense(false);
    m_dashboardSelection = FinanceReportSelection::initial(clock().now());
    m_isCreatingReceipt = false;
    m_editing.reset();
    m_receiptIsWorking = false;
    closeForm();
    m_deletion->reset();
    // With the rows gone, the organization's creation date is the one remaining source for the
    // history start; without it the start stays empty.
    m_historyStart
        = organizationCreatedAt() ? financeHistoryStart({}, organizationCreatedAt()) : std::nullopt;
    m_ledger->setRows({});
    m_ledger->setHistory(m_historyStart, clock().now());
    m_ledger->reset();
    busyChanged();
    emit changed();
}

std::optional<QDateTime> FinancePageModel::organizationCreatedAt() const
{
    // A missing store and a signed-out session give the same answer, an empty optional.
    if (!m_store || !m_store->account())
        return std::nullopt;
    return m_store->account()->organizationCreatedAt;
}

bool FinancePageModel::canSeeLedger() const
{
    // Without a store this right, like the others below, reads as denied.
    return m_store && m_store->permissions().canSeeFinance()
        && m_store->permissions().showsField(PermissionField::FinanceLedger);
}

bool FinancePageModel::canEditLedger() const
{
    return m_store && m_store->permissions().canEditFinanceLedger();
}

bool FinancePageModel::canDeleteEntries() const
{
    return m_store && m_store->permissions().canDeleteFinanceEntries();
}

bool FinancePageModel::showsAmounts() const
{
    return m_store && m_store->permissions().showsField(PermissionField::ReceiptAmount);
}

FinanceDashboardData FinancePageModel::dashboardData() const
{
    // The time is read once, so the clamped interval and the dashboard figures refer to the same
    // instant even across midnight.
    const QDateTime now = clock().now();
    return FinanceDashboardData::buildFromHistory(
        m_rows, m_dashboardSelection.clampedInterval(m_historyStart, now), m_historyStart, now,
        FinanceBasis::Allocated);
}

// The one place where m_rows is replaced after a load, a deletion or a gate, so that history and
// ledger follow it. checkProject is handed to the ledger; the callers that pass false want the
// chosen project filter kept for now.
void FinancePageModel::setRows(QList<AppReceiptRecord> rows, bool checkProject)
{
    m_rows = std::move(rows);
    // Derived from the rows just stored, so the assignment above has to come first.
    m_historyStart = financeHistoryStart(m_rows, organizationCreatedAt());
    m_ledger->setHistory(m_historyStart, clock().now());
    m_ledger->setRows(m_rows, checkProject);
}

void FinancePageModel::readContext()
{
    if (!m_store)
        return;
    const QList<AccountProject> &projects = m_store->remoteProjects();
    const QLocale locale = KitLocale::current();
    const bool amountRight = showsAmounts();
    // The day is taken in the Shanghai calendar, not the machine's time zone, so the context
    // changes when the day turns there.
    const QDate today = ShanghaiCalendar::localDate(clock().now());
    // The same list as last time needs no comparison of its projects.
    if (!m_projects.isEmpty() && projects.isSharedWith(m_projects) && locale == m_contextLocale
        && amountRight == m_contextAmountRight && today == m_contextDay)
        return;
    // Keeping this copy is what makes the shared-data test above work: a later edit of the store's
    // list detaches from it and no longer compares as shared. Empty lists skip the shortcut, since
    // two of them can compare as shared before any context was set.
    m_projects = projects;
    m_contextLocale = locale;
    m_contextAmountRight = amountRight;
    m_contextDay = today;
    m_ledger->setContext({projects, locale, amountRight, today});
}

// Fetches the rows and applies them only if the page, store, account and ticket are still the ones
// it started with. On failure the old rows stay and only the hint changes.
QCoro::Task<void> FinancePageModel::load()
{
    // These guards live in the coroutine frame, so they can still be read after the wait even if
    // the page itself is gone.
    const QPointer<FinancePageModel> self(this);
    const QPointer<SessionStore> store = m_store;
    if (!store)
        co_return;
    // Each load takes the next number, and only the holder of the highest one counts. If load 4 is
    // waiting when clearForGate moves the counter to 5 and a new load takes 6, the answer to 4 no
    // longer matches and is dropped.
    const quint64 ticket = ++m_loadTicket;
    const quint64 generation = store->authenticationGeneration();
    m_isLoading = true;
    emit changed();
    const Outcome<QList<AppReceiptRecord>> outcome
        = co_await settle(store->finance().loadFinanceTransactions());
    // Either object may have been destroyed during the wait, so no member may be touched before
    // this test.
    if (!self || !store)
        co_return;
    // Leaving the page cancels the load it started.
    const bool cancelled = m_cancelledLoad == ticket;
    const bool latest = m_loadTicket == ticket;
    // A changed generation means the answer belongs to another sign-in and must not appear under
    // the present one.
    const bool sameAccount = store->authenticationGeneration() == generation;
    if (!cancelled && latest && sameAccount) {
        if (outcome.succeeded()) {
            // The right is checked again after the wait, since it can have been withdrawn
            // meanwhile; the fetched rows are then not stored.
            if (canSeeLedger()) {
                setRows(outcome.value());
                m_hint.clear();
            }
        } else {
            m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
        }
    }
    // An older load must not end the loading state of a newer one that is still running.
    if (latest)
        m_isLoading = false;
    if (m_appearedLoad == ticket)
        m_appearedLoad.reset();
    emit changed();
}

void FinancePageModel::appeared()
{
    // The context may have gone stale while the page was hidden, for instance by a change of day,
    // so it is renewed before the load.
    readContext();
    m_ledger->setHistory(m_historyStart, clock().now());
    runDetached(load(), "FinancePage: load on appearance");
    // Calling load runs it up to its first wait, where it has already taken its ticket, so
    // m_loadTicket now names the load just started.
    m_appearedLoad = m_loadTicket;
}

void FinancePageModel::disappeared()
{
    // Only a load started by appeared is cancelled on leaving; loads begun after a save or a
    // change of rights run on.
    if (!m_appearedLoad)
        return;
    m_cancelledLoad = *m_appearedLoad;
    // If a later load has taken over, the loading state belongs to it and stays as it is.
    if (m_loadTicket == *m_appearedLoad && m_isLoading) {
        m_isLoading = false;
        emit changed();
    }
    m_appearedLoad.reset();
}

void FinancePageModel::storeChanged()
{
    if (!m_store)
        return;
    // The account is compared before the permissions, so what belonged to the previous account is
    // cleared before a change of rights starts a new load.
    if (m_store->authenticationGeneration() != m_accountGeneration) {
        m_accountGeneration = m_store->authenticationGeneration();
        accountChanged();
    }
    std::optional<StaffPermissions> permissions;
    if (m_store->account())
        permissions = m_store->account()->permissions;
    // Both sides are optionals, so signing in or out also counts as a change of rights.
    if (permissions != m_permissions) {
        m_permissions = permissions;
        permissionsChanged();
    }
    // "Now" follows the store's changes, its Shanghai day roll at midnight among them, so that a
    // ledger left open over midnight moves to the new day's interval.
    m_ledger->setHistory(m_historyStart, clock().now());
    readContext();
}

// Drops everything shown under the former account or rights: rows, open form, selection and loads
// in flight. It does not emit changed; both callers do so once they have finished.
void FinancePageModel::clearForGate()
{
    // Makes the ticket of a running load outdated, so its answer is ignored when it arrives.
    ++m_loadTicket;
    m_appearedLoad.reset();
    m_isLoading = false;
    m_isCreatingReceipt = false;
    m_editing.reset();
    m_receiptIsWorking = false;
    closeForm();
    m_ledger->endSelection();
    // The project filter waits for the load that follows: it goes only if that load no longer
    // holds the project.
    setRows({}, false);
    busyChanged();
}

void FinancePageModel::permissionsChanged()
{
    clearForGate();
    // Started after the gate, so this load takes a newer ticket than the one just invalidated.
    if (canSeeLedger())
        runDetached(load(), "FinancePage: load after a change of rights");
    else
        m_hint = QStringLiteral("没有财务流水阅读权限");
    emit changed();
}

void FinancePageModel::accountChanged()
{
    m_deletion->reset();
    clearForGate();
    emit changed();
}

void FinancePageModel::busyChanged()
{
    // The reload helper exists only when there is a store. It counts as busy while a deletion runs
    // or a receipt form is open, whether for a new or an existing record.
    if (m_reload)
        m_reload->setBusy(m_deletion->isDeleting() || m_editing.has_value() || m_isCreatingReceipt);
}

void FinancePageModel::addFromDashboard()
{
    if (m_deletion->isDeleting() || !canEditLedger())
        return;
    // Has to precede openForm, which reads this status to preset the form: it yields an income
    // entry that is already collected.
    m_ledger->setStatus(QStringLiteral("已收"));
    m_isCreatingReceipt = true;
    openForm();
    busyChanged();
    emit changed();
}

// Enters the ledger with its filters cleared, on the cash basis and the initial period, so nothing
// from an earlier visit narrows the list.
void FinancePageModel::openLedger()
{
    m_section = Section::Ledger;
    m_ledger->setBasis(FinanceBasis::Cash);
    m_ledger->setStatus(QString());
    m_ledger->setProject(QString());
    m_ledger->setQuery(QString());
    m_ledger->setCategory(FinanceLedgerFilters::allCategories());
    m_ledger->setPeriod(FinanceReportSelection::initial(clock().now()));
    m_ledger->setSpan({});
    m_ledger->endSelection();
    emit changed();
}

void FinancePageModel::backToDashboard()
{
    m_section = Section::Dashboard;
    // The dashboard comes back as it first shows: its composition on income.
    if (m_dashboard)
        m_dashboard->setCompositionExpense(false);
    m_ledger->closePopovers();
    m_ledger->endSelection();
    emit changed();
}

// Enters the ledger from a chosen figure. With an interval the ledger uses the allocated basis, as
// dashboardData does, and a period covering that interval; without one it falls back to the cash
// basis and the initial period.
void FinancePageModel::showLedger(const QString &status,
                                  const std::optional<FinanceInterval> &interval)
{
    m_ledger->setProject(QString());
    m_ledger->setStatus(status);
    m_ledger->setBasis(interval ? FinanceBasis::Allocated : FinanceBasis::Cash);
    m_ledger->setQuery(QString());
    m_ledger->setCategory(FinanceLedgerFilters::allCategories());
    // The period's observer clamps the day span to the history and today.
    m_ledger->setPeriod(interval ? FinanceReportSelection::covering(*interval)
                                 : FinanceReportSelection::initial(clock().now()));
    m_ledger->endSelection();
    m_section = Section::Ledger;
    emit changed();
}

// One calendar serves both sections: the dashboard picks whole years or months, the ledger picks
// days. applyCalendarSelection makes the same distinction when it writes the choice back.
FinancePageModel::CalendarSetup FinancePageModel::calendarSetup() const
{
    CalendarSetup setup;
    setup.servesDashboard = showsDashboard();
    if (setup.servesDashboard) {
        setup.selection = m_dashboardSelection;
        setup.units = {FinanceReportUnit::Year, FinanceReportUnit::Month};
    } else {
        setup.selection = m_ledger->period();
        setup.units = {FinanceReportUnit::Day};
    }
    return setup;
}

void FinancePageModel::applyCalendarSelection(const FinanceReportSelection &selection)
{
    if (showsDashboard())
        m_dashboardSelection = selection;
    else
        m_ledger->setPeriod(selection);
    // The open flag is kept in the ledger model for both sections, so it is cleared there even
    // when the dashboard was served.
    m_ledger->setCalendarOpen(false);
    emit changed();
}

bool FinancePageModel::canAdd() const
{
    return !m_deletion->isDeleting() && canEditLedger();
}

void FinancePageModel::beginCreatingReceipt()
{
    if (!canAdd())
        return;
    m_ledger->closePopovers();
    m_isCreatingReceipt = true;
    openForm();
    busyChanged();
    emit changed();
}

void FinancePageModel::tapRecord(const AppReceiptRecord &record)
{
    if (m_deletion->isDeleting())
        return;
    // While rows are being selected, a tap marks or unmarks the record instead of opening it.
    if (m_ledger->isSelecting()) {
        m_ledger->toggleSelection(record);
        return;
    }
    openRecord(record);
}

void FinancePageModel::openRecord(const AppReceiptRecord &record)
{
    // Creating and editing exclude each other; m_editing then tells openForm which kind of form to
    // build.
    m_isCreatingReceipt = false;
    m_editing = record;
    openForm();
    busyChanged();
    emit changed();
}

// Builds a fresh form for the record in m_editing, or for a new entry when that is empty. Callers
// set this state first.
void FinancePageModel::openForm()
{
    closeForm();
    // The hooks hold a guarded pointer, so a call that comes after the page is gone does nothing.
    const QPointer<FinancePageModel> self(this);
    ReceiptFormModel::Hooks hooks;
    hooks.onWorkingChanged = [self](bool working) {
        if (self)
            self->setReceiptWorking(working);
    };
    std::optional<AppReceiptRecord> row;
    QString direction = QStringLiteral("income");
    bool collected = true;
    if (m_editing) {
        row = m_editing;
        hooks.onSaved = [self]() -> QCoro::Task<void> {
            // self is read only before the wait. It lives in the closure handed to the form, and
            // finishRecordSheet schedules that form for deletion, so the closure may be gone when
            // the coroutine resumes.
            if (self)
                co_await self->finishRecordSheet();
        };
        hooks.close = [self] {
            if (self)
                self->closeRecordSheet();
        };
    } else {
        // The ledger's status filter presets a new entry. 待付 gives an expense not yet settled, 支出
        // a settled expense, 待收 an income not yet collected; other values, the empty one included,
        // give a collected income.
        const QString status = m_ledger->filters().status;
        if (status == QStringLiteral("支出") || status == QStringLiteral("待付"))
            direction = QStringLiteral("expense");
        collected = status != QStringLiteral("待收") && status != QStringLiteral("待付");
        hooks.onSaved = [self]() -> QCoro::Task<void> {
            if (self)
                co_await self->newRecordSaved();
        };
        hooks.close = [self] {
            if (self)
                self->closeNewRecordPanel();
        };
    }
    m_form
        = new ReceiptFormModel(m_store, clock(), row, direction, collected, std::move(hooks), this);
}

// Clears m_form before scheduling the deletion, so a repeated call finds nothing to do. The
// deletion is deferred because the form's own hooks can lead here, and deleting it at once would
// destroy the object still running them.
void FinancePageModel::closeForm()
{
    if (!m_form)
        return;
    ReceiptFormModel *form = m_form;
    m_form = nullptr;
    form->deleteLater();
}

void FinancePageModel::closeNewRecordPanel()
{
    // Makes a second close harmless: no further signal goes out and a form opened for editing is
    // left alone.
    if (!m_isCreatingReceipt)
        return;
    m_isCreatingReceipt = false;
    m_receiptIsWorking = false;
    closeForm();
    busyChanged();
    emit changed();
}

void FinancePageModel::closeRecordSheet()
{
    // The counterpart for editing: it acts only while a record is being edited and leaves a form
    // for a new entry untouched.
    if (!m_editing)
        return;
    m_editing.reset();
    m_receiptIsWorking = false;
    closeForm();
    busyChanged();
    emit changed();
}

void FinancePageModel::setReceiptWorking(bool working)
{
    // Repeated reports of the same state end here, so listeners do not render again for nothing.
    if (m_receiptIsWorking == working)
        return;
    m_receiptIsWorking = working;
    emit changed();
}

QCoro::Task<void> FinancePageModel::newRecordSaved()
{
    const QPointer<FinancePageModel> self(this);
    // The panel closes before the load starts, so it does not wait for the answer. If that load
    // fails, the saved entry is not yet in the list and the hint shows the failure.
    closeNewRecordPanel();
    co_await load();
}

QCoro::Task<void> FinancePageModel::finishRecordSheet()
{
    const QPointer<FinancePageModel> self(this);
    // Closing first also lifts the busy state of the reload helper before the rows are fetched
    // again.
    closeRecordSheet();
    co_await load();
}
