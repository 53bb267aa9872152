#pragma once

#include "AuthField.h"

#include <QString>

// The text rules of the sign-in forms: what a row keeps of typed text, how addresses and
// numbers are normalised and checked, and which rows a message names.
class AuthInputRules
{
public:
    // E-mail row: ASCII letters, digits and "@._+-"; everything else is dropped.
    static QString filteredEmailInput(const QString &text);
    // Password rows: ASCII that is not white space.
    static QString filteredPasswordInput(const QString &text);
    static QString normalizedEmail(const QString &text);
    static bool isValidEmail(const QString &text);
    // The rows a store message names; empty when it names none (the message then shows).
    static AuthFieldSet fieldsToShake(const QString &message);

    static QString normalizedPhone(const QString &text);
    // Eleven ASCII digits, the first 1, the second 3 to 9.
    static bool isValidPhone(const QString &normalized);
    // Exactly six ASCII digits, as typed.
    static bool isValidCode(const QString &code);
    // 6 to 128 user-perceived characters.
    static bool isAllowedPasswordLength(const QString &password);
    static qsizetype perceivedLength(const QString &text);
    // "138****5678": the first three characters, four stars, the last four.
    static QString maskedPhone(const QString &phone);
    // The name a registration by e-mail sends: the first non-empty piece around "@".
    static QString registrationName(const QString &email);
};
