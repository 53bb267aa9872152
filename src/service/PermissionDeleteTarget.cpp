/*
 * Ties each delete target to a permission module and takes its raw value and title from there, so
 * no texts are kept here. Reading a raw value back compares it with that of each listed target.
 */
#include "PermissionDeleteTarget.h"

#include <QString>

const QList<PermissionDeleteTarget> &allPermissionDeleteTargets()
{
    // The lookup by raw value walks this list, so a target left out of it could not be read back.
    static const QList<PermissionDeleteTarget> targets
        = {PermissionDeleteTarget::Projects, PermissionDeleteTarget::Finance,
           PermissionDeleteTarget::Customers, PermissionDeleteTarget::Publish,
           PermissionDeleteTarget::Tasks};
    return targets;
}

PermissionModule permissionDeleteTargetModule(PermissionDeleteTarget target)
{
    switch (target) {
    case PermissionDeleteTarget::Projects:
        return PermissionModule::Projects;
    case PermissionDeleteTarget::Finance:
        return PermissionModule::Finance;
    case PermissionDeleteTarget::Customers:
        return PermissionModule::Customers;
    case PermissionDeleteTarget::Publish:
        return PermissionModule::Publish;
    case PermissionDeleteTarget::Tasks:
        return PermissionModule::Tasks;
    }
    // Reached only by a value outside the enumerators. With no default in the switch, a compiler
    // can warn when a new target has no case.
    return PermissionModule::Tasks;
}

QString permissionDeleteTargetRawValue(PermissionDeleteTarget target)
{
    return permissionModuleRawValue(permissionDeleteTargetModule(target));
}

QString permissionDeleteTargetTitle(PermissionDeleteTarget target)
{
    return permissionModuleTitle(permissionDeleteTargetModule(target));
}

std::optional<PermissionDeleteTarget> permissionDeleteTargetFromRawValue(const QString &rawValue)
{
    // The comparison is exact, case included; a module's raw value with no target in the list
    // gives no result.
    for (PermissionDeleteTarget target : allPermissionDeleteTargets()) {
        if (permissionDeleteTargetRawValue(target) == rawValue)
            return target;
    }
    return std::nullopt;
}
