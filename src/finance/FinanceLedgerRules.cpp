/*
 * Holds the stateless rules that filter, sort, title and search ledger records, and the options
 * offered for the filters. isAllocatedView() is to be settled first, since passesRowTest() and
 * keepsStatus() take its result and judge a record differently by it. A title from projectTitle()
 * likewise feeds customerName(), searchText() and projectFilterOptions(). The functions work on
 * their arguments alone and keep nothing between calls.
 */
#include "FinanceLedgerRules.h"

#include "DateTexts.h"
#include "FinanceMoney.h"
#include "ListOrderings.h"
#include "Localizer.h"

#include <QCollator>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

// Code-point order: UTF-16 order, except that a unit of a surrogate pair (a code point past
// U+FFFF) comes after every other unit.
bool codePointLess(const QString &a, const QString &b)
{
    const qsizetype shared = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < shared; ++i) {
        const QChar x = a.at(i);
        const QChar y = b.at(i);
        if (x == y)
            continue;
        // Surrogates occupy D800 to DFFF, below units such as FF01, so comparing raw units would
        // put U+1F600 (D83D DE00) before U+FF01. With exactly one surrogate in the pair, the side
        // holding it is the greater. Two differing surrogates fall through to the plain
        // comparison.
        if (x.isSurrogate() != y.isSurrogate())
            return y.isSurrogate();
        return x.unicode() < y.unicode();
    }
    return a.size() < b.size();
}

} // namespace

bool FinanceLedgerRules::isAllocatedView(const FinanceLedgerFilters &filters)
{
    return filters.standalone && filters.basis == FinanceBasis::Allocated
        && filters.status != QStringLiteral("待收") && filters.status != QStringLiteral("待付");
}

// In the allocated view, being in `reported` replaces the history and day span tests, while the
// category is tested in both views. Outside it, the history start binds the standalone page unless
// the status asks for open records, which may be older than the history.
bool FinanceLedgerRules::passesRowTest(const AppReceiptRecord &record,
                                       const FinanceLedgerFilters &filters, bool allocatedView,
                                       const QHash<QString, qint64> &reported)
{
    if (allocatedView) {
        if (!reported.contains(record.id))
            return false;
    } else {
        const bool open
            = filters.status == QStringLiteral("待收") || filters.status == QStringLiteral("待付");
        if (filters.standalone && !open) {
            // Without a known history start the standalone page lists no settled records at all.
            if (!filters.historyStart)
                return false;
            // The start itself is included, and an undated record passes here. It fails below as
            // soon as a day span is set.
            if (record.occurredOn && *record.occurredOn < *filters.historyStart)
                return false;
        }
        if (filters.span.start) {
            if (!record.occurredOn || !filters.span.contains(*record.occurredOn))
                return false;
        }
    }
    return filters.category == FinanceLedgerFilters::allCategories()
        || record.category == filters.category;
}

bool FinanceLedgerRules::ledgerOrder(const AppReceiptRecord &a, const AppReceiptRecord &b)
{
    if (a.occurredOn && b.occurredOn && *a.occurredOn != *b.occurredOn)
        return *a.occurredOn > *b.occurredOn;
    if (a.occurredOn.has_value() != b.occurredOn.has_value())
        return a.occurredOn.has_value();
    // The arguments are swapped to put the greater id first. Ids break ties between equal dates
    // and between undated records, so the order does not depend on how the records arrived.
    return codePointLess(b.id, a.id);
}

// The sign of the record and its collected flag decide together. In the allocated view a record
// not yet collected also counts under "已收" or "支出", because its share belongs to the period
// whether or not money has moved. An unknown status keeps the record.
bool FinanceLedgerRules::keepsStatus(const AppReceiptRecord &record, const QString &status,
                                     bool allocatedView)
{
    if (status.isEmpty())
        return true;
    const bool expense = record.isExpense();
    if (status == QStringLiteral("已收"))
        return !expense && (record.collected || allocatedView);
    if (status == QStringLiteral("待收"))
        return !expense && !record.collected;
    if (status == QStringLiteral("支出"))
        return expense && (record.collected || allocatedView);
    if (status == QStringLiteral("待付"))
        return expense && !record.collected;
    return true;
}

QString FinanceLedgerRules::projectTitle(const AppReceiptRecord &record,
                                         const QList<AccountProject> &projects,
                                         const QLocale &locale)
{
    if (!record.projectId && (!record.project || record.project->isEmpty()))
        return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "公共收支")), locale);
    return AccountProject::projectDisplayName(record.projectId, record.project, projects, locale);
}

