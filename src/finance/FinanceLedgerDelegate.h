#pragma once

#include <QStyledItemDelegate>

class FinanceLedgerListModel;

// Paints one ledger row as the kit's hover row does: the selection mark while selecting, the
// date, the status chip, the project capsule, the detail and the amount.
class FinanceLedgerDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 52;
    static constexpr int rowGap = 4;

    explicit FinanceLedgerDelegate(FinanceLedgerListModel *model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    FinanceLedgerListModel *m_model;
};
