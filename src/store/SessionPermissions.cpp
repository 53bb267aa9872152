/*
 * Answers permission questions about the signed-in account, held by reference and read again at
 * each call. The public checks build a rule from the account's stored permissions and nearly all
 * pass it through superOr, which grants it to a super administrator and refuses it without an
 * account. Edit checks for publishing, projects, customers, organization and finance need both the
 * module's own flag and its edit entry, with the defaults filling in for a missing entry. Delete
 * checks need the module to be editable and a delete right of its own.
 */
#include "SessionPermissions.h"

#include "KelvraAccount.h"
#include "StaffPermissions.h"

namespace {

// An entry the account carries wins, even when it is false; the defaults are read only when the
// key is missing, and a key missing there too means no. So a stored false for "publish" stays
// false even if the default is true.
bool editEntry(const StaffPermissions &permissions, const QString &key)
{
    const auto it = permissions.edit.constFind(key);
    if (it != permissions.edit.cend())
        return *it;
    return StaffPermissions::defaults().edit.value(key, false);
}

bool pageEntry(const StaffPermissions &permissions, const QString &key)
{
    const auto it = permissions.pages.constFind(key);
    if (it != permissions.pages.cend())
        return *it;
    return StaffPermissions::defaults().pages.value(key, false);
}

} // namespace

// Keeps a reference, not a copy, so the optional passed in must outlive this object.
SessionPermissions::SessionPermissions(const std::optional<KelvraAccount> &account)
    : m_account(account)
{ }

// The argument is worked out before this runs, so the account test here does not protect it:
// callers write their own `m_account &&` before reading permissions.
bool SessionPermissions::superOr(bool rule) const
{
    return m_account && (m_account->isSuper || rule);
}

// Stricter than superOr: an account flagged super whose openId is blank fails here, though superOr
// still grants it the other rights.
bool SessionPermissions::isSuperAdmin() const
{
    return m_account && !m_account->openId.trimmed().isEmpty() && m_account->isSuper;
}

bool SessionPermissions::allowsModule(PermissionModule module) const
{
    return superOr(m_account && m_account->permissions.showsModule(module));
}

bool SessionPermissions::canSeeFinance() const
{
    return superOr(m_account && m_account->permissions.finance);
}

bool SessionPermissions::canSeeProjects() const
{
    return superOr(m_account && m_account->permissions.projects);
}

bool SessionPermissions::canSeeCustomers() const
{
    return superOr(m_account && m_account->permissions.customers);
}

bool SessionPermissions::canSeeOrganization() const
{
    return superOr(m_account && m_account->permissions.hr);
}

bool SessionPermissions::canSeePublishCenter() const
{
    return superOr(m_account && m_account->permissions.publish);
}

bool SessionPermissions::canSeeArchive() const
{
    return superOr(m_account && pageEntry(m_account->permissions, QStringLiteral("archive")));
}

// Describes the account rather than a right, so it skips superOr: a super administrator whose
// ledger is another value gets false.
bool SessionPermissions::hasOwnLedger() const
{
    return m_account && m_account->ledger == QStringLiteral("own");
}

bool SessionPermissions::canEditTasks() const
{
    return superOr(m_account && m_account->permissions.canEditTasks());
}

// Gives the same answer as canEditTasks, reached through accountPermits.
bool SessionPermissions::canManageTasks() const
{
    return accountPermits([](const StaffPermissions &p) { return p.canEditTasks(); });
}

bool SessionPermissions::canHandleReview() const
{
    return accountPermits([](const StaffPermissions &p) { return p.canHandleReview(); });
}

// Both conditions must hold: with the publish flag off, an edit entry of true still gives false,
// except to a super administrator.
bool SessionPermissions::canEditPublish() const
{
    return superOr(m_account && m_account->permissions.publish
                   && editEntry(m_account->permissions, QStringLiteral("publish")));
}

bool SessionPermissions::canEditPublishCenter() const
{
    return canEditPublish();
}

bool SessionPermissions::canEditProjects() const
{
    return superOr(m_account && m_account->permissions.projects
                   && editEntry(m_account->permissions, QStringLiteral("projects")));
}

bool SessionPermissions::canEditCustomers() const
{
    return superOr(m_account && m_account->permissions.customers
                   && editEntry(m_account->permissions, QStringLiteral("customers")));
}

bool SessionPermissions::canEditOrganization() const
{
    return superOr(m_account && m_account->permissions.hr
                   && editEntry(m_account->permissions, QStringLiteral("hr")));
}

bool SessionPermissions::canEditFinanceLedger() const
{
    const auto fieldEditable
        = [](PermissionField field, const StaffPermissions &p) { return p.canEditField(field); };
    // The ledger field must be editable on top of the module's flag and edit entry. The nested
    // check applies superOr as well, which changes nothing for an ordinary account.
    return superOr(m_account && m_account->permissions.finance
                   && editEntry(m_account->permissions, QStringLiteral("finance"))
                   && accountPermitsField(PermissionField::FinanceLedger, fieldEditable));
}

bool SessionPermissions::canDeleteFinanceEntries() const
{
    const auto fieldEditable
        = [](PermissionField field, const StaffPermissions &p) { return p.canEditField(field); };
    return superOr(m_account && m_account->permissions.canEditModule(PermissionModule::Finance)
                   && m_account->permissions.deleteRights.value(QStringLiteral("finance"), false)
                   && accountPermitsField(PermissionField::FinanceLedger, fieldEditable));
}

// The delete right is looked up under the module's raw value. Unlike an edit entry, a missing one
// does not fall back to the defaults: it reads as false.
bool SessionPermissions::canDeleteInModule(PermissionModule module) const
{
    return superOr(
        m_account && m_account->permissions.canEditModule(module)
        && m_account->permissions.deleteRights.value(permissionModuleRawValue(module), false));
}

bool SessionPermissions::canDeleteTasks() const
{
    return canDeleteInModule(PermissionModule::Tasks);
}

bool SessionPermissions::canDeleteProjects() const
{
    return canDeleteInModule(PermissionModule::Projects);
}

bool SessionPermissions::canDeleteCustomers() const
{
    return canDeleteInModule(PermissionModule::Customers);
}

bool SessionPermissions::canDeletePublished() const
{
    return canDeleteInModule(PermissionModule::Publish);
}

bool SessionPermissions::showsField(PermissionField field) const
{
    return accountPermitsField(
        field, [](PermissionField f, const StaffPermissions &p) { return p.showsField(f); });
}

bool SessionPermissions::canEditField(PermissionField field) const
{
    return accountPermitsField(
        field, [](PermissionField f, const StaffPermissions &p) { return p.canEditField(f); });
}

// The predicate is called whenever there is an account, a super administrator's included, although
// superOr then ignores its result. Without an account it is not called.
bool SessionPermissions::accountPermitsField(
    PermissionField field,
    const std::function<bool(PermissionField, const StaffPermissions &)> &predicate) const
{
    return superOr(m_account && predicate(field, m_account->permissions));
}

bool SessionPermissions::accountPermits(
    const std::function<bool(const StaffPermissions &)> &predicate) const
{
    return superOr(m_account && predicate(m_account->permissions));
}
