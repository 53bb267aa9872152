#pragma once

#include "AccountProject.h"
#include "AppReceiptRecord.h"
#include "FinanceLedgerRules.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QStringList>

// The ledger's derived lists, worked out once per change of what they read: the records in
// ledger order, their project keys and titles and, when a search first needs them, their search
// texts. A filter change then only walks the ordered records once.
class FinanceLedgerChain
{
public:
    // What the titles and search texts read besides the records.
    struct Context
    {
        QList<AccountProject> projects;
        QLocale locale;
        bool amountRight = false; // the member may see the receipt amount
        QDate today; // short dates drop the year of the current one

        bool operator==(const Context &other) const = default;
    };

    void setRows(const QList<AppReceiptRecord> &rows);
    // True when anything the texts read changed.
    bool setContext(const Context &context);
    const QList<AppReceiptRecord> &rows() const { return m_rows; }

    // Indices into rows() of the records the ledger shows, in ledger order.
    QList<qsizetype> visible(const FinanceLedgerFilters &filters, bool allocatedView,
                             const QHash<QString, qint64> &reported) const;

    const QString &projectTitle(qsizetype index) const { return m_titles.at(index); }
    const QString &projectKey(qsizetype index) const { return m_keys.at(index); }
    const QString &searchText(qsizetype index) const;
    const QStringList &projectTitles() const { return m_titles; }
    bool hasProjectKey(const QString &key) const { return m_keySet.contains(key); }

private:
    void buildTitles();
    void buildSearchTexts() const;

    QList<AppReceiptRecord> m_rows;
    Context m_context;
    QList<qsizetype> m_order;
    QStringList m_keys;
    QSet<QString> m_keySet;
    QStringList m_titles;
    mutable QStringList m_searchTexts;
    mutable bool m_searchTextsBuilt = false;
};
