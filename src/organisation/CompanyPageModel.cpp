/*
 * Holds the state behind the organisation pane: departments, staff rows, the selected node and the
 * rows listed for it, announced through changed. load() fills this state from the store, while
 * edits run through performWork(), which marks the model as working, waits, and turns a failure
 * into the hint. m_visible is derived from m_rows and m_selected, so relist() has to follow a
 * change to either. Replies are checked after each wait against the store's authentication
 * generation, so an answer for a former account is not applied. When that generation moves,
 * storeChanged() empties the state and loads again if there is a session.
 */
#include "CompanyPageModel.h"

#include "AccountOperations.h"
#include "CompanyInvitations.h"
#include "CompanyReply.h"
#include "DepartmentSettingsModel.h"
#include "DetachedTask.h"
#include "DirectoryReload.h"
#include "KitText.h"
#include "LeaveHandover.h"
#include "OrganisationOperations.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StaffFormModel.h"
#include "StaffSelection.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

using namespace OrganisationRules;

CompanyPageModel::CompanyPageModel(SessionStore *store, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_scheduler(scheduler)
    , m_companyName(QStringLiteral("Kelvra"))
    , m_selection(new StaffSelection(this))
{
    // The helper reaches this model through callbacks, so its work shares the same working flag
    // and hint. The explicit reference return type matters: without it the lambda would return a
    // copy of the department list.
    m_invitations = new CompanyInvitations(
        store, scheduler,
        {[this] { return isBusy(); }, [this] { return canEditOrganization(); },
         [this](bool working) { setWorking(working); },
         [this]() -> const QList<AppDepartment> & { return m_departments; },
         [this](std::function<QCoro::Task<void>()> work) { return performWork(std::move(work)); }},
        this);
    m_leave = new LeaveHandover(store,
                                {[this]() -> const QList<AppStaffRecord> & { return m_rows; },
                                 [this](const QString &hint) { setHint(hint); },
                                 [this] { return load(); }},
                                this);
    connect(m_selection, &StaffSelection::changed, this, &CompanyPageModel::changed);
    connect(m_invitations, &CompanyInvitations::changed, this, &CompanyPageModel::changed);
    // The reload helper is told of the busy state before listeners redraw, so both work from the
    // same state.
    connect(m_leave, &LeaveHandover::changed, this, [this] {
        busyChanged();
        emit changed();
    });
    // The generation and rights are recorded before connecting, so the first store signal is
    // compared with the account the model started with. Without a store there is no reload helper,
    // which is why busyChanged() tests for it.
    if (m_store) {
        m_accountGeneration = m_store->authenticationGeneration();
        m_rights = AccountRights::of(m_store->account());
        connect(m_store, &SessionStore::changed, this, &CompanyPageModel::storeChanged);
        m_reload = new DirectoryReload(
            *m_store, scheduler, [this] { return load(); }, this);
    }
}

CompanyPageModel::~CompanyPageModel() = default;

bool CompanyPageModel::isLeaving() const
{
    return m_leave->isLeaving();
}

bool CompanyPageModel::canEditOrganization() const
{
    return m_store && m_store->permissions().canEditOrganization();
}

// Needs a store, an idle model, the right to edit and a super account, and then canLeave() must
// agree for this member. requestLeave() asks again, since any of these may have changed after the
// menu was built.
bool CompanyPageModel::offersLeave(const AppStaffRecord &member) const
{
    if (!m_store || isBusy() || !canEditOrganization())
        return false;
    const std::optional<KelvraAccount> &account = m_store->account();
    return account && account->isSuper && canLeave(member, account);
}

// Works on the listed rows, not on the whole staff, and passes over super members. With five rows
// listed, one of them super, "select all" covers four ids.
QStringList CompanyPageModel::selectableIds() const
{
    QStringList ids;
    for (const AppStaffRecord &row : m_visible) {
        if (!row.isSuper)
            ids << row.id;
    }
    return ids;
}

CompanyPageModel::RowTexts CompanyPageModel::rowTexts(const AppStaffRecord &member) const
{
    // An empty account with static lifetime gives the reference below something to bind to when
    // there is no store, and keeps both branches of the conditional lvalues, so the account is not
    // copied.
    static const std::optional<KelvraAccount> noAccount;
    const std::optional<KelvraAccount> &account = m_store ? m_store->account() : noAccount;
    return {jobLabel(member), emailLine(member, account), avatarURL(member, account),
            avatarColor(member, account), departmentName(member, m_selected, m_departments)};
}

// Choosing the node already selected does nothing and sends no signal. Otherwise the list is
// rebuilt before selecting ends, so listeners woken by the selection already see the new node's
// rows.
void CompanyPageModel::selectNode(const CompanyNode &node)
{
    if (m_selected == node)
        return;
    m_selected = node;
    relist();
    m_selection->end();
    emit changed();
}

QList<TreeItem> CompanyPageModel::treeItems() const
{
    return OrganisationRules::treeItems(m_departments);
}

// Counts over all rows rather than the listed ones, so the numbers in the tree do not depend on
// which node is selected.
qsizetype CompanyPageModel::memberCount(const CompanyNode &node) const
{
    return OrganisationRules::memberCount(m_rows, node);
}

// Sends no signal; callers emit changed once the rest of their state is in place.
void CompanyPageModel::setRows(QList<AppStaffRecord> rows)
{
    m_rows = std::move(rows);
    relist();
}

void CompanyPageModel::relist()
{
    m_visible = membersOf(m_rows, m_selected);
}

// Signals only on a different text. Code that writes m_hint directly has to emit changed itself.
void CompanyPageModel::setHint(const QString &hint)
{
    if (m_hint == hint)
        return;
    m_hint = hint;
    emit changed();
}

void CompanyPageModel::setWorking(bool working)
{
    if (m_working == working)
        return;
    m_working = working;
    busyChanged();
    emit changed();
}

void CompanyPageModel::busyChanged()
{
    if (m_reload)
        m_reload->setBusy(isBusy());
}

// Each wait may outlive the model or the store, so both are held by QPointer and tested before
// members are touched again.
QCoro::Task<void> CompanyPageModel::load()
{
    const QPointer<CompanyPageModel> self(this);
    const QPointer<SessionStore> store = m_store;
    if (!store)
        co_return;
    // Numbers the loads so that a slow one cannot overwrite a later one: if load 1 answers after
    // load 2 has started, started is 1 while the counter is 2, and the answer is dropped.
    const quint64 started = ++m_loadsStarted;
    const quint64 generation = store->authenticationGeneration();
    const Outcome<CompanyReply> outcome = co_await settle(store->organisation().loadCompany());
    // Only the newest load of the same account applies, its answer or its failure.
    if (!self || !store || started != m_loadsStarted
        || store->authenticationGeneration() != generation || generation != m_accountGeneration)
        co_return;
    // settle() hands a failure back as a value, so nothing is thrown here. The rows and
    // departments from the last good load stay in place, and a failure that storeFailureOf() does
    // not recognise leaves the hint as it was.
    if (!outcome.succeeded()) {
        if (storeFailureOf(outcome.failure()))
            setHint(failureText(outcome.failure(), StoreFailure::defaultMessage()));
        co_return;
    }
    const CompanyReply &reply = outcome.value();
    const std::optional<KelvraAccount> &account = store->account();
    m_hint.clear();
    m_companyName = reply.company.name;
    m_invitations->applyLoaded(
        listedInvites(reply.invites),
        joinCodeOf(reply.company.joinCode, account ? account->joinCode : QString(), reply.invites));
    m_departments = reply.departments;
    setRows(reply.staff);
    // The signed-in account's own row carries its email, which is passed on to the profile. An
    // empty email is not passed on, so it cannot wipe the one held there.
    if (account) {
        for (const AppStaffRecord &row : std::as_const(m_rows)) {
            if (row.id != account->openId)
                continue;
            if (!row.email.isEmpty())
                store->profile().updateAccountEmail(row.email);
            break;
        }
    }
    emit changed();
}

void CompanyPageModel::appeared()
{
    // The pane is made afresh each time it is chosen; its first appearance reads the
    // organisation, later ones follow the directory.
    if (m_loadsStarted == 0)
        runDetached(load(), "CompanyPage: first load");
}

// Does not test for a running edit itself, so callers check isBusy() first. The callable is taken
// by value and lives in the coroutine frame, which keeps its captures alive until the work ends.
QCoro::Task<void> CompanyPageModel::performWork(std::function<QCoro::Task<void>()> work)
{
    const QPointer<CompanyPageModel> self(this);
    const quint64 generation = m_store ? m_store->authenticationGeneration() : 0;
    m_hint.clear();
    setWorking(true);
    // setWorking() is silent when the flag is already set, so this signal makes sure the cleared
    // hint is shown.
    emit changed();
    const Outcome<void> outcome = co_await settle(work());
    if (!self)
        co_return;
    // A refusal because the account changed meanwhile shows nothing.
    if (!outcome.succeeded() && m_store && m_store->authenticationGeneration() == generation)
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
    setWorking(false);
    emit changed();
}

// Replaces the row with the same id and leaves the list alone if there is none. The list is
// rebuilt because a saved member may have changed department and no longer belong under the
// selected node.
void CompanyPageModel::applySavedRow(const AppStaffRecord &saved)
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).id == saved.id) {
            m_rows[i] = saved;
            relist();
            emit changed();
            return;
        }
    }
}

