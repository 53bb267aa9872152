#pragma once

#include "AppTab.h"

#include <QString>

#include <optional>

// The raw words of the main window's pages and the texts of their sidebar buttons.
class AppTabRawValue
{
public:
    static QString of(AppTab tab);
    // Exactly the seven raw words; anything else is absent.
    static std::optional<AppTab> from(const QString &raw);
    // The Simplified Chinese key of the page's name ("首页", "任务", …).
    static QString titleKey(AppTab tab);
};
