/*
 * Holds the fixed facts about each permission field: its raw value, its title, the module it
 * belongs to and two groupings. Raw values are plain identifiers and titles are translated texts,
 * so the two are kept in separate switches. The way back from a raw value goes through the list of
 * all fields, and a new field therefore needs an entry there as well as in the switches.
 */
#include "PermissionField.h"

#include "Localizer.h"

#include <QString>

const QList<PermissionField> &allPermissionFields()
{
    // Built on the first call and shared from then on, so the returned reference stays valid.
    static const QList<PermissionField> fields
        = {PermissionField::CycleAmount,   PermissionField::QuotaCount,
           PermissionField::BillingType,   PermissionField::SignedOn,
           PermissionField::Collected,     PermissionField::Receivable,
           PermissionField::CustomerPhone, PermissionField::ReceiptAmount,
           PermissionField::Gift,          PermissionField::FinanceLedger};
    return fields;
}

QString permissionFieldRawValue(PermissionField field)
{
    switch (field) {
    case PermissionField::CycleAmount:
        return QStringLiteral("cycleAmount");
    case PermissionField::QuotaCount:
        return QStringLiteral("quotaCount");
    case PermissionField::BillingType:
        return QStringLiteral("billingType");
    case PermissionField::SignedOn:
        return QStringLiteral("signedOn");
    case PermissionField::Collected:
        return QStringLiteral("collected");
    case PermissionField::Receivable:
        return QStringLiteral("receivable");
    case PermissionField::CustomerPhone:
        return QStringLiteral("customerPhone");
    case PermissionField::ReceiptAmount:
        return QStringLiteral("receiptAmount");
    case PermissionField::Gift:
        return QStringLiteral("gift");
    case PermissionField::FinanceLedger:
        return QStringLiteral("financeLedger");
    }
    // Only a value outside the enumerators gets here, and it gives an empty string.
    return {};
}

namespace {

// Gives the untranslated source text, which serves as the lookup key. QT_TRANSLATE_NOOP only marks
// it for the translation tools under the context "Kelvra" and leaves the string as it is.
QString permissionFieldTitleKey(PermissionField field)
{
    switch (field) {
    case PermissionField::CycleAmount:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "合同金额"));
    case PermissionField::QuotaCount:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "周期条数"));
    case PermissionField::BillingType:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "签约类型"));
    case PermissionField::SignedOn:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "签约时间"));
    case PermissionField::Collected:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "累计收款"));
    case PermissionField::Receivable:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "待收款"));
    case PermissionField::CustomerPhone:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "联系方式"));
    case PermissionField::ReceiptAmount:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发生金额"));
    case PermissionField::Gift:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "计入"));
    case PermissionField::FinanceLedger:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "财务流水"));
    }
    return {};
}

} // namespace

QString permissionFieldTitle(PermissionField field)
{
    // Looks the text up on each call; no translated title is stored here.
    return Localizer::text(permissionFieldTitleKey(field));
}

std::optional<PermissionField> permissionFieldFromRawValue(const QString &rawValue)
{
    // Matches the whole text with its case: "signedOn" gives SignedOn, "signedon" gives nothing.
    for (PermissionField field : allPermissionFields()) {
        if (permissionFieldRawValue(field) == rawValue)
            return field;
    }
    return std::nullopt;
}

PermissionModule permissionFieldModule(PermissionField field)
{
    switch (field) {
    case PermissionField::CustomerPhone:
        return PermissionModule::Customers;
    case PermissionField::ReceiptAmount:
    case PermissionField::FinanceLedger:
        return PermissionModule::Finance;
    case PermissionField::Gift:
        return PermissionModule::Publish;
    // Takes in CycleAmount, QuotaCount, BillingType, SignedOn, Collected and Receivable. A new
    // field lands here too, without a compiler warning, unless it gets its own case.
    default:
        return PermissionModule::Projects;
    }
}

bool isFinanceDetailField(PermissionField field)
{
    // Not the same set as the fields of the Finance module: Collected and Receivable belong to
    // Projects but count here, while FinanceLedger belongs to Finance and does not.
    return field == PermissionField::Collected || field == PermissionField::Receivable
        || field == PermissionField::ReceiptAmount;
}

bool isEditGuardedField(PermissionField field)
{
    // Cuts across modules as well: CycleAmount is in Projects, FinanceLedger in Finance.
    return field == PermissionField::CycleAmount || field == PermissionField::FinanceLedger;
}
