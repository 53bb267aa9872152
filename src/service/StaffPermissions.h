#pragma once

#include "PermissionDeleteTarget.h"
#include "PermissionField.h"
#include "PermissionModule.h"

#include <QMap>
#include <QString>

#include <optional>

class QJsonObject;
struct PermissionRaw;

// A member's, department's or role's rights: five module switches and maps keyed by raw values.
// Missing keys fall back as each check says; unknown keys are carried along.
struct StaffPermissions
{
    using Map = QMap<QString, bool>;

    bool finance = false;
    bool customers = false;
    bool projects = false;
    bool hr = false;
    bool publish = false;
    Map fields;
    Map edit; // module raw values plus "review"
    Map deleteRights; // the design's `delete` map, keyed by delete-target raw values
    Map pages;
    Map fieldEdit;

    static const StaffPermissions &defaults();

    bool showsModule(PermissionModule module) const;
    bool canEditModule(PermissionModule module) const;
    bool showsField(PermissionField field) const;
    bool canEditField(PermissionField field) const;
    bool canDelete(PermissionDeleteTarget target) const;
    bool canEditTasks() const;
    bool canHandleReview() const;

    void setModuleVisible(PermissionModule module, bool visible);
    void setModuleEditable(PermissionModule module, bool editable);
    void setFieldVisible(PermissionField field, bool visible);
    void setDeleteAllowed(PermissionDeleteTarget target, bool allowed);

    // Lays a raw reading over a base (always the defaults in practice).
    static StaffPermissions fromRaw(const StaffPermissions &base, const PermissionRaw &raw);
    // Reads a permission object the way every record reader does.
    static StaffPermissions fromJSON(const std::optional<QJsonObject> &object);
    // The permission object of a request body, "schemaVersion" 2.
    QJsonObject jsonObject() const;

    static Map uniformFieldMap(const QList<PermissionField> &fields, bool value);
    static Map uniformModuleMap(const QList<PermissionModule> &modules, bool value);
    static Map uniformDeleteMap(const QList<PermissionDeleteTarget> &targets, bool value);

    bool operator==(const StaffPermissions &other) const = default;

private:
    bool moduleSwitch(PermissionModule module) const;
    void setModuleSwitch(PermissionModule module, bool on);
};
