#pragma once

#include "AppLanguage.h"

#include <QScopeGuard>
#include <QSettings>

// The stored interface language is `language` until the returned guard goes, then "follow the
// system" again, as a fresh settings folder has it.
[[nodiscard]] inline auto useInterfaceLanguage(AppLanguage language)
{
    {
        QSettings settings;
        storeAppLanguage(settings, language);
    }
    return qScopeGuard([] {
        QSettings settings;
        storeAppLanguage(settings, AppLanguage::System);
    });
}
