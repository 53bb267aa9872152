#pragma once

#include "KelvraAccount.h"
#include "StaffPermissions.h"

#include <optional>
#include <utility>

// The part of the signed-in account that its rights are read from: the super-administrator flag
// and the permissions. A pane keeps the rights it drew its controls with and draws again when
// they change, a refresh of the same account among the causes.
struct AccountRights
{
    bool isSuper = false;
    StaffPermissions permissions;

    // None without an account.
    static std::optional<AccountRights> of(const std::optional<KelvraAccount> &account)
    {
        if (!account)
            return std::nullopt;
        return AccountRights {account->isSuper, account->permissions};
    }

    // `kept` becomes the account's rights; true when they differ from what it held.
    static bool follow(std::optional<AccountRights> &kept,
                       const std::optional<KelvraAccount> &account)
    {
        std::optional<AccountRights> rights = of(account);
        const bool moved = rights != kept;
        kept = std::move(rights);
        return moved;
    }

    bool operator==(const AccountRights &other) const = default;
};
