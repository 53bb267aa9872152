/*
 * Pins down how staff rights are stored, changed, read from JSON and written back. JSON goes
 * through PermissionRaw, which keeps the recognised keys, and is then laid over the defaults to
 * give a StaffPermissions; the shows, canEdit and canDelete calls answer from that value, and
 * jsonObject() turns it back into JSON. The setters carry one change over to the rights that
 * depend on it. Tests either use these calls or write straight into the maps, which skips the
 * setters' rules and creates states the checks must still answer correctly.
 */
#include "PermissionRaw.h"
#include "StaffPermissions.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Text that does not parse gives a null document, and its object() is empty. A typo in a JSON
// literal therefore behaves like "{}" and shows up as default values, not as a parse error.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

StaffPermissions read(const char *json)
{
    return StaffPermissions::fromJSON(object(json));
}

// The maps are keyed by raw strings, not by the enums. These two overloads let a test reach an
// entry by its enum value.
QString key(PermissionModule m)
{
    return permissionModuleRawValue(m);
}
QString key(PermissionField f)
{
    return permissionFieldRawValue(f);
}

} // namespace

class tst_StaffPermissions : public QObject
{
    Q_OBJECT

private slots:
    void rawValuesAreExact()
    {
        QCOMPARE(permissionModuleFromRawValue(QStringLiteral("hr")), PermissionModule::Hr);
        // Raw values are matched with regard to case, so "HR" finds nothing.
        QVERIFY(!permissionModuleFromRawValue(QStringLiteral("HR")));
        QCOMPARE(permissionFieldFromRawValue(QStringLiteral("financeLedger")),
                 PermissionField::FinanceLedger);
        QCOMPARE(permissionDeleteTargetTitle(PermissionDeleteTarget::Customers),
                 QStringLiteral("客户中心"));
        QCOMPARE(permissionFieldTitle(PermissionField::Gift), QStringLiteral("计入"));
    }

    void defaults()
    {
        const StaffPermissions &d = StaffPermissions::defaults();
        for (PermissionModule m : allPermissionModules()) {
            // Hidden modules are not editable either. Archive is the odd one: shown by default,
            // yet not editable.
            const bool hidden = m == PermissionModule::Finance || m == PermissionModule::Hr
                || m == PermissionModule::Customers;
            QCOMPARE(d.showsModule(m), !hidden);
            QCOMPARE(d.canEditModule(m), !hidden && m != PermissionModule::Archive);
        }
        QVERIFY(d.canEditTasks());
        QVERIFY(!d.canHandleReview());
        for (PermissionDeleteTarget t : allPermissionDeleteTargets())
            QVERIFY(!d.canDelete(t));
    }

    void emptyValueFallsBackToDefaults()
    {
        const StaffPermissions p; // empty maps, all switches off
        // With nothing stored, Archive is still shown, as in the defaults, while Projects follows
        // its switch, which is off. Editing shows the same split: Tasks takes the default, but
        // Projects, editable by default, is refused while it is hidden.
        QVERIFY(p.showsModule(PermissionModule::Archive));
        QVERIFY(!p.showsModule(PermissionModule::Projects));
        QVERIFY(p.canEditModule(PermissionModule::Tasks));
        QVERIFY(!p.canEditModule(PermissionModule::Projects));
        QVERIFY(p.showsField(PermissionField::QuotaCount));
        QVERIFY(!p.showsField(PermissionField::CycleAmount));
        QVERIFY(!p.canDelete(PermissionDeleteTarget::Tasks));
        QVERIFY(!p.canHandleReview());
    }

