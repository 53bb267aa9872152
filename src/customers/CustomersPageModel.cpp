/*
 * Holds the customers read from the store and derives from them what the pane shows. New rows pass
 * through setRows, which works out kinds and counts, then relist, which applies the filter, then
 * countSelection, which finds the visible chosen ids; each step relies on the one before.
 * Selection and deletion live in two child objects whose signals are merged into this model's
 * changed. Loads run as coroutines and are checked on return against the account and against later
 * loads. When the store reports another account, the state is reset and read again.
 */
#include "CustomersPageModel.h"

#include "CustomerDeletion.h"
#include "CustomerFormModel.h"
#include "CustomerKind.h"
#include "CustomerOperations.h"
#include "CustomerSelection.h"
#include "DetachedTask.h"
#include "DirectoryReload.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

CustomersPageModel::CustomersPageModel(SessionStore *store, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_kindFilter(allCustomersFilter())
    , m_selection(new CustomerSelection(this))
    , m_deletion(new CustomerDeletion(
          store,
          {[this](const QString &hint) { setHint(hint); },
           [this](const QStringList &ids, bool batch) { removeTrashed(ids, batch); },
           [this] { return load(); }},
          this))
    , m_reload(nullptr)
{
    // The count is renewed before the signal, so listeners never read visible ids from the old
    // choice.
    connect(m_selection, &CustomerSelection::changed, this, [this] {
        countSelection();
        emit changed();
    });
    connect(m_deletion, &CustomerDeletion::changed, this, &CustomersPageModel::deletionChanged);
    // Without a store the model still works as an empty one: no rights, no loads, and m_reload
    // stays null.
    if (m_store) {
        m_accountGeneration = m_store->authenticationGeneration();
        m_rights = AccountRights::of(m_store->account());
        connect(m_store, &SessionStore::changed, this, &CustomersPageModel::storeChanged);
        m_reload = new DirectoryReload(
            *m_store, scheduler, [this] { return load(); }, this);
    }
}

CustomersPageModel::~CustomersPageModel() = default;

qsizetype CustomersPageModel::kindCount(const QString &filter) const
{
    if (filter == allCustomersFilter())
        return m_rows.size();
    // A kind that no row has gives 0.
    return m_counts.value(filter);
}

bool CustomersPageModel::canDeleteCustomers() const
{
    return m_store && m_store->permissions().canDeleteCustomers();
}

bool CustomersPageModel::showsSelectToggle() const
{
    return canDeleteCustomers();
}

bool CustomersPageModel::canToggleSelecting() const
{
    return !m_deletion->isDeleting() && !m_visible.isEmpty();
}

bool CustomersPageModel::offersRowDelete() const
{
    return !m_deletion->isDeleting() && !m_selection->isSelecting() && canDeleteCustomers();
}

// Takes the place of all rows and rebuilds what depends on them. m_kinds runs parallel to m_rows,
// index by index. Three rows of kinds A, B and A give A 2 and B 1, while the filter for all
// reports 3. Emits nothing itself.
void CustomersPageModel::setRows(QList<AppCustomerRecord> rows)
{
    m_rows = std::move(rows);
    m_kinds.clear();
    m_kinds.reserve(m_rows.size());
    m_counts.clear();
    for (const AppCustomerRecord &row : std::as_const(m_rows)) {
        m_kinds << normalizedCustomerKind(row.kind);
        // Counted under the normalized kind just added, the same form that relist compares with
        // the filter.
        ++m_counts[m_kinds.constLast()];
    }
    relist();
}

void CustomersPageModel::relist()
{
    if (m_kindFilter == allCustomersFilter()) {
        m_visible = m_rows;
        m_visibleKinds = m_kinds;
    } else {
        m_visible.clear();
        m_visibleKinds.clear();
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            if (m_kinds.at(i) == m_kindFilter) {
                m_visible << m_rows.at(i);
                m_visibleKinds << m_kinds.at(i);
            }
        }
    }
    countSelection();
}

// Rebuilds the list in the order of the visible rows: with a, b and c chosen and a, c and d
// visible it becomes a, c. The hidden b stays chosen but is left out of the count and of the
// batch.
void CustomersPageModel::countSelection()
{
    m_selectedVisible.clear();
    const QSet<QString> &chosen = m_selection->selectedIds();
    if (chosen.isEmpty())
        return;
    for (const AppCustomerRecord &row : std::as_const(m_visible)) {
        if (chosen.contains(row.id))
            m_selectedVisible << row.id;
    }
}

