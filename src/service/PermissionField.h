#pragma once

#include "PermissionModule.h"

#include <QList>

#include <optional>

class QString;

// The fields that may be hidden or locked.
enum class PermissionField {
    CycleAmount,
    QuotaCount,
    BillingType,
    SignedOn,
    Collected,
    Receivable,
    CustomerPhone,
    ReceiptAmount,
    Gift,
    FinanceLedger
};

const QList<PermissionField> &allPermissionFields();
QString permissionFieldRawValue(PermissionField field);
// The title in the interface language.
QString permissionFieldTitle(PermissionField field);
std::optional<PermissionField> permissionFieldFromRawValue(const QString &rawValue);
PermissionModule permissionFieldModule(PermissionField field);
// Collected, receivable and receipt amount: shown and edited under the finance ledger's rights.
bool isFinanceDetailField(PermissionField field);
// Cycle amount and finance ledger: the only fields whose edit right is kept in `fieldEdit`.
bool isEditGuardedField(PermissionField field);