    void financeDetailFieldsFollowTheLedger()
    {
        StaffPermissions p = StaffPermissions::defaults();
        p.finance = true;
        p.edit.insert(key(PermissionModule::Finance), true);
        p.fields.insert(key(PermissionField::Collected), true);
        // The field's own entry is true and the finance module is on, but without the ledger field
        // the detail stays hidden.
        QVERIFY(!p.showsField(PermissionField::Collected));

        p.fields.insert(key(PermissionField::FinanceLedger), true);
        QVERIFY(p.showsField(PermissionField::Collected));
        QVERIFY(!p.canEditField(PermissionField::ReceiptAmount)); // no fieldEdit entry
        // The ledger's entry answers for the detail field: ReceiptAmount gets none of its own and
        // becomes editable all the same. The module's edit right is needed as well, so taking it
        // away below locks the field again.
        p.fieldEdit.insert(key(PermissionField::FinanceLedger), true);
        QVERIFY(p.canEditField(PermissionField::ReceiptAmount));
        p.edit.insert(key(PermissionModule::Finance), false);
        QVERIFY(!p.canEditField(PermissionField::ReceiptAmount));
        // Unguarded fields are editable whenever shown.
        QVERIFY(p.canEditField(PermissionField::QuotaCount));
    }

    void hidingAModuleWithdrawsItsRights()
    {
        StaffPermissions p = StaffPermissions::defaults();
        p.deleteRights.insert(key(PermissionModule::Projects), true);
        p.fieldEdit.insert(key(PermissionField::CycleAmount), true);
        p.setModuleVisible(PermissionModule::Projects, false);
        for (PermissionField f : {PermissionField::CycleAmount, PermissionField::QuotaCount,
                                  PermissionField::BillingType, PermissionField::SignedOn,
                                  PermissionField::Collected, PermissionField::Receivable})
            QCOMPARE(p.fields.value(key(f), true), false);
        // A missing entry also reads as false here, so these lines prove that the right is gone,
        // not that a false was stored. The field loop above passes true as the fallback and so
        // does demand a stored false.
        QCOMPARE(p.edit.value(key(PermissionModule::Projects)), false);
        QCOMPARE(p.deleteRights.value(key(PermissionModule::Projects)), false);
        QCOMPARE(p.fieldEdit.value(key(PermissionField::CycleAmount)), false);

        StaffPermissions f = StaffPermissions::defaults();
        f.setModuleEditable(PermissionModule::Finance, true);
        f.fieldEdit.insert(key(PermissionField::FinanceLedger), true);
        f.setModuleVisible(PermissionModule::Finance, false);
        // Projects takes its fields down with it; Finance leaves the fields map as it was and
        // loses just the edit rights, the ledger's included.
        QCOMPARE(f.fields, StaffPermissions::defaults().fields); // no field hidden
        QCOMPARE(f.edit.value(key(PermissionModule::Finance)), false);
        QCOMPARE(f.fieldEdit.value(key(PermissionField::FinanceLedger)), false);

        StaffPermissions h = StaffPermissions::defaults();
        h.edit.insert(QStringLiteral("review"), true);
        QVERIFY(h.canHandleReview());
        // Hiding and showing again is not an undo: the review right, kept in the edit map under
        // its own key, is dropped on hiding and stays off until it is granted anew.
        h.setModuleVisible(PermissionModule::Handle, false);
        h.setModuleVisible(PermissionModule::Handle, true);
        QCOMPARE(h.edit.value(QStringLiteral("review")), false);
    }

    void showingFields()
    {
        StaffPermissions p = StaffPermissions::defaults();
        p.publish = false;
        // Showing this field switches its module on, so the field cannot be left visible inside a
        // module that is off.
        p.setFieldVisible(PermissionField::Gift, true);
        QVERIFY(p.publish);

        p.setFieldVisible(PermissionField::FinanceLedger, true);
        // The ledger differs from Gift: showing it leaves the finance module off, and the detail
        // fields are shown even so.
        QVERIFY(!p.finance);
        QVERIFY(p.showsField(PermissionField::Collected));
        QVERIFY(p.showsField(PermissionField::Receivable));
        QVERIFY(p.showsField(PermissionField::ReceiptAmount));
    }

    void deleteNeedsAnEditableModule()
    {
        StaffPermissions p = StaffPermissions::defaults();
        // Finance is hidden by default and so not editable, and the request to allow deletion is
        // turned down without an error. Projects is editable by default, and there the same call
        // takes effect.
        p.setDeleteAllowed(PermissionDeleteTarget::Finance, true);
        QCOMPARE(p.deleteRights.value(QStringLiteral("finance")), false);
        p.setDeleteAllowed(PermissionDeleteTarget::Projects, true);
        QVERIFY(p.canDelete(PermissionDeleteTarget::Projects));
    }

