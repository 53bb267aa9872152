/*
 * Keeps one department's draft and its delete question, and sends both kinds of write to the store
 * as coroutines. State changes are announced by `changed`, and the owning page hears results
 * through the callbacks in `m_page`. `m_working` is raised before the first request and lowered on
 * the paths that end with this object alive; while it is up, a save, a delete and closing are
 * turned away. After each await the code checks that this object still exists before it touches a
 * member.
 */
#include "DepartmentSettingsModel.h"

#include "KitText.h"
#include "Localizer.h"
#include "OrganisationOperations.h"
#include "OrganisationRules.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

namespace {

// Marked for translation but kept as source text, so the hint built from it is in the source
// language. Both the delete question and the delete itself refuse with it.
const char *const childrenFirst = QT_TRANSLATE_NOOP("Kelvra", "先去掉下级部门");

} // namespace

DepartmentSettingsModel::DepartmentSettingsModel(SessionStore *store,
                                                 const AppDepartment &department, Page page,
                                                 QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_page(std::move(page))
    , m_draft(department)
    , m_saved(department)
{ }

bool DepartmentSettingsModel::canEdit() const
{
    return m_store && m_store->permissions().canEditOrganization();
}

bool DepartmentSettingsModel::canSave() const
{
    // A name of spaces alone trims to nothing and cannot be saved, and an unchanged draft has
    // nothing to send.
    return canEdit() && !m_working && !m_draft.name.trimmed().isEmpty() && !(m_draft == m_saved);
}

bool DepartmentSettingsModel::showsDelete() const
{
    return m_store && m_store->account() && m_store->account()->isSuper;
}

void DepartmentSettingsModel::setName(const QString &name)
{
    if (m_draft.name == name)
        return;
    m_draft.name = name;
    emit changed();
}

void DepartmentSettingsModel::clickPermission(const PermissionBox &box)
{
    if (!canEdit() || !box.isEnabled(m_draft.permissions))
        return;
    m_draft.permissions = box.clicked(m_draft.permissions);
    emit changed();
}

QString DepartmentSettingsModel::deleteMessage() const
{
    const bool children = m_page.hasChildren();
    const qsizetype count = m_page.members().size();
    const QString key = OrganisationRules::departmentDeleteMessageKey(children, count);
    // Only a department without children and with at least one member needs a number in its text:
    // three members and no children go through `countText` with 3, while children or a count of 0
    // take the plain text.
    if (children || count == 0)
        return kitText(key);
    return Localizer::countText(key, count);
}

void DepartmentSettingsModel::requestDelete()
{
    if (m_working || !showsDelete())
        return;
    // Child departments stop the delete before any question is asked; the hint is drawn by
    // `changed` first, so `refused` finds it in place.
    if (m_page.hasChildren()) {
        m_hint = QString::fromUtf8(childrenFirst);
        emit changed();
        emit refused();
        return;
    }
    m_confirmDelete = true;
    emit changed();
}

void DepartmentSettingsModel::cancelDelete()
{
    if (!m_confirmDelete)
        return;
    m_confirmDelete = false;
    emit changed();
}

QCoro::Task<void> DepartmentSettingsModel::save()
{
    if (!canSave() || !m_store)
        co_return;
    // Guards the stretch after the await: the model may be destroyed while the request is under
    // way.
    const QPointer<DepartmentSettingsModel> self(this);
    const QPointer<SessionStore> store = m_store;
    m_working = true;
    m_hint.clear();
    // The trimmed name goes into the draft itself, so " Sales " is both sent and drawn as "Sales".
    m_draft.name = m_draft.name.trimmed();
    emit changed();
    const Outcome<AppDepartment> outcome
        = co_await settle(store->organisation().updateDepartment(m_draft));
    if (!self)
        co_return;
    m_working = false;
    if (!outcome.succeeded()) {
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
        emit changed();
        emit refused();
        co_return;
    }
    // The store's answer, not the draft that was sent, becomes both copies, so the next edit is
    // compared with what was really stored.
    m_saved = outcome.value();
    m_draft = m_saved;
    emit changed();
    if (m_page.onSaved)
        m_page.onSaved(m_saved);
}

QCoro::Task<void> DepartmentSettingsModel::performDelete()
{
    // Lowered before the checks, so the question goes away even when the delete is turned down.
    m_confirmDelete = false;
    if (m_working || !m_store || !showsDelete()) {
        emit changed();
        co_return;
    }
    const QPointer<DepartmentSettingsModel> self(this);
    const QPointer<SessionStore> store = m_store;
    const quint64 generation = store->authenticationGeneration();
    // Captures by reference are sound here because the three locals live in the coroutine frame
    // across every await. The generation is read before the first request, so a change of sign-in
    // during the run makes this false.
    const auto holds
        = [&] { return self && store && store->authenticationGeneration() == generation; };
    m_working = true;
    m_hint.clear();
    emit changed();
    // Asked again, since the tree may have changed while the question was open.
    if (m_page.hasChildren()) {
        m_hint = QString::fromUtf8(childrenFirst);
        m_working = false;
        emit changed();
        co_return;
    }
    const QString id = m_saved.id;
    // A copy of the list: `onMoved` may change the page's members during the loop without
    // disturbing it.
    const QList<AppStaffRecord> members = m_page.members();
    for (AppStaffRecord member : members) {
        if (!member.departmentId)
            continue;
        member.departmentId.reset();
        const Outcome<AppStaffRecord> moved = co_await settle(
            store->organisation().updateStaff(member, std::nullopt, std::nullopt, true));
        if (!self)
            co_return;
        if (!holds()) {
            m_working = false;
            emit changed();
            co_return;
        }
        // Stops at the first failure with the department kept. If the second of three members
        // fails, the first stays moved out, and another attempt asks the page for its members
        // again.
        if (!moved.succeeded()) {
            m_hint = failureText(moved.failure(), StoreFailure::defaultMessage());
            m_working = false;
            emit changed();
            co_return;
        }
        if (m_page.onMoved)
            m_page.onMoved(moved.value());
    }
    // Reached only once each member that had a department has been moved out of it.
    const Outcome<void> deleted = co_await settle(store->organisation().deleteDepartment(id));
    if (!self)
        co_return;
    m_working = false;
    if (!holds()) {
        emit changed();
        co_return;
    }
    if (!deleted.succeeded()) {
        m_hint = failureText(deleted.failure(), StoreFailure::defaultMessage());
        emit changed();
        co_return;
    }
    emit changed();
    if (m_page.onDeleted)
        m_page.onDeleted(id);
}

void DepartmentSettingsModel::close()
{
    // A running request keeps the sheet open until its answer has been handled.
    if (m_working)
        return;
    if (m_page.close)
        m_page.close();
}
