#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

class FinancePageModel;
struct AppReceiptRecord;

// The ledger's shown records for a QListView: one row per record in ledger order, read from the
// page model; the delegate paints them.
class FinanceLedgerListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit FinanceLedgerListModel(FinancePageModel *page, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    const AppReceiptRecord *recordAt(int row) const;
    // The shown record with this id; null when the list no longer shows it.
    const AppReceiptRecord *recordWithId(const QString &id) const;
    FinancePageModel *page() const { return m_page; }
    // Takes the page's list anew: a reset when the rows changed, a repaint otherwise.
    void sync();

private:
    QPointer<FinancePageModel> m_page;
    QList<qsizetype> m_shown;
};