void CompanyPageModel::toggleSelecting()
{
    if (isBusy() || m_visible.isEmpty())
        return;
    m_selection->toggleSelecting();
}

// The id is looked up again because a reload may have removed the member since the row was drawn.
// Super members cannot be picked.
void CompanyPageModel::toggleSelection(const QString &id)
{
    if (!m_selection->isSelecting() || isBusy())
        return;
    const auto member = std::find_if(m_rows.cbegin(), m_rows.cend(),
                                     [&id](const AppStaffRecord &row) { return row.id == id; });
    if (member == m_rows.cend() || member->isSuper)
        return;
    m_selection->toggle(id);
}

void CompanyPageModel::toggleSelectAll()
{
    m_selection->toggleAll(selectableIds());
}

bool CompanyPageModel::allSelected() const
{
    return m_selection->allSelected(selectableIds());
}

QList<MoveTarget> CompanyPageModel::moveTargets() const
{
    return OrganisationRules::moveTargets(m_departments, m_selected);
}

QCoro::Task<void> CompanyPageModel::moveSelection(MoveTarget target)
{
    // The target picker closes first, even when the move is then refused.
    m_selection->setPickingMove(false);
    if (isBusy() || !canEditOrganization())
        co_return;
    // The picks in list order; picks no longer listed are passed over.
    QStringList ids;
    for (const AppStaffRecord &row : std::as_const(m_rows)) {
        if (m_selection->isSelected(row.id))
            ids << row.id;
    }
    const QPointer<CompanyPageModel> self(this);
    co_await performWork(
        [this, ids, departmentId = target.departmentId] { return saveMoves(ids, departmentId); });
    // An empty hint means that no failure was reported. After one the picks stay, so the user can
    // try again.
    if (self && m_hint.isEmpty())
        m_selection->clearPicks();
}

