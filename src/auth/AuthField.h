#pragma once

#include <QHashFunctions>
#include <QSet>

// The key of focus and of shaking in every sign-in form.
enum class AuthField { Email, Phone, Password, Code, PasswordAgain, Invite, OrgName, PersonName };

inline size_t qHash(AuthField field, size_t seed = 0) noexcept
{
    return ::qHash(int(field), seed);
}

using AuthFieldSet = QSet<AuthField>;
