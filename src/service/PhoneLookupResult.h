#pragma once

class QJsonObject;

// What the phone lookup learns about a number.
struct PhoneLookupResult
{
    bool registered = false; // an account exists for the number
    bool passwordReady = false; // that account has a password

    // "registered" must be a flag, else throws "账号查询失败，请重试"; "passwordReady" is
    // false unless a flag.
    static PhoneLookupResult readAccountLookup(const QJsonObject &answer);

    bool operator==(const PhoneLookupResult &other) const = default;
};
