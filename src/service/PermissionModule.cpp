/*
 * Gives each permission module its key, its title and its kind of visibility storage. The key is
 * the name under which a module appears in JSON and in the permission maps, and
 * permissionModuleFromRawValue reverses it by walking allPermissionModules and comparing keys. A
 * new enumerator therefore has to go into that list as well as into the key and title switches:
 * left out of the list, it would not be found by its key. Titles take a second step, from a text
 * key through Localizer.
 */
#include "PermissionModule.h"

#include "Localizer.h"

#include <QString>

// Built once on first use and shared by reference, in the order of the enum. Code that walks all
// modules, such as the reading and writing of permissions, depends on this list being complete.
const QList<PermissionModule> &allPermissionModules()
{
    static const QList<PermissionModule> modules
        = {PermissionModule::Home,    PermissionModule::Tasks,     PermissionModule::Projects,
           PermissionModule::Finance, PermissionModule::Handle,    PermissionModule::Profile,
           PermissionModule::Hr,      PermissionModule::Customers, PermissionModule::Publish,
           PermissionModule::Archive};
    return modules;
}

QString permissionModuleRawValue(PermissionModule module)
{
    switch (module) {
    case PermissionModule::Home:
        return QStringLiteral("home");
    case PermissionModule::Tasks:
        return QStringLiteral("tasks");
    case PermissionModule::Projects:
        return QStringLiteral("projects");
    case PermissionModule::Finance:
        return QStringLiteral("finance");
    case PermissionModule::Handle:
        return QStringLiteral("handle");
    case PermissionModule::Profile:
        return QStringLiteral("profile");
    case PermissionModule::Hr:
        return QStringLiteral("hr");
    case PermissionModule::Customers:
        return QStringLiteral("customers");
    case PermissionModule::Publish:
        return QStringLiteral("publish");
    case PermissionModule::Archive:
        return QStringLiteral("archive");
    }
    // The switch has no default label, so a compiler can warn when an enumerator is left out. A
    // value outside the enum ends here and gives a null string.
    return {};
}

namespace {

// QT_TRANSLATE_NOOP only marks the text for extraction and returns it unchanged; the lookup
// happens in permissionModuleTitle, at each call.
QString permissionModuleTitleKey(PermissionModule module)
{
    switch (module) {
    case PermissionModule::Home:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "首页"));
    case PermissionModule::Tasks:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务"));
    case PermissionModule::Projects:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目"));
    case PermissionModule::Finance:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "财务"));
    case PermissionModule::Handle:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "处理中心"));
    case PermissionModule::Profile:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "我的页"));
    case PermissionModule::Hr:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "组织管理"));
    case PermissionModule::Customers:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "客户中心"));
    case PermissionModule::Publish:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布中心"));
    case PermissionModule::Archive:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "归档"));
    }
    return {};
}

} // namespace

QString permissionModuleTitle(PermissionModule module)
{
    return Localizer::text(permissionModuleTitleKey(module));
}

// The match is exact and case-sensitive: "projects" gives Projects, "Projects" gives nothing.
std::optional<PermissionModule> permissionModuleFromRawValue(const QString &rawValue)
{
    for (PermissionModule module : allPermissionModules()) {
        if (permissionModuleRawValue(module) == rawValue)
            return module;
    }
    return std::nullopt;
}

bool isSwitchModule(PermissionModule module)
{
    switch (module) {
    case PermissionModule::Projects:
    case PermissionModule::Finance:
    case PermissionModule::Hr:
    case PermissionModule::Customers:
    case PermissionModule::Publish:
        return true;
    // The modules that land here keep their visibility in the `pages` map. The five cases above
    // must stay the same as those in StaffPermissions::moduleSwitch and setModuleSwitch.
    default:
        return false;
    }
}
