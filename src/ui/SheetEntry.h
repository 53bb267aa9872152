#pragma once

#include "AppTab.h"

#include <QString>

#include <any>
#include <optional>

// One sheet of the main window's sheet stack: its kind, the id of what it shows (empty for a
// sheet without a subject), the layer it lies in, the page whose leaving closes it, and the
// state its host needs, which travels with the entry.
struct SheetEntry
{
    QString kind;
    QString id;
    int layer = 0;
    std::optional<AppTab> closesOnLeaving;
    std::any hostState;

    // Same kind and same subject: the host that shows one shows the other.
    bool isSameSheet(const SheetEntry &other) const { return kind == other.kind && id == other.id; }
    // The host state when it is of type T, null otherwise.
    template<class T> const T *state() const { return std::any_cast<T>(&hostState); }
};
