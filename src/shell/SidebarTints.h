#pragma once

#include "AppTab.h"

#include <QColor>

#include <optional>

// The colours of the sidebar glyphs: the mark of each tab when selected and when idle, and
// the wash behind it.
class SidebarTints
{
public:
    static QColor selectedTabTint(AppTab tab);
    static QColor idleTabTint(AppTab tab);
    // Absent for the notice and film-study glyphs, which have no wash.
    static std::optional<QColor> sidebarWashTint(AppTab tab, bool colored);
    static QColor sidebarMarkTint(AppTab tab, bool colored);
    // "profile-film-studies" for film studies, else "sidebar-" + raw value + suffix.
    static QString sidebarGlyphAssetName(AppTab tab, const QString &suffix);
};
