/*
 * Loads video records, groups them by account and keeps the chosen group, its selection and one
 * open edit sheet in step with the session store. Data flows one way: setRows feeds regroup,
 * regroup feeds relist, and relist ends in countSelection, so a change enters at its own step and
 * the later ones follow. Loads and the gift batch are coroutines that check, after each wait, that
 * the model, the store and the account are still the ones they began with. An account change
 * resets the state and starts a fresh load if there is a session token.
 */
#include "PublishCenterModel.h"

#include "AccountProject.h"
#include "Clock.h"
#include "CustomerOperations.h"
#include "DetachedTask.h"
#include "DirectoryReload.h"
#include "KitLocale.h"
#include "PermissionField.h"
#include "PublishEditModel.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

PublishCenterModel::PublishCenterModel(SessionStore *store, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_scheduler(scheduler)
{
    if (m_store) {
        // Signature, rights and generation are taken before connecting, so the first store signal
        // is compared with the real starting state and not with empty values.
        m_projectsSignature = projectsSignature();
        m_rights = AccountRights::of(m_store->account());
        m_accountGeneration = m_store->authenticationGeneration();
        connect(m_store, &SessionStore::changed, this, &PublishCenterModel::storeChanged);
        m_reload = new DirectoryReload(
            *m_store, scheduler, [this] { return loadRecords(); }, this);
    }
}

PublishCenterModel::~PublishCenterModel() = default;

bool PublishCenterModel::canEdit() const
{
    return m_store && m_store->permissions().canEditPublishCenter();
}

bool PublishCenterModel::showsGift() const
{
    return m_store && m_store->permissions().showsField(PermissionField::Gift);
}

bool PublishCenterModel::canToggleSelecting() const
{
    return !m_isWorking && !m_visible.isEmpty();
}

// Counts the visible part of the selection, so ids selected outside the shown group do not enable
// the batch.
bool PublishCenterModel::canApplyGift() const
{
    return !m_selectedVisible.isEmpty() && !m_isWorking && canEdit() && showsGift();
}

bool PublishCenterModel::allVisibleSelected() const
{
    return !m_visible.isEmpty() && m_selectedVisible.size() == m_visible.size();
}

QString PublishCenterModel::dateLine(const KelvraVideoRecord &record) const
{
    return PublishRules::dateLine(record, KitLocale::current(),
                                  m_store ? m_store->clock() : Clock::system());
}

QString PublishCenterModel::accessibilityLabel(const KelvraVideoRecord &record) const
{
    return PublishRules::accessibilityLabel(record, showsGift(), KitLocale::current(),
                                            m_store ? m_store->clock() : Clock::system());
}

// Joins ids and names into one string that changes when a project is added, removed, renamed or
// moved. The separators keep fields apart: id "a" with name "bc" would otherwise read the same as
// "ab" with "c". Dereferences m_store, so callers test it first.
QString PublishCenterModel::projectsSignature() const
{
    QString signature;
    for (const AccountProject &project : m_store->remoteProjects())
        signature += project.id + QLatin1Char('\x1f') + project.name + QLatin1Char('\x1e');
    return signature;
}

void PublishCenterModel::storeChanged()
{
    if (!m_store)
        return;
    // Checked first, since the reset takes new rights and a new signature itself and leaves
    // nothing for the steps below.
    if (m_store->authenticationGeneration() != m_accountGeneration) {
        resetForAccountChange();
        return;
    }
    // The select icon, the batch actions and the rows' tags follow the account's rights.
    const bool rightsChanged = AccountRights::follow(m_rights, m_store->account());
    // The account keys follow the projects' current names.
    QString signature = projectsSignature();
    // Same projects mean the groups still hold, so a change of rights needs a redraw but no
    // regrouping.
    if (signature == m_projectsSignature) {
        if (rightsChanged)
            emit changed();
        return;
    }
    m_projectsSignature = std::move(signature);
    regroup();
    emit changed();
}

void PublishCenterModel::resetForAccountChange()
{
    m_accountGeneration = m_store->authenticationGeneration();
    m_rights = AccountRights::of(m_store->account());
    m_projectsSignature = projectsSignature();
    closeEditing();
    // A load or batch of the former account drops its answer.
    ++m_loadRequest;
    // A batch interrupted by the account change returns without clearing this flag, so it is
    // cleared here; otherwise the new account would stay locked out of selecting.
    setWorking(false);
    m_selecting = false;
    m_selectedIds.clear();
    m_selectedProject.clear();
    m_hint.clear();
    setRows({});
    emit changed();
    if (m_store->sessionToken())
        runDetached(loadRecords(), "PublishCenterPage: load for the new account");
}

void PublishCenterModel::setRows(QList<KelvraVideoRecord> rows)
{
    m_rows = std::move(rows);
    regroup();
}

void PublishCenterModel::regroup()
{
    m_groups = PublishRules::accountGroups(
        m_rows, m_store ? m_store->remoteProjects() : QList<AccountProject>());
    relist();
}

// Shows the group named by m_selectedProject, or the first group when that one is absent. The wish
// itself is kept: with "B" chosen and groups A and C, A is shown, and B returns once a later load
// brings it back. With no groups, key and rows are empty.
void PublishCenterModel::relist()
{
    m_selectedKey.clear();
    m_visible.clear();
    for (const PublishAccountGroup &group : std::as_const(m_groups)) {
        if (group.name == m_selectedProject) {
            m_selectedKey = group.name;
            m_visible = group.rows;
            break;
        }
    }
    if (m_selectedKey.isEmpty() && !m_groups.isEmpty()) {
        m_selectedKey = m_groups.constFirst().name;
        m_visible = m_groups.constFirst().rows;
    }
    countSelection();
}

// Lists the selected ids among the visible rows, in row order. It must run after every change to
// m_selectedIds or m_visible, because the batch and the select-all test read its result.
void PublishCenterModel::countSelection()
{
    m_selectedVisible.clear();
    if (m_selectedIds.isEmpty())
        return;
    for (const KelvraVideoRecord &record : std::as_const(m_visible)) {
        if (m_selectedIds.contains(record.id))
            m_selectedVisible << record.id;
    }
}

QCoro::Task<void> PublishCenterModel::loadRecords()
{
    const QPointer<PublishCenterModel> self(this);
    const QPointer<SessionStore> store = m_store;
    if (!store)
        co_return;
    // Numbers this load. If load 5 starts while 4 is waiting, 4 finds the counter at 5 and drops
    // its answer, whichever arrives first.
    const quint64 request = ++m_loadRequest;
    const quint64 generation = store->authenticationGeneration();
    const Outcome<QList<KelvraVideoRecord>> outcome
        = co_await settle(store->customers().loadVideos());
    // self is tested first, since m_loadRequest cannot be read once the model is gone.
    if (!self || !store || m_loadRequest != request
        || store->authenticationGeneration() != generation)
        co_return;
    if (outcome.succeeded()) {
        setRows(outcome.value());
        m_hint.clear();
    } else {
        // A cancelled load changes nothing.
        if (!storeFailureOf(outcome.failure()))
            co_return;
        // A failed load keeps the rows already shown and adds the message.
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
    }
    emit changed();
}

void PublishCenterModel::appeared()
{
    runDetached(loadRecords(), "PublishCenterPage: load");
}

void PublishCenterModel::toggleSelecting()
{
    m_selecting = !m_selecting;
    if (!m_selecting)
        m_selectedIds.clear();
    countSelection();
    emit changed();
}

void PublishCenterModel::chooseAccount(const QString &name)
{
    // Compared with the group actually shown, not the stored wish. If A is shown as the fallback,
    // choosing A keeps the selection, while choosing C ends select mode and clears it.
    if (name != m_selectedKey) {
        m_selecting = false;
        m_selectedIds.clear();
    }
    m_selectedProject = name;
    relist();
    emit changed();
}

void PublishCenterModel::toggleSelectAll()
{
    if (allVisibleSelected()) {
        for (const KelvraVideoRecord &record : std::as_const(m_visible))
            m_selectedIds.remove(record.id);
    } else {
        for (const KelvraVideoRecord &record : std::as_const(m_visible))
            m_selectedIds.insert(record.id);
    }
    countSelection();
    emit changed();
}

void PublishCenterModel::openOrToggleRow(const KelvraVideoRecord &record)
{
    if (m_selecting) {
        toggleRowSelection(record.id);
        return;
    }
    // Closes the former sheet first, so at most one is open. The new one gets two callbacks, one
    // to reload the records and one to close itself.
    closeEditing();
    m_editing = new PublishEditModel(
        m_store, m_scheduler, record, [this] { return loadRecords(); }, [this] { closeEditing(); },
        this);
    emit changed();
}

void PublishCenterModel::closeEditing()
{
    if (!m_editing)
        return;
    PublishEditModel *sheet = m_editing;
    // Cleared before closeSheet, so a call back into closeEditing finds nothing open and returns.
    // Deletion is deferred because the sheet's own callback may be what led here.
    m_editing = nullptr;
    // Ends a save still waiting in it; its running work keeps the object until it returns.
    sheet->closeSheet();
    sheet->deleteLater();
    emit changed();
}

void PublishCenterModel::toggleRowSelection(const QString &id)
{
    if (!m_selecting || m_isWorking)
        return;
    if (!m_selectedIds.remove(id))
        m_selectedIds.insert(id);
    countSelection();
    emit changed();
}

// Passes the flag on to the directory reload as well, so the two must be changed together through
// this method.
void PublishCenterModel::setWorking(bool working)
{
    m_isWorking = working;
    if (m_reload)
        m_reload->setBusy(working);
}

QCoro::Task<void> PublishCenterModel::applyGiftToSelection(bool gift)
{
    // A copy, because the selection can be recounted while the update is awaited; the ids removed
    // afterwards are those taken at the start.
    const QStringList taken = m_selectedVisible;
    if (taken.isEmpty())
        co_return;
    QStringList changing;
    for (const KelvraVideoRecord &record : std::as_const(m_visible)) {
        // Sends the records whose mark differs. With marks false, true, false and gift true, two
        // ids go out; if all three were already true, the call below is skipped and they are just
        // deselected.
        if (taken.contains(record.id) && record.gift != gift)
            changing << record.id;
    }
    if (m_isWorking)
        co_return;
    if (changing.isEmpty()) {
        for (const QString &id : taken)
            m_selectedIds.remove(id);
        countSelection();
        emit changed();
        co_return;
    }
    const QPointer<PublishCenterModel> self(this);
    const QPointer<SessionStore> store = m_store;
    if (!store)
        co_return;
    // No wait lies between the m_isWorking test and this line, so two batches cannot both get past
    // it.
    setWorking(true);
    m_hint.clear();
    emit changed();
    const quint64 generation = store->authenticationGeneration();
    const Outcome<void> updated
        = co_await settle(store->customers().updatePublishedVideo(changing, gift));
    // Another account meanwhile: the pane has started afresh for it.
    if (!self || !store || store->authenticationGeneration() != generation)
        co_return;
    // On failure the selection stays, so the same batch can be tried again.
    if (updated.succeeded()) {
        for (const QString &id : taken)
            m_selectedIds.remove(id);
        countSelection();
    }
    // Reloads after a failure too, with the working flag still set, so the rows shown come from
    // the store's latest answer before selecting is released.
    co_await loadRecords();
    if (!self || !store || store->authenticationGeneration() != generation)
        co_return;
    // Set after the reload, because a successful load clears m_hint and would wipe the batch's
    // message.
    if (!updated.succeeded())
        m_hint = failureText(updated.failure(), StoreFailure::defaultMessage());
    setWorking(false);
    emit changed();
}
