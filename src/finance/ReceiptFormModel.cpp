/*
 * Holds the state of the receipt form and carries out its edits, loads, saves and deletions. Edits
 * change m_state and emit changed(), while ReceiptFormRules decides on rights, changes, refusals
 * and the request body. Adding a category, saving, reloading and deleting share m_isWorking as a
 * lock, so one of them cannot start while another runs. After each wait the coroutines check a
 * QPointer to the model before they touch a member, since the form may be destroyed meanwhile.
 */
#include "ReceiptFormModel.h"

#include "Clock.h"
#include "CustomerOperations.h"
#include "DetachedTask.h"
#include "FinanceOperations.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

#include <QUuid>

namespace {

ReceiptFormRights memberRights(const SessionStore *store)
{
    ReceiptFormRights rights;
    if (!store)
        return rights;
    const SessionPermissions &permissions = store->permissions();
    rights.canEditLedger = permissions.canEditFinanceLedger();
    rights.showsAmount = permissions.showsField(PermissionField::ReceiptAmount);
    rights.canEditAmount = permissions.canEditField(PermissionField::ReceiptAmount);
    rights.canDelete = permissions.canDeleteFinanceEntries();
    rights.canSeeCustomers = permissions.canSeeCustomers();
    return rights;
}

} // namespace

