/*
 * Works out what a member may see, edit and delete from five switches and several maps keyed by
 * raw names. The reading methods build on each other: editing a module needs it shown, and
 * deleting needs it editable. The setters cascade the other way, so hiding a module withdraws the
 * rights inside it. fromRaw applies module flags through those setters, lays the detailed entries
 * over them and then withdraws again what a hidden module must not keep. jsonObject writes the
 * sections that PermissionRaw reads.
 */
#include "StaffPermissions.h"

#include "PermissionRaw.h"

#include <QJsonObject>

namespace {

// The entry of a map, else the defaults' entry, else false.
bool entryOrDefault(const StaffPermissions::Map &map, const StaffPermissions::Map &fallback,
                    const QString &key)
{
    // A stored false wins over a default of true; only a missing key falls through to the
    // defaults.
    const auto found = map.constFind(key);
    if (found != map.constEnd())
        return *found;
    return fallback.value(key, false);
}

QJsonObject mapObject(const StaffPermissions::Map &map)
{
    QJsonObject object;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

const QString reviewKey = QStringLiteral("review");

} // namespace

const StaffPermissions &StaffPermissions::defaults()
{
    // The maps are filled directly. Calling a reader such as showsModule for a page module here
    // would enter defaults() again while its static is still being initialised.
    static const StaffPermissions value = [] {
        StaffPermissions p;
        p.finance = false;
        p.customers = false;
        p.projects = true;
        p.hr = false;
        p.publish = true;
        p.fields = uniformFieldMap(allPermissionFields(), true);
        // Must follow the uniform map, whose true it replaces for these two fields.
        p.fields.insert(permissionFieldRawValue(PermissionField::CycleAmount), false);
        p.fields.insert(permissionFieldRawValue(PermissionField::FinanceLedger), false);
        p.edit = uniformModuleMap({PermissionModule::Home, PermissionModule::Tasks,
                                   PermissionModule::Projects, PermissionModule::Handle,
                                   PermissionModule::Profile, PermissionModule::Publish},
                                  true);
        p.edit.insert(uniformModuleMap({PermissionModule::Finance, PermissionModule::Hr,
                                        PermissionModule::Customers, PermissionModule::Archive},
                                       false));
        p.edit.insert(reviewKey, false);
        p.deleteRights = uniformDeleteMap(allPermissionDeleteTargets(), false);
        // Lists the modules that isSwitchModule rejects; the other five have their switches set
        // above.
        p.pages = uniformModuleMap({PermissionModule::Home, PermissionModule::Tasks,
                                    PermissionModule::Handle, PermissionModule::Profile,
                                    PermissionModule::Archive},
                                   true);
        p.fieldEdit = uniformFieldMap(
            {PermissionField::CycleAmount, PermissionField::FinanceLedger}, false);
        return p;
    }();
    return value;
}

bool StaffPermissions::moduleSwitch(PermissionModule module) const
{
    switch (module) {
    case PermissionModule::Projects:
        return projects;
    case PermissionModule::Finance:
        return finance;
    case PermissionModule::Hr:
        return hr;
    case PermissionModule::Customers:
        return customers;
    case PermissionModule::Publish:
        return publish;
    // Page modules give false here whatever `pages` says, so visibility has to be asked through
    // showsModule.
    default:
        return false;
    }
}

void StaffPermissions::setModuleSwitch(PermissionModule module, bool on)
{
    switch (module) {
    case PermissionModule::Projects:
        projects = on;
        break;
    case PermissionModule::Finance:
        finance = on;
        break;
    case PermissionModule::Hr:
        hr = on;
        break;
    case PermissionModule::Customers:
        customers = on;
        break;
    case PermissionModule::Publish:
        publish = on;
        break;
    // Page modules have no member of their own, so this setter covers all modules by writing to
    // `pages`.
    default:
        pages.insert(permissionModuleRawValue(module), on);
        break;
    }
}

bool StaffPermissions::showsModule(PermissionModule module) const
{
    if (isSwitchModule(module))
        return moduleSwitch(module);
    return entryOrDefault(pages, defaults().pages, permissionModuleRawValue(module));
}

bool StaffPermissions::canEditModule(PermissionModule module) const
{
    return showsModule(module)
        && entryOrDefault(edit, defaults().edit, permissionModuleRawValue(module));
}

bool StaffPermissions::showsField(PermissionField field) const
{
    // The ledger is not itself a detail field, so the recursion ends after one step. By the
    // defaults Collected is hidden although its own entry is true, because the ledger's entry is
    // false.
    if (isFinanceDetailField(field) && !showsField(PermissionField::FinanceLedger))
        return false;
    return entryOrDefault(fields, defaults().fields, permissionFieldRawValue(field));
}

bool StaffPermissions::canEditField(PermissionField field) const
{
    if (!showsField(field))
        return false;
    // A detail field borrows the ledger's right: for Collected the entry checked below is
    // "financeLedger", and the module is the ledger's.
    const PermissionField guard
        = isFinanceDetailField(field) ? PermissionField::FinanceLedger : field;
    // A field without a guard, such as Gift, is editable as soon as it is shown; the module's edit
    // right is not consulted.
    if (!isEditGuardedField(guard))
        return true;
    // There is no fallback to the defaults here: a missing entry denies.
    if (!fieldEdit.value(permissionFieldRawValue(guard), false))
        return false;
    return canEditModule(permissionFieldModule(guard));
}

// A stored delete right has no effect by itself; the target's module must be shown and editable
// too.
bool StaffPermissions::canDelete(PermissionDeleteTarget target) const
{
    return canEditModule(permissionDeleteTargetModule(target))
        && deleteRights.value(permissionDeleteTargetRawValue(target), false);
}

// Tasks is a page module, so reading `pages` directly gives the same answer as canEditModule.
bool StaffPermissions::canEditTasks() const
{
    const QString key = permissionModuleRawValue(PermissionModule::Tasks);
    return entryOrDefault(pages, defaults().pages, key)
        && entryOrDefault(edit, defaults().edit, key);
}

// Needs three entries: the Handle page, its edit right and "review". The first two may come from
// the defaults, while a missing "review" denies.
bool StaffPermissions::canHandleReview() const
{
    const QString key = permissionModuleRawValue(PermissionModule::Handle);
    return entryOrDefault(pages, defaults().pages, key)
        && entryOrDefault(edit, defaults().edit, key) && edit.value(reviewKey, false);
}

// Showing a module only turns it on; rights withdrawn by an earlier hiding do not come back.
// Hiding also clears its edit right, the delete right under its key, its guarded field edits and
// most of its field entries.
void StaffPermissions::setModuleVisible(PermissionModule module, bool visible)
{
    setModuleSwitch(module, visible);
    if (showsModule(module))
        return;
    setModuleEditable(module, false);
    deleteRights.insert(permissionModuleRawValue(module), false);
    if (module == PermissionModule::Handle)
        edit.insert(reviewKey, false);
    for (PermissionField field : allPermissionFields()) {
        // These two keep their stored visibility when the module is hidden, matching
        // setFieldVisible, which does not turn a module on for them.
        if (permissionFieldModule(field) != module || field == PermissionField::ReceiptAmount
            || field == PermissionField::FinanceLedger)
            continue;
        setFieldVisible(field, false);
    }
}

// Granting turns the module on, as editing needs it shown. Revoking leaves it visible but drops
// the delete right and the guarded field edits that depend on it.
void StaffPermissions::setModuleEditable(PermissionModule module, bool editable)
{
    if (editable)
        setModuleSwitch(module, true);
    edit.insert(permissionModuleRawValue(module), editable);
    if (editable)
        return;
    deleteRights.insert(permissionModuleRawValue(module), false);
    for (PermissionField field : allPermissionFields()) {
        if (isEditGuardedField(field) && permissionFieldModule(field) == module)
            fieldEdit.insert(permissionFieldRawValue(field), false);
    }
}

void StaffPermissions::setFieldVisible(PermissionField field, bool visible)
{
    // Showing a field turns its module on, apart from the ledger and the receipt amount, which
    // leave the module as it is.
    if (visible && field != PermissionField::FinanceLedger
        && field != PermissionField::ReceiptAmount)
        setModuleSwitch(permissionFieldModule(field), true);
    fields.insert(permissionFieldRawValue(field), visible);
    // The ledger takes its three details along both ways, so showing it also shows a detail that
    // had been hidden separately.
    if (field == PermissionField::FinanceLedger) {
        for (PermissionField detail : {PermissionField::Collected, PermissionField::Receivable,
                                       PermissionField::ReceiptAmount})
            fields.insert(permissionFieldRawValue(detail), visible);
    }
    // Written for whichever field is hidden, so fieldEdit can hold keys beyond the two guarded
    // ones. canEditField does not consult those, and PermissionRaw does not read them back.
    if (!visible)
        fieldEdit.insert(permissionFieldRawValue(field), false);
}

// The module must be made editable first: a grant in a module that is not editable is stored as
// false.
void StaffPermissions::setDeleteAllowed(PermissionDeleteTarget target, bool allowed)
{
    const bool editable = canEditModule(permissionDeleteTargetModule(target));
    deleteRights.insert(permissionDeleteTargetRawValue(target), allowed && editable);
}

StaffPermissions StaffPermissions::fromRaw(const StaffPermissions &base, const PermissionRaw &raw)
{
    StaffPermissions working = base;
    // Module flags go first because hiding a module writes false into the other maps; applied
    // after the detailed entries, a flag would overwrite them.
    for (PermissionModule module : allPermissionModules()) {
        const auto entry = raw.modules.constFind(permissionModuleRawValue(module));
        if (entry != raw.modules.constEnd())
            working.setModuleVisible(module, *entry);
    }

    // Inserting a map replaces entries with equal keys and keeps the rest, so what `raw` does not
    // mention stays as the base and the module flags left it.
    working.fields.insert(raw.fields);
    working.edit.insert(raw.edit);
    working.deleteRights.insert(raw.deleteRights);
    working.fieldEdit.insert(raw.fieldEdit);

    // Rights granted inside a hidden module are withdrawn again.
    for (PermissionModule module : allPermissionModules()) {
        // With "finance" false and "edit" holding "finance" true, the overlay has just set the
        // edit right again; this pass turns it back to false.
        if (!working.showsModule(module))
            working.setModuleVisible(module, false);
    }

    // Edit flags were laid in without the cascade of setModuleEditable. If "edit" sets a module to
    // false while "delete" grants a target in it, the grant is dropped here.
    for (PermissionDeleteTarget target : allPermissionDeleteTargets()) {
        const PermissionModule module = permissionDeleteTargetModule(target);
        const bool editable
            = entryOrDefault(working.edit, defaults().edit, permissionModuleRawValue(module));
        if (!working.showsModule(module) || !editable)
            working.deleteRights.insert(permissionDeleteTargetRawValue(target), false);
    }
    return working;
}

// An absent object still passes through fromRaw. The modules that the defaults hide (finance, hr
// and customers) then lose their field entries as well, so the result may differ from defaults().
StaffPermissions StaffPermissions::fromJSON(const std::optional<QJsonObject> &object)
{
    return fromRaw(defaults(), PermissionRaw::fromJSON(object));
}

QJsonObject StaffPermissions::jsonObject() const
{
    QJsonObject object;
    object.insert(QLatin1String("schemaVersion"), 2);
    // Goes through showsModule, so switches and pages come out alike and a page without an entry
    // gets its default. The maps below are written as stored, with no defaults filled in.
    for (PermissionModule module : allPermissionModules())
        object.insert(permissionModuleRawValue(module), showsModule(module));
    object.insert(QLatin1String("fields"), mapObject(fields));
    object.insert(QLatin1String("edit"), mapObject(edit));
    object.insert(QLatin1String("delete"), mapObject(deleteRights));
    object.insert(QLatin1String("fieldEdit"), mapObject(fieldEdit));
    return object;
}

StaffPermissions::Map StaffPermissions::uniformFieldMap(const QList<PermissionField> &fields,
                                                        bool value)
{
    Map map;
    for (PermissionField field : fields)
        map.insert(permissionFieldRawValue(field), value);
    return map;
}

// defaults() calls this once for the editable modules and once for the others. A module in neither
// list would have no entry, and entryOrDefault would then read it as false.
StaffPermissions::Map StaffPermissions::uniformModuleMap(const QList<PermissionModule> &modules,
                                                         bool value)
{
    Map map;
    for (PermissionModule module : modules)
        map.insert(permissionModuleRawValue(module), value);
    return map;
}

StaffPermissions::Map
StaffPermissions::uniformDeleteMap(const QList<PermissionDeleteTarget> &targets, bool value)
{
    Map map;
    for (PermissionDeleteTarget target : targets)
        map.insert(permissionDeleteTargetRawValue(target), value);
    return map;
}
