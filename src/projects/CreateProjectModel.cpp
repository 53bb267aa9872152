/*
 * Holds the state behind the sheet that creates or edits a project: the form, the project being
 * edited if there is one, and a snapshot of the session. Setters write to the form and emit
 * changed(), while questions about rows and completeness are mostly answered by rule functions fed
 * with that state. prepareOnce() fills the form, loadStaffAndCustomers() adds the lists as they
 * arrive, and save() turns the form into a request. Loading and saving are coroutines, so each
 * wait is followed by a check that the model still exists before its members are touched.
 */
#include "CreateProjectModel.h"

#include "Clock.h"
#include "CustomerOperations.h"
#include "DetachedTask.h"
#include "KelvraAccount.h"
#include "OrganisationOperations.h"
#include "ProjectOperations.h"
#include "ProjectOptionAdd.h"
#include "ProjectOptionsEditorModel.h"
#include "ProjectSheetPickers.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"
#include "SuccessCue.h"
#include "TaskReads.h"

using namespace ProjectSheetRules;

namespace {

// The guarded pointer is taken by value, so the coroutine keeps its own copy while it waits. A
// store that is already gone gives an empty list, which counts as a successful load.
QCoro::Task<QList<AppStaffRecord>> staffOf(QPointer<SessionStore> store)
{
    if (!store)
        co_return QList<AppStaffRecord>();
    co_return co_await store->organisation().loadStaff();
}

QCoro::Task<QList<AppCustomerRecord>> customersOf(QPointer<SessionStore> store)
{
    if (!store)
        co_return QList<AppCustomerRecord>();
    co_return co_await store->customers().loadCustomers();
}

} // namespace

CreateProjectModel::CreateProjectModel(SessionStore *store, const Clock &clock,
                                       std::optional<AccountProject> existing, QObject *parent,
                                       Loads loads)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
    , m_loads(std::move(loads))
    , m_project(std::move(existing))
    , m_pickers(new ProjectSheetPickers(*this))
    , m_optionAdd(new ProjectOptionAdd(*this))
{
    // Without loads of its own the sheet reads the staff and the customers through the store.
    QPointer<SessionStore> reads = store;
    // Loads passed in by the caller are kept. The default ones capture the guarded store pointer
    // and not the model, so they do not depend on the model's lifetime.
    if (!m_loads.staff)
        m_loads.staff = [reads] { return staffOf(reads); };
    if (!m_loads.customers)
        m_loads.customers = [reads] { return customersOf(reads); };
    m_form.signedOn = clock.now();
    connect(m_pickers, &ProjectSheetPickers::changed, this, &CreateProjectModel::changed);
    connect(m_optionAdd, &ProjectOptionAdd::changed, this, &CreateProjectModel::changed);
    if (m_store)
        connect(m_store, &SessionStore::changed, this, &CreateProjectModel::storeChanged);
    // Without this first snapshot the rules would work on an empty session until the store next
    // changes, and without a store they would never get one.
    readSession();
}

CreateProjectModel::~CreateProjectModel() = default;

// Taken before a wait and compared after it to tell whether the sign-in changed meanwhile. Without
// a store it is 0 both times, so the comparison passes.
quint64 CreateProjectModel::accountGeneration() const
{
    return m_store ? m_store->authenticationGeneration() : 0;
}

ProjectOptions CreateProjectModel::currentOptions() const
{
    return m_store ? m_store->projectOptions() : ProjectOptions::defaults();
}

void CreateProjectModel::readSession()
{
    // Built from scratch and swapped in whole, so nothing of an earlier account stays behind when
    // there is no account now.
    ProjectSheetSession session;
    session.options = currentOptions();
    if (m_store && m_store->account()) {
        const KelvraAccount &account = *m_store->account();
        session.accountPerson
            = ProjectPerson {account.name, account.avatarUrl, account.openId, account.avatarColor};
        session.accountOpenId = account.openId;
        session.isSuper = account.isSuper;
    }
    const QPointer<SessionStore> store = m_store;
    session.canSeeCustomers = store && store->permissions().canSeeCustomers();
    // The two field checks ask the store at the time of each call, whereas canSeeCustomers keeps
    // its value until the next snapshot. Once the store is gone, both answer false.
    session.showsField = [store](PermissionField field) {
        return store && store->permissions().showsField(field);
    };
    session.canEditField = [store](PermissionField field) {
        return store && store->permissions().canEditField(field);
    };
    m_session = std::move(session);
}

