/*
 * Keeps the records in the order they were given and derives lists parallel to them, so that one
 * index reaches a record, its key, its title and its search text alike. New rows or a changed
 * context rebuild the titles first and then the search texts, which contain them. visible() only
 * tests the sorted indices against these prepared lists. The indices it returns fit the current
 * rows alone and must be fetched again after setRows.
 */
#include "FinanceLedgerChain.h"

#include "DateTexts.h"
#include "FixedClock.h"
#include "ShanghaiCalendar.h"

#include <algorithm>
#include <numeric>

void FinanceLedgerChain::setRows(const QList<AppReceiptRecord> &rows)
{
    m_rows = rows;
    m_order.resize(m_rows.size());
    std::iota(m_order.begin(), m_order.end(), qsizetype(0));
    // Only indices are sorted, and equal records keep their given order: if row 2 comes first and
    // rows 0 and 1 rank alike, m_order becomes 2, 0, 1.
    std::stable_sort(m_order.begin(), m_order.end(), [this](qsizetype a, qsizetype b) {
        return FinanceLedgerRules::ledgerOrder(m_rows.at(a), m_rows.at(b));
    });
    m_keys.clear();
    m_keys.reserve(m_rows.size());
    m_keySet.clear();
    for (const AppReceiptRecord &row : std::as_const(m_rows)) {
        m_keys << row.projectKey();
        m_keySet.insert(m_keys.constLast());
    }
    buildTitles();
}

bool FinanceLedgerChain::setContext(const Context &context)
{
    // An equal context leaves the texts alone, and the false result lets the caller skip its own
    // relisting.
    if (context == m_context)
        return false;
    m_context = context;
    buildTitles();
    return true;
}

void FinanceLedgerChain::buildTitles()
{
    m_titles.clear();
    m_titles.reserve(m_rows.size());
    // Many records share a project: each pair of id and name is looked up once.
    QHash<QString, QString> known;
    for (const AppReceiptRecord &row : std::as_const(m_rows)) {
        // The leading 1 or 0 tells an empty value from an absent one, and the null character keeps
        // id and name apart: id "a" without a name gives "1a", null, "0".
        const QString memo
            = (row.projectId ? QStringLiteral("1") + *row.projectId : QStringLiteral("0"))
            + QChar(0) + (row.project ? QStringLiteral("1") + *row.project : QStringLiteral("0"));
        auto found = known.constFind(memo);
        if (found == known.cend())
            found = known.insert(
                memo, FinanceLedgerRules::projectTitle(row, m_context.projects, m_context.locale));
        m_titles << *found;
    }
    // Made with the rows, so that the first keystroke of a search finds them ready.
    buildSearchTexts();
}

void FinanceLedgerChain::buildSearchTexts() const
{
    m_searchTexts.clear();
    m_searchTexts.reserve(m_rows.size());
    // One fixed day serves the whole pass, so all short dates agree on the current year; an
    // invalid context day falls back to the system's date.
    const FixedClock today(ShanghaiCalendar::startOfLocalDay(
        m_context.today.isValid() ? m_context.today : QDate::currentDate()));
    QHash<QDate, QString> shortDates;
    QHash<QString, QString> customers;
    // Walks the rows in their own order, not the ledger's, because searchText and visible look
    // texts up by row index.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const AppReceiptRecord &row = m_rows.at(i);
        QString shortDate;
        if (row.occurredOn) {
            const QDate day = ShanghaiCalendar::localDate(*row.occurredOn);
            auto found = shortDates.constFind(day);
            if (found == shortDates.cend())
                found = shortDates.insert(
                    day,
                    DateTexts::shortDateText(ShanghaiCalendar::startOfLocalDay(day),
                                             m_context.locale, today));
            shortDate = *found;
        }
        const QString memo = row.projectId.value_or(QString()) + QChar(0) + m_titles.at(i);
        auto customer = customers.constFind(memo);
        if (customer == customers.cend())
            customer = customers.insert(
                memo, FinanceLedgerRules::customerName(row, m_titles.at(i), m_context.projects));
        m_searchTexts << FinanceLedgerRules::searchText(row, *customer, m_titles.at(i), shortDate,
                                                        row.amountVisible && m_context.amountRight);
    }
    m_searchTextsBuilt = true;
}

const QString &FinanceLedgerChain::searchText(qsizetype index) const
{
    if (!m_searchTextsBuilt)
        buildSearchTexts();
    return m_searchTexts.at(index);
}

QList<qsizetype> FinanceLedgerChain::visible(const FinanceLedgerFilters &filters,
                                             bool allocatedView,
                                             const QHash<QString, qint64> &reported) const
{
    // Static, so the reference below stays valid; outside the allocated view the row test gets
    // this empty table whatever the caller passed.
    static const QHash<QString, qint64> none;
    const QHash<QString, qint64> &table = allocatedView ? reported : none;
    const QString query = FinanceLedgerRules::searchQuery(filters.query);
    // The loop reads m_searchTexts directly, so the texts must exist before it starts.
    if (!query.isEmpty() && !m_searchTextsBuilt)
        buildSearchTexts();
    QList<qsizetype> shown;
    shown.reserve(m_order.size());
    // Sorting first and then testing keeps the order the chain gives: every stage keeps order.
    for (const qsizetype index : m_order) {
        const AppReceiptRecord &row = m_rows.at(index);
        if (!FinanceLedgerRules::passesRowTest(row, filters, allocatedView, table))
            continue;
        if (!FinanceLedgerRules::keepsStatus(row, filters.status, allocatedView))
            continue;
        if (!query.isEmpty() && !m_searchTexts.at(index).contains(query))
            continue;
        if (!filters.project.isEmpty() && m_keys.at(index) != filters.project)
            continue;
        shown << index;
    }
    return shown;
}
