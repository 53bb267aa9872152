#pragma once

#include <QList>

// The pages of the main window's sidebar, in sidebar order.
enum class AppTab { Home, Tasks, Notice, Projects, FilmStudies, Finance, Profile };

inline const QList<AppTab> &allAppTabs()
{
    static const QList<AppTab> tabs
        = {AppTab::Home,        AppTab::Tasks,   AppTab::Notice, AppTab::Projects,
           AppTab::FilmStudies, AppTab::Finance, AppTab::Profile};
    return tabs;
}
