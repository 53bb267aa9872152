#pragma once

#include "PermissionDeleteTarget.h"
#include "PermissionField.h"
#include "PermissionModule.h"

#include <QList>
#include <QString>

struct StaffPermissions;

// One check box of the permission editor: what it shows, when it is checked and clickable, and
// what a click does to the whole set of rights. Boxes are linked through the rights' own setters
// and two rules of the editor (a field's edit box, the review box).
struct PermissionBox
{
    enum class Kind { Read, Edit, FieldRead, FieldEdit, Delete, Review };
    Kind kind = Kind::Read;
    PermissionModule module = PermissionModule::Home;
    PermissionField field = PermissionField::CycleAmount;
    PermissionDeleteTarget target = PermissionDeleteTarget::Projects;

    static PermissionBox read(PermissionModule module) { return {Kind::Read, module}; }
    static PermissionBox edit(PermissionModule module) { return {Kind::Edit, module}; }
    static PermissionBox fieldRead(PermissionField field)
    {
        return {Kind::FieldRead, PermissionModule::Home, field};
    }
    static PermissionBox fieldEdit(PermissionField field)
    {
        return {Kind::FieldEdit, PermissionModule::Home, field};
    }
    static PermissionBox deletion(PermissionDeleteTarget target)
    {
        return {Kind::Delete, PermissionModule::Home, PermissionField::CycleAmount, target};
    }
    static PermissionBox review() { return {Kind::Review}; }

    // The page rows in order; hr, customers, publish and archive stand indented.
    static const QList<PermissionModule> &pageModules();
    static bool isIndented(PermissionModule module);
    // The two fields whose edit right is granted on its own.
    static const QList<PermissionField> &fieldRows();

    // "可阅读", "可修改", "可删除" or "通过 / 退回" (keys).
    QString caption() const;
    // "permission-read.home", "permission-fieldEdit.cycleAmount", "permission-edit.review", ...
    QString identifier() const;
    bool isChecked(const StaffPermissions &rights) const;
    // A field's edit box and a delete box only while their module is editable.
    bool isEnabled(const StaffPermissions &rights) const;
    // The rights after one click on the box.
    StaffPermissions clicked(StaffPermissions rights) const;

    bool operator==(const PermissionBox &) const = default;
};
