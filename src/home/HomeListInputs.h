#pragma once

#include "AccountProject.h"
#include "ListEdits.h"
#include "ProjectOptions.h"
#include "TaskRows.h"
#include "TodayTask.h"

#include <QHash>
#include <QList>
#include <QString>

class SessionStore;

// What the home lists read of the session store, and the main window's filter state.
struct HomeListInputs
{
    TaskRows todayTasks;
    // How todayTasks came to be, so that a reader can follow it without keeping a copy; a list
    // made by hand has no revision.
    ListEdits todayEdits;
    QList<AccountProject> homeProjects;
    QHash<QString, qint64> homeTodoCounts;
    ProjectOptions projectOptions;
    QList<AccountProject> catalogProjects;
    bool projectsUnavailable = false;
    bool isLoadingTasks = false;
    // Filled by fromStore only while tasks load, the one time it is read.
    bool hasBoardTasks = false;

    QString projectFilter = QStringLiteral("全部");
    QString taskFilter = QStringLiteral("全部");
    QString selectedHomeProjectId;
    QString searchText;

    static HomeListInputs fromStore(const SessionStore &store);
};