bool CustomersPageModel::allVisibleSelected() const
{
    // An empty list would otherwise count as fully selected, since 0 equals 0.
    return !m_visible.isEmpty() && m_selectedVisible.size() == m_visible.size();
}

void CustomersPageModel::setKindFilter(const QString &filter)
{
    if (m_kindFilter == filter)
        return;
    m_kindFilter = filter;
    // Comes before the selection ends, because that can already emit, and listeners then have to
    // find the rows of the new filter.
    relist();
    // Ends select mode; emits the change.
    m_selection->end();
    emit changed();
}

void CustomersPageModel::setHint(const QString &hint)
{
    if (m_hint == hint)
        return;
    m_hint = hint;
    emit changed();
}

QCoro::Task<void> CustomersPageModel::load()
{
    // The model and the store may both be gone when the load comes back, so they are held by
    // guarded pointers and tested before any member is touched.
    const QPointer<CustomersPageModel> self(this);
    const QPointer<SessionStore> store = m_store;
    if (!store)
        co_return;
    // Numbers the loads in the order they start, which need not be the order they finish.
    const quint64 started = ++m_loadsStarted;
    const quint64 generation = store->authenticationGeneration();
    const Outcome<QList<AppCustomerRecord>> outcome
        = co_await settle(store->customers().loadCustomers());
    // A result read under an earlier sign-in is dropped, and so is one for a generation the model
    // has not taken over yet.
    if (!self || !store || store->authenticationGeneration() != generation
        || generation != m_accountGeneration)
        co_return;
    // A load that started earlier never replaces what a later one read.
    if (started < m_loadApplied)
        co_return;
    // With loads 1 and 2 under way and 2 back first, this becomes 2, and load 1 is then dropped
    // because 1 is less than 2. A failed load moves the mark as well.
    m_loadApplied = started;
    // A failure keeps the rows already shown and sets the message; it is assigned directly, as the
    // signal follows for both cases.
    if (outcome.succeeded())
        setRows(outcome.value());
    else
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
    emit changed();
}

void CustomersPageModel::appeared()
{
    // Counts loads started, not loads that succeeded, so showing the page again does not repeat a
    // failed one.
    if (m_loadsStarted == 0)
        runDetached(load(), "CustomersPage: first load");
}

void CustomersPageModel::openForm(const std::optional<AppCustomerRecord> &existing)
{
    // Deleted later and not at once, since the call may come while the form's own code is still
    // running.
    if (m_form)
        m_form->deleteLater();
    // Fixed when the form opens, so the way a save is handled does not depend on what the model
    // holds by then.
    const bool creating = !existing.has_value();
    m_form = new CustomerFormModel(
        m_store, existing,
        [this, creating](const AppCustomerRecord &saved) {
            if (creating)
                customerCreated(saved);
            else
                customerEdited(saved);
        },
        [this] { closeForm(); }, this);
}

void CustomersPageModel::beginCreatingCustomer()
{
    // A second click on the add icon leaves the open form as it is.
    if (m_deletion->isDeleting() || m_isCreatingCustomer)
        return;
    m_editingCustomer.reset();
    m_isCreatingCustomer = true;
    openForm(std::nullopt);
    emit changed();
}

void CustomersPageModel::rowTapped(const AppCustomerRecord &customer)
{
    if (m_deletion->isDeleting())
        return;
    if (m_selection->isSelecting()) {
        toggleSelection(customer.id);
        return;
    }
    // Creating and editing exclude each other, so one is cleared before the other is set.
    m_isCreatingCustomer = false;
    m_editingCustomer = customer;
    openForm(customer);
    emit changed();
}

void CustomersPageModel::closeForm()
{
    // Nothing is open, so a second close emits nothing.
    if (!m_form && !m_isCreatingCustomer && !m_editingCustomer)
        return;
    m_isCreatingCustomer = false;
    m_editingCustomer.reset();
    if (m_form) {
        m_form->deleteLater();
        m_form = nullptr;
    }
    emit changed();
}