void CreateProjectModel::storeChanged()
{
    // Copied before readSession() replaces the snapshot. The form follows the catalogue only when
    // the options really differ, so other store changes leave the choices alone, and only after
    // prepareOnce() has filled it.
    const ProjectOptions before = m_session.options;
    readSession();
    if (m_initialized && !(before == m_session.options))
        followOptionCatalogue(m_form, m_project, before, m_session.options);
    emit changed();
}

QString CreateProjectModel::sheetTitle() const
{
    // QT_TRANSLATE_NOOP only marks the text for translation, so the result is a key that the
    // caller still has to look up.
    return m_project ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "编辑项目"))
                     : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "新建项目"));
}

void CreateProjectModel::prepareOnce()
{
    // Filling the form a second time would overwrite what the user has entered.
    if (m_initialized)
        return;
    m_initialized = true;
    fillFromProject(m_form, m_project, m_session, m_clock);
    reconcileCategoryChoice(m_form, m_project, m_session.options.categories);
    // The staff are not read yet, hence the empty list; loadStaffAndCustomers() calls this again
    // with the active staff.
    applyDefaultProducer(m_form, m_project, {}, m_session);
    emit changed();
}

QCoro::Task<void> CreateProjectModel::loadStaffAndCustomers()
{
    QPointer<CreateProjectModel> self(this);
    const quint64 generation = accountGeneration();
    QList<AppStaffRecord> staff;
    if (m_loads.staff) {
        // A failed load leaves the list empty and the work goes on, so the customers are still
        // read.
        const Outcome<QList<AppStaffRecord>> loaded = co_await settle(m_loads.staff());
        if (loaded.succeeded())
            staff = loaded.value();
    }
    // A list read for an account that went is not this sheet's.
    if (!self || accountGeneration() != generation)
        co_return;
    QList<AppStaffRecord> active;
    for (const AppStaffRecord &record : std::as_const(staff)) {
        // Staff with leftAt set are kept out of both the people to pick from and the choice of a
        // default producer.
        if (!record.leftAt)
            active << record;
    }
    m_form.staffPeople.clear();
    for (const AppStaffRecord &record : std::as_const(active))
        m_form.staffPeople << personOf(record);
    applyDefaultProducer(m_form, m_project, active, m_session);
    // Emitted before the second wait, so the staff can be shown without waiting for the customers.
    emit changed();
    // Read after the first wait, so a snapshot renewed in the meantime counts.
    if (!m_session.canSeeCustomers || !m_loads.customers)
        co_return;
    const Outcome<QList<AppCustomerRecord>> customers = co_await settle(m_loads.customers());
    // On failure didLoadCustomers is not set, which keeps a list that could not be read apart from
    // one that is empty.
    if (!self || accountGeneration() != generation || !customers.succeeded())
        co_return;
    m_form.customers = customers.value();
    m_form.didLoadCustomers = true;
    applyDefaultCustomer(m_form, m_project);
    emit changed();
}

void CreateProjectModel::setAccountName(const QString &text)
{
    m_form.accountName = text;
    emit changed();
}

void CreateProjectModel::setQuotaText(const QString &text)
{
    m_form.quotaText = text;
    emit changed();
}

void CreateProjectModel::setAmountText(const QString &text)
{
    m_form.amountText = text;
    emit changed();
}

void CreateProjectModel::setPublicationTargetText(const QString &text)
{
    m_form.publicationTargetText = text;
    emit changed();
}

void CreateProjectModel::setSignedOn(const QDateTime &date)
{
    m_form.signedOn = date;
    emit changed();
}

void CreateProjectModel::choose(CreateProjectPicker picker, const QString &choice)
{
    // The follow-up runs only when the mode really changed: choosing the current mode again, or
    // using a picker that leaves it alone, does not trigger it.
    const QString modeBefore = m_form.operationMode;
    applyChoice(m_form, picker, choice);
    if (m_form.operationMode != modeBefore)
        operationModeChanged(m_form, m_project, m_session);
    emit changed();
}

void CreateProjectModel::chooseProducer(const ProjectPerson &person)
{
    m_form.selectedProducer = person;
    // Records that a person was chosen by hand, which the selected producer alone cannot tell.
    m_form.didPickProducer = true;
    emit changed();
}

QList<ProjectPerson> CreateProjectModel::pickablePeople() const
{
    return m_store ? m_store->taskReads().pickablePeople(m_form.staffPeople) : m_form.staffPeople;
}

bool CreateProjectModel::showsCustomerRow() const
{
    return !m_form.isSelfOperated() && m_session.canSeeCustomers;
}

bool CreateProjectModel::showsBillingRow() const
{
    return m_session.shows(PermissionField::BillingType);
}

