#pragma once

#include "AppLanguage.h"
#include "ProfileRoute.h"

#include <QList>
#include <QString>

// What the profile page shows of the account: its entries by right and ledger, the language
// labels, the identity line and the editor's subtitle. Pure.
namespace ProfileRules {

struct Rights
{
    bool seesOrganisation = false;
    bool seesCustomers = false;
    bool seesPublishCenter = false;
    bool seesArchive = false;
    bool hasOwnLedger = false;
};
QList<ProfileEntry> entries(const Rights &rights);

// The four languages in their order.
QList<AppLanguage> languageOptions();
// "跟随系统" looked up in the interface language; the others in their own language.
QString languageLabel(AppLanguage language);
std::optional<AppLanguage> languageForLabel(const QString &label);

// "读取中" (a key) without an account id, else "ID:" and the id.
QString accountIdText(const QString &accountId);
// The editor pane's subtitle (a key).
QString editorSubtitle(bool isSuper);

// The e-mail row's value: the address trimmed, or "无" (a key) when that is empty.
QString displayedEmail(const QString &email);
// The phone row's value: the number masked, or "无" (a key) without one.
QString maskedPhone(const QString &phone);

} // namespace ProfileRules