    void readingEmptyObjects_data()
    {
        QTest::addColumn<bool>("absent");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("absent") << true << QByteArray();
        QTest::newRow("{}") << false << QByteArray("{}");
        QTest::newRow("schemaVersion only") << false << QByteArray(R"({"schemaVersion": 2})");
    }
    void readingEmptyObjects()
    {
        QFETCH(bool, absent);
        QFETCH(QByteArray, json);
        const std::optional<QJsonObject> source
            = absent ? std::nullopt : std::optional(object(json.constData()));
        const PermissionRaw raw = PermissionRaw::fromJSON(source);
        QCOMPARE(raw, PermissionRaw());

        StaffPermissions expected = StaffPermissions::defaults();
        // Reading adds these explicit false entries even when the source is absent. The maps are
        // compared with their keys, so a false entry and a missing one are different, and a plain
        // comparison with defaults() would fail.
        expected.fields.insert(QStringLiteral("customerPhone"), false);
        expected.fieldEdit.insert(QStringLiteral("customerPhone"), false);
        expected.deleteRights.insert(QStringLiteral("hr"), false);
        QCOMPARE(StaffPermissions::fromJSON(source), expected);
    }

    void readingFlagsAndKeys()
    {
        QVERIFY(read(R"({"finance": true})").finance);
        // Numbers can count as true, but the string "true" and null do not. Switches are read from
        // the top level, so one nested under "modules" has no effect.
        QVERIFY(read(R"({"finance": 1})").finance);
        QVERIFY(!read(R"({"finance": "true"})").finance);
        QVERIFY(!read(R"({"finance": null})").finance);
        QVERIFY(!read(R"({"modules": {"finance": true}})").finance);

        const PermissionRaw edit = PermissionRaw::fromJSON(
            object(R"({"edit": {"review": true, "archive": true, "other": true}})"));
        // Unrecognised keys are dropped while reading. The extra parentheses keep the preprocessor
        // from splitting the macro's arguments at the commas inside the braces.
        QCOMPARE(edit.edit, (QMap<QString, bool> {{"review", true}, {"archive", true}}));
        QVERIFY(PermissionRaw::fromJSON(object(R"({"fields": true})")).fields.isEmpty());
        QVERIFY(PermissionRaw::fromJSON(object(R"({"fields": []})")).fields.isEmpty());
        QCOMPARE(
            PermissionRaw::fromJSON(object(R"({"fieldEdit": {"gift": true, "cycleAmount": true}})"))
                .fieldEdit,
            (QMap<QString, bool> {{"cycleAmount", true}}));

        const PermissionRaw allowed = PermissionRaw::fromJSON(object(R"({"allowed": false})"));
        QCOMPARE(allowed.allowed, std::optional<bool>(false));
        // "allowed" is kept in the raw form but grants or withdraws nothing: the result equals
        // that of an empty object.
        QCOMPARE(StaffPermissions::fromRaw(StaffPermissions::defaults(), allowed), read("{}"));
    }