// Saves one member after another. A failure is thrown out to performWork() and ends the loop: if
// the second of three fails, the first keeps its new department and the third is not sent.
QCoro::Task<void> CompanyPageModel::saveMoves(QStringList ids, std::optional<QString> target)
{
    const QPointer<CompanyPageModel> self(this);
    for (const QString &id : ids) {
        // Looked up afresh on each pass, because the wait below lets a save or reload change
        // m_rows and invalidate iterators. Members gone meanwhile are skipped.
        const auto found = std::find_if(m_rows.cbegin(), m_rows.cend(),
                                        [&id](const AppStaffRecord &row) { return row.id == id; });
        if (found == m_rows.cend() || found->isSuper || !needsMove(*found, target))
            continue;
        // A copy is changed, so the list keeps the old department until the store has answered.
        AppStaffRecord member = *found;
        member.departmentId = target;
        co_await saveOne(member);
        if (!self)
            co_return;
    }
}

QCoro::Task<void> CompanyPageModel::saveOne(AppStaffRecord member)
{
    const QPointer<CompanyPageModel> self(this);
    const QPointer<SessionStore> store = m_store;
    if (!store)
        throw StoreFailure::unauthorized();
    const quint64 generation = store->authenticationGeneration();
    const AppStaffRecord saved
        = co_await store->organisation().updateStaff(member, std::nullopt, std::nullopt, true);
    // The store's record goes into the list, not the one sent, and only if the account is still
    // the same.
    if (self && store && store->authenticationGeneration() == generation)
        applySavedRow(saved);
}

