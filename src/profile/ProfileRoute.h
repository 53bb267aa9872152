#pragma once

#include <QString>

// The panes of the profile page: the identity editor (the default), the about pane, and the
// pages of other libraries it hosts.
enum class ProfileRoute { Editor, Company, Customers, Trash, Publish, About };

// One row of the list column that opens a hosted pane.
struct ProfileEntry
{
    ProfileRoute id = ProfileRoute::Editor;
    QString title; // a key
    QString subtitle; // a key; not shown by the row
    QString assetName;
    bool operator==(const ProfileEntry &) const = default;
};