    // Rights are cut back while reading, not just when asked for: a hidden module loses both edit
    // and delete, and a shown module that is not editable loses delete. The last row keeps both
    // because nothing above them is missing.
    void rightsInsideHiddenOrLockedModules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("deleteRight");
        QTest::newRow("hidden projects") << QByteArray(
            R"({"projects": false, "edit": {"projects": true}, "delete": {"projects": true}})")
                                         << "projects" << false << false;
        QTest::newRow("tasks not editable")
            << QByteArray(R"({"tasks": true, "edit": {"tasks": false}, "delete": {"tasks": true}})")
            << "tasks" << false << false;
        QTest::newRow("customers granted") << QByteArray(
            R"({"customers": true, "edit": {"customers": true}, "delete": {"customers": true}})")
                                           << "customers" << true << true;
    }
    void rightsInsideHiddenOrLockedModules()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, module);
        QFETCH(bool, edit);
        QFETCH(bool, deleteRight);
        const StaffPermissions p = read(json.constData());
        QCOMPARE(p.edit.value(module), edit);
        QCOMPARE(p.deleteRights.value(module), deleteRight);
        // The optional is dereferenced unchecked, so each name in the module column must also be a
        // delete target.
        QCOMPARE(p.canDelete(*permissionDeleteTargetFromRawValue(module)), deleteRight);
    }

    void writing()
    {
        StaffPermissions p = StaffPermissions::defaults();
        // A removed page entry is written with its default, true for archive, so the JSON has a
        // boolean for each module even when the map does not.
        p.pages.remove(QStringLiteral("archive"));
        p.pages.insert(QStringLiteral("home"), false);
        p.fields.insert(QStringLiteral("unknown"), true);
        const QJsonObject json = p.jsonObject();
        QCOMPARE(json.value(QLatin1String("schemaVersion")), QJsonValue(2));
        for (PermissionModule m : allPermissionModules())
            QVERIFY2(json.value(key(m)).isBool(), qPrintable(key(m)));
        QCOMPARE(json.value(QLatin1String("archive")).toBool(), true);
        QCOMPARE(json.value(QLatin1String("home")).toBool(), false);
        QCOMPARE(json.value(QLatin1String("finance")).toBool(), false);
        QVERIFY(!json.contains(QLatin1String("allowed")));
        // The page entries become top-level keys beside the other modules, as the archive and home
        // values above show.
        QVERIFY(!json.contains(QLatin1String("pages")));
        QVERIFY(json.value(QLatin1String("fields")).toObject().contains(QLatin1String("unknown")));
        QVERIFY(json.value(QLatin1String("delete")).isObject());
        QCOMPARE(QJsonDocument(json).toJson(QJsonDocument::Compact).contains("\"schemaVersion\":2"),
                 true);

        // Reading back what was written answers every check the same way.
        StaffPermissions granted = StaffPermissions::defaults();
        // The edit right has to come first, as a delete right is refused while the module is not
        // editable.
        granted.setModuleEditable(PermissionModule::Customers, true);
        granted.setDeleteAllowed(PermissionDeleteTarget::Customers, true);
        granted.setFieldVisible(PermissionField::CycleAmount, true);
        granted.fieldEdit.insert(QStringLiteral("cycleAmount"), true);
        const QJsonObject written = granted.jsonObject();
        const StaffPermissions back = StaffPermissions::fromJSON(written);
        // The answers are compared, not the two values: reading can add false entries that the
        // written value never held, so equality would ask for too much.
        for (PermissionModule m : allPermissionModules()) {
            QCOMPARE(back.showsModule(m), granted.showsModule(m));
            QCOMPARE(back.canEditModule(m), granted.canEditModule(m));
        }
        for (PermissionField f : allPermissionFields()) {
            QCOMPARE(back.showsField(f), granted.showsField(f));
            QCOMPARE(back.canEditField(f), granted.canEditField(f));
        }
        for (PermissionDeleteTarget t : allPermissionDeleteTargets())
            QCOMPARE(back.canDelete(t), granted.canDelete(t));
        // Without these two lines the loops above would also pass if both sides had lost the
        // granted rights.
        QVERIFY(back.canDelete(PermissionDeleteTarget::Customers));
        QVERIFY(back.canEditField(PermissionField::CycleAmount));
    }

    void uniformMaps()
    {
        const auto modules = StaffPermissions::uniformModuleMap(allPermissionModules(), false);
        QCOMPARE(modules.size(), 10);
        QVERIFY(!modules.values().contains(true));
        QVERIFY(StaffPermissions::uniformDeleteMap({}, true).isEmpty());
        // A repeated field lands on the same key, so two entries in the list give one in the map.
        QCOMPARE(
            StaffPermissions::uniformFieldMap({PermissionField::Gift, PermissionField::Gift}, true)
                .size(),
            1);
    }
};

QTEST_GUILESS_MAIN(tst_StaffPermissions)
#include "tst_StaffPermissions.moc"