// An empty departmentId takes the member out of a department. That is allowed for a super member,
// while a move into a department is refused with a hint.
QCoro::Task<void> CompanyPageModel::moveMember(QString id, std::optional<QString> departmentId)
{
    if (isBusy() || !canEditOrganization())
        co_return;
    const auto found = std::find_if(m_rows.cbegin(), m_rows.cend(),
                                    [&id](const AppStaffRecord &row) { return row.id == id; });
    if (found == m_rows.cend())
        co_return;
    if (departmentId && found->isSuper) {
        setHint(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "创始人不能分组")));
        co_return;
    }
    AppStaffRecord member = *found;
    member.departmentId = departmentId;
    co_await performWork([this, member] { return saveOne(member); });
}

QCoro::Task<void> CompanyPageModel::addDepartment()
{
    if (isBusy() || !canEditOrganization())
        co_return;
    co_await performWork([this] { return createDepartment(); });
}

QCoro::Task<void> CompanyPageModel::createDepartment()
{
    const QPointer<CompanyPageModel> self(this);
    const QPointer<SessionStore> store = m_store;
    if (!store)
        throw StoreFailure::unauthorized();
    const QString name
        = nextDepartmentName(m_departments, kitText(QT_TRANSLATE_NOOP("Kelvra", "部门%@")));
    const quint64 generation = store->authenticationGeneration();
    const AppDepartment created
        = co_await store->organisation().createDepartment(name, std::nullopt);
    if (!self || !store || store->authenticationGeneration() != generation)
        co_return;
    // The department is added before it is selected, so listeners woken by selectNode() find it in
    // the list.
    m_departments << created;
    selectNode(CompanyNode::department(created.id));
    emit changed();
}

void CompanyPageModel::requestLeave(const AppStaffRecord &member)
{
    if (!offersLeave(member))
        return;
    runDetached(m_leave->begin(member), "CompanyPage: leave preview");
}

void CompanyPageModel::openStaffSettings(const AppStaffRecord &member)
{
    if (isBusy())
        return;
    // An open form is replaced, not reused. Deferred deletion lets a call still running inside the
    // old form finish.
    if (m_staffForm)
        m_staffForm->deleteLater();
    StaffFormModel::Page page;
    page.canLeave = m_store && canLeave(member, m_store->account());
    // The form closes before the leave preview starts. The member is captured by value, so it does
    // not depend on the list staying unchanged while the form is open.
    page.onLeave = [this, member] {
        closeStaffForm();
        runDetached(m_leave->begin(member), "CompanyPage: leave preview from the form");
    };
    page.onSaved = [this](const AppStaffRecord &saved) {
        applySavedRow(saved);
        closeStaffForm();
    };
    page.close = [this] { closeStaffForm(); };
    m_staffForm = new StaffFormModel(m_store, member, m_departments, std::move(page), this);
    emit changed();
}

// Reached from the form's own callbacks, so the form must not be destroyed at once: deleteLater()
// waits for the event loop, and the cleared pointer already hides it from listeners.
void CompanyPageModel::closeStaffForm()
{
    if (!m_staffForm)
        return;
    m_staffForm->deleteLater();
    m_staffForm = nullptr;
    emit changed();
}

QList<AppStaffRecord> CompanyPageModel::departmentMembers(const QString &id) const
{
    return membersOf(m_rows, CompanyNode::department(id));
}

