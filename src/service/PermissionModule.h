#pragma once

#include <QList>

#include <optional>

class QString;

// The modules that rights are given for; five are governed by a switch, five by `pages`.
enum class PermissionModule {
    Home,
    Tasks,
    Projects,
    Finance,
    Handle,
    Profile,
    Hr,
    Customers,
    Publish,
    Archive
};

const QList<PermissionModule> &allPermissionModules();
QString permissionModuleRawValue(PermissionModule module);
// The title in the interface language.
QString permissionModuleTitle(PermissionModule module);
std::optional<PermissionModule> permissionModuleFromRawValue(const QString &rawValue);
// Projects, finance, hr, customers and publish.
bool isSwitchModule(PermissionModule module);
