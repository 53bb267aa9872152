#pragma once

#include "PermissionField.h"
#include "PermissionModule.h"

#include <QList>

#include <functional>
#include <optional>

struct KelvraAccount;
struct StaffPermissions;

// What the signed-in account may see and change: the pages it is shown and the module, field
// and delete rights, each granted to a super administrator. Reads the account it is given on
// every call, so it follows sign-in, sign-out and account changes; without an account every
// check says no.
class SessionPermissions
{
public:
    explicit SessionPermissions(const std::optional<KelvraAccount> &account);

    bool isSuperAdmin() const;
    // Whether the pages of the module may be read.
    bool allowsModule(PermissionModule module) const;
    bool canSeeFinance() const;
    bool canSeeProjects() const;
    bool canSeeCustomers() const;
    bool canSeeOrganization() const;
    bool canSeePublishCenter() const;
    bool canSeeArchive() const;
    bool hasOwnLedger() const;
    bool canEditTasks() const;
    bool canManageTasks() const;
    bool canHandleReview() const;
    bool canEditPublish() const;
    bool canEditPublishCenter() const;
    bool canEditProjects() const;
    bool canEditCustomers() const;
    bool canEditOrganization() const;
    bool canEditFinanceLedger() const;
    bool canDeleteFinanceEntries() const;
    bool canDeleteInModule(PermissionModule module) const;
    bool canDeleteTasks() const;
    bool canDeleteProjects() const;
    bool canDeleteCustomers() const;
    bool canDeletePublished() const;
    bool showsField(PermissionField field) const;
    bool canEditField(PermissionField field) const;
    bool accountPermitsField(
        PermissionField field,
        const std::function<bool(PermissionField, const StaffPermissions &)> &predicate) const;
    bool accountPermits(const std::function<bool(const StaffPermissions &)> &predicate) const;

private:
    // An account that is a super administrator or for which `rule` holds.
    bool superOr(bool rule) const;

    const std::optional<KelvraAccount> &m_account;
};