// One pass takes the first project that matches by id or by title, so the list order decides
// between two candidates. The placeholder name "无" is barred from matching by title, or records
// without a proper title would pick up that project's customer.
QString FinanceLedgerRules::customerName(const AppReceiptRecord &record,
                                         const QString &projectTitle,
                                         const QList<AccountProject> &projects)
{
    const QString id = record.projectId.value_or(QString()).trimmed();
    for (const AccountProject &project : projects) {
        const QString name = project.name.trimmed();
        const bool idMatches = !id.isEmpty() && project.id == id;
        const bool nameMatches
            = !name.isEmpty() && name != QStringLiteral("无") && name == projectTitle;
        if (idMatches || nameMatches) {
            const QString customer = project.customer.trimmed();
            return customer.isEmpty() ? QStringLiteral("无") : customer;
        }
    }
    return QStringLiteral("无");
}

QString FinanceLedgerRules::searchText(const AppReceiptRecord &record, const QString &customer,
                                       const QString &projectTitle, const QString &shortDate,
                                       bool amountShown)
{
    const qint64 cents = record.centsAmount();
    // The line feed between the texts keeps a query without one from matching across two
    // neighbours. With the amount hidden, both of its spellings are left out, so a search cannot
    // reveal the figure.
    const QStringList parts {
        customer,
        record.note,
        projectTitle,
        shortDate,
        record.occurredOn
            ? DateTexts::formatShanghaiDate(*record.occurredOn, QStringLiteral("yyyy.MM.dd"))
            : QString(),
        amountShown ? FinanceMoney::yuanText(cents) : QStringLiteral("无权限"),
        amountShown ? FinanceMoney::searchAmountText(cents) : QString(),
        FinanceMoney::statusWord(record),
        record.number,
        record.category,
        record.taskTitle,
        record.counterparty,
        record.paymentMethod,
    };
    return parts.join(QLatin1Char('\n')).toLower();
}

QString FinanceLedgerRules::searchQuery(const QString &query)
{
    return query.trimmed().toLower();
}

QList<FinanceProjectOption>
FinanceLedgerRules::projectFilterOptions(const QList<AppReceiptRecord> &rows,
                                         const QStringList &titles)
{
    QHash<QString, QString> titleOf;
    // insert() replaces an earlier title for the same key, which is how the later record wins. The
    // two lists run in parallel, and the loop stops at the shorter one.
    for (qsizetype i = 0; i < rows.size() && i < titles.size(); ++i)
        titleOf.insert(rows.at(i).projectKey(), titles.at(i));
    QList<FinanceProjectOption> options;
    options.reserve(titleOf.size());
    for (auto it = titleOf.cbegin(); it != titleOf.cend(); ++it)
        options.append({it.key(), it.value()});
    const QCollator collator = ListOrderings::nameCollator();
    std::sort(options.begin(), options.end(),
              [&collator](const FinanceProjectOption &a, const FinanceProjectOption &b) {
                  const int order = collator.compare(a.name, b.name);
                  if (order != 0)
                      return order < 0;
                  // Two projects may share a title. Hash iteration order is not stable, so the key
                  // settles their places.
                  return codePointLess(a.key, b.key);
              });
    return options;
}

QStringList FinanceLedgerRules::categoryFilterOptions(const QList<AppReceiptRecord> &rows)
{
    QSet<QString> seen;
    QStringList categories;
    for (const AppReceiptRecord &row : rows) {
        if (!row.category.isEmpty() && !seen.contains(row.category)) {
            seen.insert(row.category);
            categories << row.category;
        }
    }
    std::sort(categories.begin(), categories.end(), codePointLess);
    // Put in after the sort, so that the option for all categories stays first whatever the others
    // are called.
    categories.prepend(FinanceLedgerFilters::allCategories());
    return categories;
}

QString FinanceLedgerRules::statusDisplay(const QString &status)
{
    if (status.isEmpty())
        return QStringLiteral("全部");
    if (status == QStringLiteral("已收"))
        return QStringLiteral("收入");
    return status;
}

// Undoes statusDisplay(): "收入" becomes "已收" and back, "全部" stands for the empty status, and the
// other options are stored as they read.
QString FinanceLedgerRules::statusFromOption(const QString &option)
{
    if (option == QStringLiteral("全部"))
        return {};
    if (option == QStringLiteral("收入"))
        return QStringLiteral("已收");
    return option;
}

QStringList FinanceLedgerRules::statusOptions()
{
    return {QStringLiteral("全部"), QStringLiteral("收入"), QStringLiteral("支出"),
            QStringLiteral("待收"), QStringLiteral("待付")};
}
