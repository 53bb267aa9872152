/*
 * Maps a tab to the fixed colours and the asset name of its sidebar glyph, without any state. The
 * finance and film study colours also stand in the title-only descriptors in ShellPages.cpp, so a
 * change here has to be repeated there to keep them equal.
 */
#include "SidebarTints.h"

#include "AppTabRawValue.h"

QColor SidebarTints::selectedTabTint(AppTab tab)
{
    switch (tab) {
    case AppTab::Home:
        return QColor(255, 59, 46);
    case AppTab::Tasks:
        return QColor(0, 179, 106);
    case AppTab::Notice:
        return QColor(78, 84, 92);
    case AppTab::Projects:
        return QColor(26, 127, 255);
    case AppTab::FilmStudies:
        return QColor(91, 78, 172);
    case AppTab::Finance:
        return QColor(0, 151, 165);
    case AppTab::Profile:
        return QColor(242, 101, 0);
    }
    // Reached for a value outside the cases above; the colour returned is invalid, which isValid()
    // tells.
    return QColor();
}

QColor SidebarTints::idleTabTint(AppTab tab)
{
    switch (tab) {
    case AppTab::Notice:
        return QColor(176, 182, 190);
    case AppTab::Finance:
        return QColor(91, 97, 105);
    default:
        return QColor(122, 128, 136);
    }
}

std::optional<QColor> SidebarTints::sidebarWashTint(AppTab tab, bool colored)
{
    // Checked before `colored`, so these two tabs go without a wash in the idle state too and
    // never get the grey below.
    if (tab == AppTab::Notice || tab == AppTab::FilmStudies)
        return std::nullopt;
    if (!colored)
        return QColor(180, 185, 192);
    switch (tab) {
    case AppTab::Home:
        return QColor(255, 143, 128);
    case AppTab::Tasks:
        return QColor(61, 219, 168);
    case AppTab::Projects:
        return QColor(90, 173, 255);
    case AppTab::Finance:
        return QColor(85, 213, 220);
    case AppTab::Profile:
        return QColor(255, 160, 74);
    default:
        return std::nullopt;
    }
}

QColor SidebarTints::sidebarMarkTint(AppTab tab, bool colored)
{
    return colored ? selectedTabTint(tab) : idleTabTint(tab);
}

QString SidebarTints::sidebarGlyphAssetName(AppTab tab, const QString &suffix)
{
    // The suffix is ignored here: film studies use one asset for every variant.
    if (tab == AppTab::FilmStudies)
        return QStringLiteral("profile-film-studies");
    return QStringLiteral("sidebar-") + AppTabRawValue::of(tab) + suffix;
}
