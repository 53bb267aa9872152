#pragma once

#include "PermissionModule.h"

#include <QList>

#include <optional>

class QString;

// The kinds of records that may be deleted; each belongs to the module of the same raw value.
enum class PermissionDeleteTarget { Projects, Finance, Customers, Publish, Tasks };

const QList<PermissionDeleteTarget> &allPermissionDeleteTargets();
QString permissionDeleteTargetRawValue(PermissionDeleteTarget target);
QString permissionDeleteTargetTitle(PermissionDeleteTarget target);
std::optional<PermissionDeleteTarget> permissionDeleteTargetFromRawValue(const QString &rawValue);
PermissionModule permissionDeleteTargetModule(PermissionDeleteTarget target);
