#pragma once

#include "AccountProject.h"
#include "AppCustomerRecord.h"
#include "AppFinanceTaskChoice.h"
#include "AppReceiptRecord.h"
#include "FinanceReportSelection.h"
#include "FinanceTransactionRequest.h"
#include "KelvraChoiceItem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the member may do in the record sheet.
struct ReceiptFormRights
{
    bool canEditLedger = false;
    bool showsAmount = false; // may see the receipt amount
    bool canEditAmount = false;
    bool canDelete = false;
    bool canSeeCustomers = false;
};

// The record sheet's form: the record shown (none for a new one), every field as the member
// edits it, and the copies it started with, against which changes are measured.
struct ReceiptFormState
{
    std::optional<AppReceiptRecord> row;
    QString direction; // "income" or "expense"
    QString category;
    QString taskId;
    QString counterparty;
    bool counterpartyTouched = false;
    bool enteringPayer = false;
    QString paymentMethod;
    bool allocationMonthly = false;
    FinanceReportSelection allocationPeriod;
    std::array<QString, 3> savedAllocation;
    std::array<QString, 5> savedExtra; // direction, category, taskId, counterparty, payment
    QString amountText;
    QString note;
    QString projectId;
    QDateTime occurredOn;
    bool occurredOnExplicit = false;
    bool collected = true;
    QString savedAmountText;
    QString savedNote;
    QString savedProjectId;
    QDateTime savedOccurredOn;
    bool savedCollected = true;

    bool isDerived() const { return row && row->derived; }
    bool isExpense() const { return direction == QLatin1String("expense"); }
};

// The record sheet's rules: its starting state, what counts as a change, the texts of its rows,
// the options of its dropdowns and the body a save sends.
class ReceiptFormRules
{
public:
    // A record's form, or a new one with the page's direction and settled flag, dated now.
    static ReceiptFormState initial(const std::optional<AppReceiptRecord> &row,
                                    const QString &direction, bool collected, const QDateTime &now);
    // ["cash", "", ""], or ["monthly", earlier month key, later month key].
    static std::array<QString, 3> allocationFields(const ReceiptFormState &state);
    static bool hasChanges(const ReceiptFormState &state, bool showsAmount);

    static QString title(const ReceiptFormState &state);
    static QString statusText(const ReceiptFormState &state);
    static QStringList statusOptions(const ReceiptFormState &state);
    static QString dateTitle(const ReceiptFormState &state);
    static QString allocationPeriodText(const FinanceReportSelection &period);
    // The planned date of a settled instalment, when its row shows.
    static std::optional<QDateTime> plannedDate(const ReceiptFormState &state);
    static bool showsAllocation(const ReceiptFormState &state, bool showsAmount);

    static QString projectLabel(const ReceiptFormState &state,
                                const QList<AccountProject> &projects);
    static QList<KelvraChoiceItem> projectOptions(const ReceiptFormState &state,
                                                  const QList<AccountProject> &projects);
    static bool isTaskChoiceVisible(const AppFinanceTaskChoice &choice, const QString &projectId);
    static QList<KelvraChoiceItem> taskOptions(const ReceiptFormState &state,
                                               const QList<AppFinanceTaskChoice> &choices);
    static QString taskValue(const ReceiptFormState &state,
                             const QList<AppFinanceTaskChoice> &choices);
    static QStringList categoryOptions(const ReceiptFormState &state,
                                       const QStringList &categories);
    static QList<KelvraChoiceItem> payerOptions(const QList<AppCustomerRecord> &customers,
                                                const QList<AccountProject> &projects);
    static QStringList paymentMethods();
    static QString manualPayerId() { return QStringLiteral("__manual_payer__"); }
    static QString addCategoryOption() { return QStringLiteral("新增分类…"); }

    // The hint a save stops at, or none: an amount that does not read, or a changed task link
    // that is no longer offered. An amount the member cannot see, or an existing record's amount
    // that was not changed, is not read again.
    static std::optional<QString> saveRefusal(const ReceiptFormState &state,
                                              const ReceiptFormRights &rights,
                                              const QList<AppFinanceTaskChoice> &choices);
    // The body: every field of a new record with its request id; for an edit, its version and
    // what changed.
    static FinanceTransactionRequest
    body(const ReceiptFormState &state, const ReceiptFormRights &rights, const QString &requestId);
    // An amount withheld from this member counts as one the member may not see.
    static ReceiptFormRights rightsFor(const ReceiptFormRights &member,
                                       const std::optional<AppReceiptRecord> &row);
};