// The request id is made once per form and goes into the body of each save(), so a retry after a
// failure carries the same id as the first try.
ReceiptFormModel::ReceiptFormModel(SessionStore *store, const Clock &clock,
                                   const std::optional<AppReceiptRecord> &row,
                                   const QString &direction, bool collected, Hooks hooks,
                                   QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
    , m_hooks(std::move(hooks))
    , m_state(ReceiptFormRules::initial(row, direction, collected, clock.now()))
    , m_rights(ReceiptFormRules::rightsFor(memberRights(store), row))
    , m_requestId(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{
    if (m_store)
        connect(m_store, &SessionStore::changed, this, &ReceiptFormModel::storeChanged);
}

// Only the right to delete follows the store while the form is open; the other rights keep their
// values from construction or the last reload.
void ReceiptFormModel::storeChanged()
{
    const bool canDelete = memberRights(m_store).canDelete;
    if (canDelete == m_rights.canDelete)
        return;
    m_rights.canDelete = canDelete;
    emit changed();
}

// A form destroyed during a request never reaches setWorking(false), so the host is told here. The
// call is also made when nothing was running.
ReceiptFormModel::~ReceiptFormModel()
{
    if (m_hooks.onWorkingChanged)
        m_hooks.onWorkingChanged(false);
}

const QList<AccountProject> &ReceiptFormModel::projects() const
{
    // The function returns a reference, so the empty list has to be static to outlive the call.
    static const QList<AccountProject> none;
    return m_store ? m_store->remoteProjects() : none;
}

bool ReceiptFormModel::hasChanges() const
{
    return ReceiptFormRules::hasChanges(m_state, m_rights.showsAmount);
}

// An unchanged form can be saved only if its state is derived. A new record also needs the amount
// to be shown to the member; an existing row does not.
bool ReceiptFormModel::canSave() const
{
    if (m_isWorking || m_addingCategory)
        return false;
    if (!hasChanges() && !m_state.isDerived())
        return false;
    return m_state.row || m_rights.showsAmount;
}

// Tells the hook about real changes only. It does not emit changed(); the callers do so once the
// rest of the state is up to date.
void ReceiptFormModel::setWorking(bool working)
{
    if (m_isWorking == working)
        return;
    m_isWorking = working;
    if (m_hooks.onWorkingChanged)
        m_hooks.onWorkingChanged(working);
}

// Any option other than "支出" counts as income, and income clears the task even when the direction
// stays the same.
void ReceiptFormModel::pickDirection(const QString &option)
{
    const QString direction
        = option == QStringLiteral("支出") ? QStringLiteral("expense") : QStringLiteral("income");
    if (direction == QLatin1String("income"))
        m_state.taskId.clear();
    const bool changedDirection = direction != m_state.direction;
    m_state.direction = direction;
    if (changedDirection) {
        directionChanged();
        runDetached(loadTaskChoices(), "ReceiptForm: task choices");
    }
    emit changed();
}

void ReceiptFormModel::setAmountText(const QString &text)
{
    if (m_state.amountText == text)
        return;
    m_state.amountText = text;
    emit changed();
}

void ReceiptFormModel::setNote(const QString &note)
{
    if (m_state.note == note)
        return;
    m_state.note = note;
    emit changed();
}

// A date that was not set explicitly follows the status: settling moves it to now, and going back
// restores the saved one. Picking the same status again leaves it alone, as neither condition
// holds then.
void ReceiptFormModel::pickStatus(const QString &option)
{
    if (m_state.isDerived())
        return;
    const bool settled = option == QStringLiteral("已收款") || option == QStringLiteral("已付款");
    if (settled && !m_state.collected && !m_state.occurredOnExplicit)
        m_state.occurredOn = m_clock.now();
    if (!settled && m_state.collected && !m_state.occurredOnExplicit)
        m_state.occurredOn = m_state.savedOccurredOn;
    m_state.collected = settled;
    emit changed();
}

void ReceiptFormModel::toggleDatePicker()
{
    // On a new record without an explicit date, the picker opens at the present moment and not at
    // the time the form was created.
    if (m_picker != Picker::Date && !m_state.row && !m_state.occurredOnExplicit)
        m_state.occurredOn = m_clock.now();
    m_picker = m_picker == Picker::Date ? Picker::None : Picker::Date;
    emit changed();
}

void ReceiptFormModel::setPicker(Picker picker)
{
    if (m_picker == picker)
        return;
    m_picker = picker;
    emit changed();
}

void ReceiptFormModel::setOccurredOn(const QDateTime &date)
{
    m_state.occurredOn = date;
    // Keeps pickStatus() and toggleDatePicker() from replacing this date later.
    m_state.occurredOnExplicit = true;
    emit changed();
}

void ReceiptFormModel::setAllocationOn(bool on)
{
    if (m_state.allocationMonthly == on)
        return;
    m_state.allocationMonthly = on;
    emit changed();
}

void ReceiptFormModel::setAllocationPeriod(const FinanceReportSelection &period)
{
    m_state.allocationPeriod = period;
    emit changed();
}

void ReceiptFormModel::setProjectId(const QString &projectId)
{
    if (m_state.projectId == projectId)
        return;
    m_state.projectId = projectId;
    // The task was chosen under the previous project, so it goes. setTaskId() sets the project
    // directly for this reason: going through here would clear the task it has just stored.
    m_state.taskId.clear();
    fillPayerFromProject();
    emit changed();
}

// A visible choice with this id brings its project along. An id that is not found is stored all
// the same and leaves the project unchanged.
void ReceiptFormModel::setTaskId(const QString &taskId)
{
    m_state.taskId = taskId;
    for (const AppFinanceTaskChoice &choice : std::as_const(m_taskChoices)) {
        if (ReceiptFormRules::isTaskChoiceVisible(choice, m_state.projectId)
            && choice.id == taskId) {
            if (m_state.projectId != choice.projectId) {
                m_state.projectId = choice.projectId;
                fillPayerFromProject();
            }
            break;
        }
    }
    emit changed();
}

// The add option is not a category itself: it opens the name entry and leaves the chosen category
// in place, so cancelCategory() has nothing to restore.
void ReceiptFormModel::pickCategory(const QString &option)
{
    if (option == ReceiptFormRules::addCategoryOption())
        m_addingCategory = true;
    else
        m_state.category = option;
    emit changed();
}

void ReceiptFormModel::setCategoryName(const QString &name)
{
    if (m_categoryName == name)
        return;
    m_categoryName = name;
    emit changed();
}

void ReceiptFormModel::cancelCategory()
{
    m_addingCategory = false;
    m_categoryName.clear();
    emit changed();
}

// The call that loads the categories takes the new name here, and its answer replaces the whole
// list. On failure the typed name and the entry stay, ready for another try.
QCoro::Task<void> ReceiptFormModel::addCategory()
{
    const QString name = m_categoryName.trimmed();
    if (m_isWorking || name.isEmpty() || !m_store)
        co_return;
    const QPointer<ReceiptFormModel> self(this);
    const QPointer<SessionStore> store = m_store;
    setWorking(true);
    emit changed();
    const Outcome<QStringList> outcome
        = co_await settle(store->finance().loadFinanceCategories(name));
    if (!self)
        co_return;
    if (outcome.succeeded()) {
        m_categories = outcome.value();
        m_state.category = name;
        m_categoryName.clear();
        m_addingCategory = false;
        m_hint.clear();
    } else {
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
    }
    setWorking(false);
    emit changed();
}

void ReceiptFormModel::setCounterparty(const QString &counterparty)
{
    m_state.counterparty = counterparty;
    m_state.counterpartyTouched = true;
    emit changed();
}

// The manual option opens free entry and keeps the current counterparty; any other id is stored as
// the counterparty itself.
void ReceiptFormModel::pickPayer(const QString &id)
{
    if (id == ReceiptFormRules::manualPayerId()) {
        m_state.enteringPayer = true;
    } else {
        m_state.counterparty = id;
        m_state.counterpartyTouched = true;
        m_state.enteringPayer = false;
    }
    emit changed();
}

void ReceiptFormModel::pickPaymentMethod(const QString &option)
{
    m_state.paymentMethod = option == QStringLiteral("未填写") ? QString() : option;
    emit changed();
}

// Applies to income only, and only until the counterparty has been touched. The field is cleared
// first, so a project missing from the list leaves it empty and does not keep the previous
// project's customer.
void ReceiptFormModel::fillPayerFromProject()
{
    if (m_state.isExpense() || m_state.counterpartyTouched)
        return;
    m_state.counterparty.clear();
    for (const AccountProject &project : projects()) {
        if (project.id == m_state.projectId) {
            m_state.counterparty = project.customer;
            break;
        }
    }
}

// Switching to expense drops a payer that came from a project, while one that was entered or
// picked stays.
void ReceiptFormModel::directionChanged()
{
    if (m_state.direction == QLatin1String("income"))
        fillPayerFromProject();
    else if (!m_state.counterpartyTouched)
        m_state.counterparty.clear();
}

// Loads the categories, then the customers if the member may see them. A failed category load
// leaves a hint and does not stop the second load; a failed customer load gives an empty list
// without a hint.
QCoro::Task<void> ReceiptFormModel::loadChoices()
{
    const QPointer<ReceiptFormModel> self(this);
    const QPointer<SessionStore> store = m_store;
    if (!store)
        co_return;
    const Outcome<QStringList> categories
        = co_await settle(store->finance().loadFinanceCategories(std::nullopt));
    if (!self || !store)
        co_return;
    if (categories.succeeded())
        m_categories = categories.value();
    else
        m_hint = failureText(categories.failure(), StoreFailure::defaultMessage());
    emit changed();
    if (m_rights.canSeeCustomers) {
        // The store's read refuses an answer for another account; the sheet then offers none.
        const Outcome<QList<AppCustomerRecord>> customers
            = co_await settle(store->customers().loadCustomers());
        if (!self)
            co_return;
        m_payerCustomers = customers.succeeded() ? customers.value() : QList<AppCustomerRecord>();
    }
    fillPayerFromProject();
    emit changed();
}

QCoro::Task<void> ReceiptFormModel::loadTaskChoices()
{
    const QPointer<ReceiptFormModel> self(this);
    const QPointer<SessionStore> store = m_store;
    // Counted before the early return, so that a switch to income also outdates a load still
    // running. If the direction changes twice during load 1, the count is 3, and its answer is
    // dropped because 1 differs from 3.
    const quint64 run = ++m_taskChoiceLoads;
    if (!store || !m_state.isExpense() || !m_rights.canEditLedger)
        co_return;
    const Outcome<QList<AppFinanceTaskChoice>> outcome
        = co_await settle(store->finance().loadFinanceTaskChoices());
    // A later run (the direction changed again) replaces this one.
    if (!self || run != m_taskChoiceLoads)
        co_return;
    if (outcome.succeeded())
        m_taskChoices = outcome.value();
    else
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
    emit changed();
}

// Checks the form, sends it and lets the onSaved hook finish before closing. A refusal by the
// rules sends nothing; it and a failed request both leave the form open with a hint.
QCoro::Task<void> ReceiptFormModel::save()
{
    if (m_isWorking || !m_rights.canEditLedger || !m_store)
        co_return;
    if (const std::optional<QString> refusal
        = ReceiptFormRules::saveRefusal(m_state, m_rights, m_taskChoices)) {
        m_hint = *refusal;
        emit changed();
        emit refused();
        co_return;
    }
    if (m_state.row && !hasChanges() && !m_state.isDerived())
        co_return;
    const QPointer<ReceiptFormModel> self(this);
    const QPointer<SessionStore> store = m_store;
    setWorking(true);
    m_hint.clear();
    emit changed();
    const FinanceTransactionRequest body = ReceiptFormRules::body(m_state, m_rights, m_requestId);
    const std::optional<QString> id
        = m_state.row ? std::optional<QString>(m_state.row->id) : std::nullopt;
    const Outcome<void> outcome
        = co_await settle(store->finance().saveFinanceTransaction(id, body));
    if (!self)
        co_return;
    if (!outcome.succeeded()) {
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
        setWorking(false);
        emit changed();
        emit refused();
        co_return;
    }
    // The record is stored by now, so the hook's outcome is not looked at and the form closes
    // either way.
    if (m_hooks.onSaved)
        co_await settle(m_hooks.onSaved());
    if (!self)
        co_return;
    // Has to come before close(), which does nothing while work is in progress.
    setWorking(false);
    emit changed();
    close();
}

// Loads the whole list and finds this record by its id. The state is then built anew, which
// replaces unsaved edits; if the load fails or the record is gone, the edits stay and only the
// hint changes.
QCoro::Task<void> ReceiptFormModel::reloadRecord()
{
    if (!m_state.row || m_isWorking || !m_store)
        co_return;
    const QPointer<ReceiptFormModel> self(this);
    const QPointer<SessionStore> store = m_store;
    setWorking(true);
    emit changed();
    const Outcome<QList<AppReceiptRecord>> outcome
        = co_await settle(store->finance().loadFinanceTransactions());
    if (!self)
        co_return;
    if (!outcome.succeeded()) {
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
    } else {
        const QString id = m_state.row->id;
        const auto fresh
            = std::find_if(outcome.value().cbegin(), outcome.value().cend(),
                           [&id](const AppReceiptRecord &row) { return row.id == id; });
        if (fresh == outcome.value().cend()) {
            m_hint = QStringLiteral("这笔流水已变化或已删除，请关闭后刷新列表");
        } else {
            m_state = ReceiptFormRules::initial(*fresh, m_state.direction, m_state.collected,
                                                m_clock.now());
            // The rights depend on the row as well as the member, so they are worked out again for
            // the fresh one.
            m_rights = ReceiptFormRules::rightsFor(memberRights(store), *fresh);
            m_hint.clear();
        }
    }
    setWorking(false);
    emit changed();
}

// Ends like save(): the hook runs first, then the lock is released, then the form closes. A
// failure leaves the form open with a hint but, unlike in save(), emits no refused().
QCoro::Task<void> ReceiptFormModel::deleteRecord()
{
    if (!m_state.row || m_isWorking || !m_store)
        co_return;
    const QPointer<ReceiptFormModel> self(this);
    const QPointer<SessionStore> store = m_store;
    setWorking(true);
    m_hint.clear();
    emit changed();
    const Outcome<void> outcome
        = co_await settle(store->finance().trashFinanceTransaction({m_state.row->id}));
    if (!self)
        co_return;
    if (!outcome.succeeded()) {
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
        setWorking(false);
        emit changed();
        co_return;
    }
    if (m_hooks.onSaved)
        co_await settle(m_hooks.onSaved());
    if (!self)
        co_return;
    setWorking(false);
    emit changed();
    close();
}

// Does nothing during a request, so the form stays open until the answer is in.
void ReceiptFormModel::close()
{
    if (m_isWorking)
        return;
    if (m_hooks.close)
        m_hooks.close();
}
