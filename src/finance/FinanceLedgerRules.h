#pragma once

#include "AccountProject.h"
#include "AppReceiptRecord.h"
#include "ArchiveDateSpan.h"
#include "FinanceReportSelection.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// A project filter option: the project key and the title shown for it.
struct FinanceProjectOption
{
    QString key;
    QString name;
    bool operator==(const FinanceProjectOption &other) const = default;
};

// What the ledger's tests read of the page: where it is shown and its filters.
struct FinanceLedgerFilters
{
    bool standalone = true;
    FinanceBasis basis = FinanceBasis::Cash;
    QString status; // "", "已收", "待收", "支出", "待付"
    QString category = allCategories();
    QString query;
    QString project; // a project key; empty for all
    ArchiveDateSpan span;
    std::optional<QDateTime> historyStart;

    static QString allCategories() { return QStringLiteral("全部类型"); }
    bool operator==(const FinanceLedgerFilters &other) const = default;
};

// The rules by which the ledger picks, orders and finds its records.
class FinanceLedgerRules
{
public:
    // The sidebar page on the allocated basis, unless the status asks for open records.
    static bool isAllocatedView(const FinanceLedgerFilters &filters);
    // Period, day span and category; `reported` is the allocated view's table (empty otherwise).
    static bool passesRowTest(const AppReceiptRecord &record, const FinanceLedgerFilters &filters,
                              bool allocatedView, const QHash<QString, qint64> &reported);
    // Newest date first, undated last, then the greater id first (code-point order).
    static bool ledgerOrder(const AppReceiptRecord &a, const AppReceiptRecord &b);
    static bool keepsStatus(const AppReceiptRecord &record, const QString &status,
                            bool allocatedView);
    // "公共收支" (looked up) without any project, else the project's display name.
    static QString projectTitle(const AppReceiptRecord &record,
                                const QList<AccountProject> &projects, const QLocale &locale);
    // The customer of the first project matching the record's project id or title; "无" else.
    static QString customerName(const AppReceiptRecord &record, const QString &projectTitle,
                                const QList<AccountProject> &projects);
    // The thirteen texts the search reads, joined by line feeds and lower-cased.
    static QString searchText(const AppReceiptRecord &record, const QString &customer,
                              const QString &projectTitle, const QString &shortDate,
                              bool amountShown);
    // The trimmed, lower-cased query.
    static QString searchQuery(const QString &query);
    // Every project key of the records with the later record's title, by title then key.
    static QList<FinanceProjectOption> projectFilterOptions(const QList<AppReceiptRecord> &rows,
                                                            const QStringList &titles);
    // "全部类型" and the distinct categories, in code-point order.
    static QStringList categoryFilterOptions(const QList<AppReceiptRecord> &rows);
    // The status filter's display text of a stored value, and the stored value of an option.
    static QString statusDisplay(const QString &status);
    static QString statusFromOption(const QString &option);
    static QStringList statusOptions();
};