void CustomersPageModel::customerCreated(const AppCustomerRecord &customer)
{
    QList<AppCustomerRecord> rows = m_rows;
    rows.prepend(customer);
    setRows(std::move(rows));
    // Switches to the kind of the new customer, so that it is in view; this ends select mode if
    // the filter changes.
    setKindFilter(normalizedCustomerKind(customer.kind));
    closeForm();
    emit changed();
}

void CustomersPageModel::customerEdited(const AppCustomerRecord &customer)
{
    QList<AppCustomerRecord> rows = m_rows;
    const auto held = std::find_if(rows.begin(), rows.end(),
                                   [&customer](const auto &row) { return row.id == customer.id; });
    // An edited customer keeps its place; one no longer in the rows, for instance after a reload,
    // goes to the top.
    if (held != rows.end())
        *held = customer;
    else
        rows.prepend(customer);
    setRows(std::move(rows));
    setKindFilter(normalizedCustomerKind(customer.kind));
    closeForm();
    emit changed();
}

void CustomersPageModel::toggleSelecting()
{
    m_selection->toggleSelecting();
}

void CustomersPageModel::toggleSelection(const QString &id)
{
    if (m_deletion->isDeleting())
        return;
    m_selection->toggle(id);
}

void CustomersPageModel::toggleSelectAll()
{
    QStringList ids;
    ids.reserve(m_visible.size());
    for (const AppCustomerRecord &row : std::as_const(m_visible))
        ids << row.id;
    m_selection->toggleAll(ids, allVisibleSelected());
}

void CustomersPageModel::requestBatchDelete()
{
    // Checked here again, as the rights or the rows may have changed since the button was drawn.
    if (m_selectedVisible.isEmpty() || m_deletion->isDeleting() || !canDeleteCustomers())
        return;
    m_selection->setPendingBatchDelete(true);
}

void CustomersPageModel::cancelBatchDelete()
{
    // The dialog goes away under a running deletion; its end clears the request.
    if (m_deletion->isDeleting())
        return;
    m_selection->setPendingBatchDelete(false);
}

void CustomersPageModel::confirmBatchDelete()
{
    // The confirmation has already closed (and dropped the request) when its button acts.
    if (m_deletion->isDeleting())
        return;
    // Passes the visible chosen ids, so customers hidden by the filter are not part of the batch.
    runDetached(m_deletion->deleteSelected(m_selectedVisible), "CustomersPage: batch delete");
}

void CustomersPageModel::removeTrashed(const QStringList &ids, bool batch)
{
    const QSet<QString> gone(ids.cbegin(), ids.cend());
    QList<AppCustomerRecord> rows = m_rows;
    rows.removeIf([&gone](const AppCustomerRecord &row) { return gone.contains(row.id); });
    setRows(std::move(rows));
    // The rows go first, so the signal from forget already finds the shorter list.
    if (batch)
        m_selection->forget(ids);
}

void CustomersPageModel::deletionChanged()
{
    const bool deleting = m_deletion->isDeleting();
    // Acts on the step from deleting to not deleting; other signals from the deletion leave a
    // pending request alone.
    if (m_wasDeleting && !deleting)
        m_selection->setPendingBatchDelete(false);
    m_wasDeleting = deleting;
    if (m_reload)
        m_reload->setBusy(deleting);
    emit changed();
}

void CustomersPageModel::storeChanged()
{
    if (!m_store)
        return;
    const bool rightsChanged = AccountRights::follow(m_rights, m_store->account());
    if (m_store->authenticationGeneration() == m_accountGeneration) {
        // The same account with other rights: its controls are drawn again.
        if (rightsChanged)
            emit changed();
        return;
    }
    // Another account: the pane starts afresh for it; what is under way is not its.
    m_accountGeneration = m_store->authenticationGeneration();
    m_deletion->reset();
    m_selection->end();
    closeForm();
    // Set directly, without the signal of setKindFilter; setRows below lists the rows anew under
    // it.
    m_kindFilter = allCustomersFilter();
    m_hint.clear();
    setRows({});
    // Marks the loads started so far as done with: after 4 loads this is 4, and the new account's
    // first load gets 5.
    m_loadApplied = m_loadsStarted;
    emit changed();
    // Without a session token there is nothing to load for, and the pane stays empty.
    if (m_store->sessionToken())
        runDetached(load(), "CustomersPage: load for the new account");
}