void CompanyPageModel::openDepartmentSettings(const QString &id)
{
    if (m_departmentSettings) {
        m_departmentSettings->deleteLater();
        m_departmentSettings = nullptr;
    }
    const auto found = std::find_if(m_departments.cbegin(), m_departments.cend(),
                                    [&id](const AppDepartment &held) { return held.id == id; });
    // The id may be gone after a reload. The signal is still needed, as settings open before were
    // closed above.
    if (found == m_departments.cend()) {
        emit changed();
        return;
    }
    DepartmentSettingsModel::Page page;
    // These callbacks read the model's lists when called, so the settings see rows and departments
    // as they are then, not as they were on opening.
    page.members = [this, id] { return departmentMembers(id); };
    page.hasChildren = [this, id] { return !childDepartments(m_departments, id).isEmpty(); };
    page.onMoved = [this](const AppStaffRecord &moved) { applySavedRow(moved); };
    page.onSaved = [this](const AppDepartment &saved) { applyDepartmentSaved(saved); };
    page.onDeleted = [this](const QString &deleted) { departmentDeleted(deleted); };
    page.close = [this] { closeDepartmentSettings(); };
    m_departmentSettings = new DepartmentSettingsModel(m_store, *found, std::move(page), this);
    emit changed();
}

void CompanyPageModel::closeDepartmentSettings()
{
    if (!m_departmentSettings)
        return;
    m_departmentSettings->deleteLater();
    m_departmentSettings = nullptr;
    emit changed();
}

// A known department is replaced in place and keeps its position; an unknown one is appended and
// selected.
void CompanyPageModel::applyDepartmentSaved(const AppDepartment &department)
{
    const auto held = std::find_if(
        m_departments.begin(), m_departments.end(),
        [&department](const AppDepartment &each) { return each.id == department.id; });
    if (held != m_departments.end()) {
        *held = department;
    } else {
        m_departments << department;
        selectNode(CompanyNode::department(department.id));
    }
    relist();
    closeDepartmentSettings();
    emit changed();
}

// Moves the selection to all staff first, so it does not point at the deleted department. The
// department list itself changes when the reload answers.
void CompanyPageModel::departmentDeleted(const QString &id)
{
    if (m_selected == CompanyNode::department(id))
        selectNode(CompanyNode::all());
    closeDepartmentSettings();
    runDetached(load(), "CompanyPage: reload after a department was deleted");
}

void CompanyPageModel::openInvitations()
{
    if (isBusy() || !canEditOrganization() || m_showingInvite)
        return;
    m_showingInvite = true;
    emit changed();
}

void CompanyPageModel::closeInvitations()
{
    if (!m_showingInvite)
        return;
    m_showingInvite = false;
    m_invitations->closed();
    emit changed();
}

void CompanyPageModel::storeChanged()
{
    if (!m_store)
        return;
    // Runs before the generation test, so m_rights follows the store on a change of account too.
    const bool rightsChanged = AccountRights::follow(m_rights, m_store->account());
    if (m_store->authenticationGeneration() == m_accountGeneration) {
        // The same account with other rights: its controls are drawn again.
        if (rightsChanged)
            emit changed();
        return;
    }
    // Another account: the pane starts afresh for it; nothing under way is its.
    m_accountGeneration = m_store->authenticationGeneration();
    // The new generation is already stored at this point, since the closing calls emit changed and
    // may wake listeners before the reset is complete.
    closeStaffForm();
    closeDepartmentSettings();
    m_showingInvite = false;
    m_leave->reset();
    m_invitations->reset();
    m_selection->end();
    m_departments.clear();
    m_selected = CompanyNode::all();
    m_hint.clear();
    m_working = false;
    // Comes after the working flag and the leave handover are reset, so the reload helper gets the
    // fresh busy state.
    busyChanged();
    setRows({});
    emit changed();
    // Without a session token the pane stays empty.
    if (m_store->sessionToken())
        runDetached(load(), "CompanyPage: load for the new account");
}
