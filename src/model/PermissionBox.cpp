/*
 * Works out one check box's caption, identifier, state and click result from a set of rights it
 * does not keep. The methods switch on kind and read only the member that kind uses; the other
 * members just hold defaults. A box stores no checked state: isChecked reads it from the rights,
 * and clicked inverts that reading in its own copy, so the caller has to keep the returned value.
 * Whether the box is clickable is not tested in clicked; that belongs to isEnabled and its caller.
 */
#include "PermissionBox.h"

#include "StaffPermissions.h"

namespace {

const QString reviewKey = QStringLiteral("review");
const QString handleKey = QStringLiteral("handle");

} // namespace

const QList<PermissionModule> &PermissionBox::pageModules()
{
    return allPermissionModules();
}

bool PermissionBox::isIndented(PermissionModule module)
{
    return module == PermissionModule::Hr || module == PermissionModule::Customers
        || module == PermissionModule::Publish || module == PermissionModule::Archive;
}

const QList<PermissionField> &PermissionBox::fieldRows()
{
    static const QList<PermissionField> rows {PermissionField::CycleAmount,
                                              PermissionField::FinanceLedger};
    return rows;
}

// The texts are only marked for translation here and come back as keys, so whoever displays them
// translates them in the "Kelvra" context.
QString PermissionBox::caption() const
{
    switch (kind) {
    case Kind::Read:
    case Kind::FieldRead:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "可阅读"));
    case Kind::Edit:
    case Kind::FieldEdit:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "可修改"));
    case Kind::Delete:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "可删除"));
    case Kind::Review:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "通过 / 退回"));
    }
    return {};
}

QString PermissionBox::identifier() const
{
    const QString prefix = QStringLiteral("permission-");
    switch (kind) {
    case Kind::Read:
        return prefix + QStringLiteral("read.") + permissionModuleRawValue(module);
    case Kind::Edit:
        return prefix + QStringLiteral("edit.") + permissionModuleRawValue(module);
    case Kind::FieldRead:
        return prefix + QStringLiteral("fields.") + permissionFieldRawValue(field);
    case Kind::FieldEdit:
        return prefix + QStringLiteral("fieldEdit.") + permissionFieldRawValue(field);
    case Kind::Delete:
        return prefix + QStringLiteral("delete.") + permissionDeleteTargetRawValue(target);
    // The review box carries no module of its own (module still reads Home), hence a fixed
    // identifier.
    case Kind::Review:
        return prefix + QStringLiteral("edit.review");
    }
    return {};
}

bool PermissionBox::isChecked(const StaffPermissions &rights) const
{
    switch (kind) {
    case Kind::Read:
        return rights.showsModule(module);
    case Kind::Edit:
        return rights.canEditModule(module);
    case Kind::FieldRead:
        return rights.showsField(field);
    case Kind::FieldEdit:
        return rights.canEditField(field);
    case Kind::Delete:
        return rights.canDelete(target);
    case Kind::Review:
        return rights.canHandleReview();
    }
    return false;
}

bool PermissionBox::isEnabled(const StaffPermissions &rights) const
{
    switch (kind) {
    case Kind::FieldEdit:
        // The module comes from the field itself, because a field box's own module member is just
        // the Home default.
        return rights.canEditModule(permissionFieldModule(field));
    case Kind::Delete:
        return rights.canEditModule(permissionDeleteTargetModule(target));
    default:
        return true;
    }
}

StaffPermissions PermissionBox::clicked(StaffPermissions rights) const
{
    // Read before anything changes: the cases below alter several rights, and every write must
    // invert the state the user saw.
    const bool current = isChecked(rights);
    switch (kind) {
    case Kind::Read:
        rights.setModuleVisible(module, !current);
        break;
    case Kind::Edit:
        rights.setModuleEditable(module, !current);
        break;
    case Kind::FieldRead:
        rights.setFieldVisible(field, !current);
        break;
    case Kind::FieldEdit:
        // Granting the edit right also makes the field readable. Clicking a checked box only sets
        // its fieldEdit entry to false and leaves reading as it was.
        if (!current)
            rights.setFieldVisible(field, true);
        rights.fieldEdit.insert(permissionFieldRawValue(field), !current);
        break;
    case Kind::Delete:
        rights.setDeleteAllowed(target, !current);
        break;
    case Kind::Review:
        // Granting review also opens the "handle" page and makes it editable. Taking review away
        // writes only edit["review"] = false, so the "handle" rights stay granted.
        if (!current) {
            rights.pages.insert(handleKey, true);
            rights.edit.insert(handleKey, true);
        }
        rights.edit.insert(reviewKey, !current);
        break;
    }
    return rights;
}
