/*
 * Serves the ledger's visible records to a view from a copy of the index list, while the records
 * themselves stay in the page's ledger. Row numbers refer to that copy, which changes only in
 * sync(), so sync() has to run after the ledger has relisted. Until then the view keeps a row
 * count it was told about.
 */
#include "FinanceLedgerListModel.h"

#include "FinanceLedgerModel.h"
#include "FinanceLedgerRowTexts.h"
#include "FinancePageModel.h"
#include "KitLocale.h"

FinanceLedgerListModel::FinanceLedgerListModel(FinancePageModel *page, QObject *parent)
    : QAbstractListModel(parent)
    , m_page(page)
{
    // Filled here so that a view attached before the first sync already has rows.
    if (m_page)
        m_shown = m_page->ledger().visibleIndices();
}

int FinanceLedgerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

const AppReceiptRecord *FinanceLedgerListModel::recordAt(int row) const
{
    if (!m_page || row < 0 || row >= m_shown.size())
        return nullptr;
    const QList<AppReceiptRecord> &rows = m_page->ledger().chain().rows();
    const qsizetype index = m_shown.at(row);
    // The copy may be older than the ledger's rows. After a reload with fewer records an index can
    // lie past the end, and the row then reads as null until the next sync.
    return index < rows.size() ? &rows.at(index) : nullptr;
}

const AppReceiptRecord *FinanceLedgerListModel::recordWithId(const QString &id) const
{
    // Without this, an empty id would match a record whose own id is empty.
    if (id.isEmpty())
        return nullptr;
    for (int row = 0; row < m_shown.size(); ++row) {
        const AppReceiptRecord *record = recordAt(row);
        if (record && record->id == id)
            return record;
    }
    return nullptr;
}

QVariant FinanceLedgerListModel::data(const QModelIndex &index, int role) const
{
    const AppReceiptRecord *record = recordAt(index.row());
    if (!record)
        return {};
    switch (role) {
    case IdRole:
    case Qt::DisplayRole:
        return record->id;
    case Qt::AccessibleTextRole: {
        const FinanceLedgerModel &ledger = m_page->ledger();
        // Built from the same inputs as the painted row, so a hidden amount is treated alike in
        // both.
        return FinanceLedgerRowTexts::of(
                   *record, ledger.chain().projectTitle(m_shown.at(index.row())),
                   ledger.shownCents(*record), record->amountVisible && m_page->showsAmounts(),
                   ledger.isAllocatedView(), KitLocale::current(), m_page->clock())
            .accessibleLabel;
    }
    default:
        return {};
    }
}

void FinanceLedgerListModel::sync()
{
    if (!m_page)
        return;
    const QList<qsizetype> &shown = m_page->ledger().visibleIndices();
    // Equal values in another buffer mean the ledger has relisted. Going from 0, 2 to 0, 2 only
    // announces changed data, so the view keeps its current item; going from 0, 2 to 0 needs a
    // reset.
    if (shown != m_shown || !shown.isSharedWith(m_shown)) {
        if (shown == m_shown && !m_shown.isEmpty()) {
            // The same rows, perhaps another load: the records may have changed in place.
            m_shown = shown;
            emit dataChanged(index(0), index(int(m_shown.size()) - 1));
            return;
        }
        beginResetModel();
        m_shown = shown;
        endResetModel();
        return;
    }
    if (!m_shown.isEmpty())
        emit dataChanged(index(0), index(int(m_shown.size()) - 1));
}
