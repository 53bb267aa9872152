/*
 * Turns rights, languages and account values into the rows and texts of the profile page. The
 * functions keep no state: ProfilePageModel passes in the rights and gets back a list or a text.
 * Fixed texts mostly come back as untranslated keys, while language labels come back ready to
 * show.
 */
#include "ProfileRules.h"

#include "AuthInputRules.h"

#include "KitText.h"

namespace ProfileRules {

QList<ProfileEntry> entries(const Rights &rights)
{
    // The order of these checks is the order of the rows, which differs from the order of the
    // enum.
    QList<ProfileEntry> list;
    if (rights.seesOrganisation)
        list.append({ProfileRoute::Company, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "组织管理")),
                     QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "成员、部门与权限")),
                     QStringLiteral("profile-org")});
    if (rights.seesCustomers)
        list.append({ProfileRoute::Customers,
                     QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "客户管理")),
                     QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "客户资料与合作状态")),
                     QStringLiteral("profile-customers")});
    if (rights.seesPublishCenter)
        list.append({ProfileRoute::Publish, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布中心")),
                     QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布记录、链接与赠送")),
                     QStringLiteral("profile-publish")});
    // Needs both rights: seeing the archive without an own ledger gives no row.
    if (rights.seesArchive && rights.hasOwnLedger)
        list.append({ProfileRoute::Trash, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "归档")),
                     QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已完成和已删除")),
                     QStringLiteral("profile-trash")});
    return list;
}

QList<AppLanguage> languageOptions()
{
    return {AppLanguage::System, AppLanguage::SimplifiedChinese, AppLanguage::TraditionalChinese,
            AppLanguage::English};
}

QString languageLabel(AppLanguage language)
{
    switch (language) {
    case AppLanguage::System:
        // The one label that is translated; the others read the same in every interface language.
        return kitText(QT_TRANSLATE_NOOP("Kelvra", "跟随系统"));
    case AppLanguage::SimplifiedChinese:
        return QStringLiteral("简体中文");
    case AppLanguage::TraditionalChinese:
        return QStringLiteral("繁體中文");
    case AppLanguage::English:
        return QStringLiteral("English");
    }
    return {};
}

std::optional<AppLanguage> languageForLabel(const QString &label)
{
    for (const AppLanguage language : languageOptions()) {
        // Compares with labels as they read now, so the System label matches only in the current
        // language.
        if (languageLabel(language) == label)
            return language;
    }
    return std::nullopt;
}

QString accountIdText(const QString &accountId)
{
    // "42" gives "ID:42"; an empty id gives the loading text.
    return accountId.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "读取中"))
                               : QStringLiteral("ID:") + accountId;
}

QString editorSubtitle(bool isSuper)
{
    return isSuper ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "头像、昵称、邮箱、手机号和公司名"))
                   : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "头像、昵称、邮箱和手机号"));
}

QString displayedEmail(const QString &email)
{
    const QString trimmed = email.trimmed();
    // An address of blanks alone counts as none.
    return trimmed.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无")) : trimmed;
}

QString maskedPhone(const QString &phone)
{
    return phone.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无"))
                           : AuthInputRules::maskedPhone(phone);
}

} // namespace ProfileRules