bool CreateProjectModel::showsSignedOnRow() const
{
    return showsContractTerms(m_form, m_project, m_session.options)
        && m_session.shows(PermissionField::SignedOn);
}

bool CreateProjectModel::showsQuotaRow() const
{
    return !m_form.isSelfOperated() && m_session.shows(PermissionField::QuotaCount);
}

bool CreateProjectModel::showsAmountRow() const
{
    // This row asks for the right to edit where the others ask for the right to see, so someone
    // who may only see the cycle amount does not get it.
    return !m_form.isSelfOperated() && showsContractTerms(m_form, m_project, m_session.options)
        && m_session.edits(PermissionField::CycleAmount);
}

std::optional<AccountProject> CreateProjectModel::endedProjectPreview() const
{
    return ProjectSheetRules::endedProjectPreview(m_form, m_project);
}

std::optional<QString> CreateProjectModel::blockingMessage() const
{
    return ProjectSheetRules::blockingMessage(m_form, m_writeHint, m_project, m_session);
}

bool CreateProjectModel::isComplete() const
{
    return ProjectSheetRules::isComplete(m_form, m_project, m_session);
}

void CreateProjectModel::startSave()
{
    // Returns without waiting for the save; its outcome shows in the model's state and signals.
    runDetached(save(), "CreateProjectModel: save");
}

QCoro::Task<void> CreateProjectModel::save()
{
    // blockingMessage() is given this hint, so the message of an earlier failed attempt must be
    // gone before the form is checked again.
    m_writeHint.reset();
    if (blockingMessage()) {
        m_showsBlockingHint = true;
        emit changed();
        co_return;
    }
    // m_isWorking is set before the first wait, so a second call during a running save ends here
    // and sends nothing.
    if (m_isWorking || m_optionAdd->inProgress() || !m_store)
        co_return;
    if (!m_form.selectedProducer || !m_form.selectedProducer->id)
        co_return;
    m_isWorking = true;
    m_showsBlockingHint = false;
    emit changed();

    QPointer<CreateProjectModel> self(this);
    QPointer<SessionStore> store = m_store;
    ProjectRequest body = requestBody(m_form, m_project, m_session);
    if (m_project) {
        // An edit sends only the fields that differ from the project. When none do, the sheet
        // closes without a request, without the cue and without setting m_didSave.
        body = changedFields(body, m_form, *m_project, m_session.options);
        if (isEmpty(body)) {
            m_isWorking = false;
            emit changed();
            emit closeRequested();
            co_return;
        }
        // Set after the emptiness check, so that the version cannot count as a change itself.
        body.expectedVersion = m_project->version;
    }
    const Outcome<AccountProject> outcome
        = co_await settle(m_project ? store->projects().updateProject(m_project->id, body)
                                    : store->projects().createProject(body));
    // The sheet may be gone by the time the answer comes; the request has been made all the same,
    // and only the model's state is left alone.
    if (!self)
        co_return;
    m_isWorking = false;
    if (outcome.succeeded()) {
        // The store holds the project it answered; the sheet only closes.
        if (!m_didSave)
            SuccessCue::play();
        m_didSave = true;
        emit changed();
        emit closeRequested();
        co_return;
    }
    // The form is not touched on failure, so the user can correct it and save again.
    m_writeHint = failureText(outcome.failure(), StoreFailure::defaultMessage());
    m_showsBlockingHint = true;
    emit changed();
}

void CreateProjectModel::openOptionEditor(const QString &kind, bool adding)
{
    // The pickers close in every case; while an option is being added that is all that happens,
    // and the addition is not disturbed.
    m_pickers->closeAll();
    if (m_optionAdd->inProgress()) {
        emit changed();
        return;
    }
    // The route carries the catalogue revision at the time of opening, read from the store and not
    // from the snapshot. Adding is handed to m_optionAdd and leaves m_optionEditor as it was.
    const ProjectOptionEditorRoute route {kind, currentOptions().revision};
    if (adding)
        m_optionAdd->open(route);
    else
        m_optionEditor = route;
    emit changed();
}

void CreateProjectModel::closeOptionEditor()
{
    if (!m_optionEditor)
        return;
    m_optionEditor.reset();
    emit changed();
}

ProjectOptionsEditorModel *CreateProjectModel::makeOptionEditorModel(QObject *parent) const
{
    // Makes a new model at each call and keeps no pointer to it. When no editor is open it is
    // given a default route.
    return new ProjectOptionsEditorModel(
        m_store, m_optionEditor.value_or(ProjectOptionEditorRoute {}), parent);
}
