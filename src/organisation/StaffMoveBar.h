#pragma once

#include <QWidget>

class KelvraAnchoredPopover;
class KelvraChoiceMenu;
class QAbstractButton;
class QLabel;

// The bar under the member list in selection mode: select-all, the count "已选 N 人" and
// "移动至" with its menu of targets. Reports the picked target by its key.
class StaffMoveBar : public QWidget
{
    Q_OBJECT
public:
    explicit StaffMoveBar(QWidget *parent = nullptr);

    void setCount(qsizetype count);
    void setAllSelected(bool allSelected);
    // The targets' titles and, one per title, the keys the picks report.
    void setOptions(const QStringList &options, const QStringList &keys);
    void setPicking(bool picking);
    QAbstractButton *selectAllButton() const { return m_selectAll; }
    QAbstractButton *moveButton() const { return m_move; }
    QLabel *countLabel() const { return m_count; }
    // The open menu; null while closed.
    KelvraChoiceMenu *menu() const;

signals:
    void selectAllClicked();
    void moveClicked();
    void pickingClosed();
    // The key of the target drawn under the pointer when it was clicked.
    void picked(const QString &key);

private:
    void applyTexts();

    QAbstractButton *m_selectAll;
    QLabel *m_count;
    QAbstractButton *m_move;
    KelvraAnchoredPopover *m_popover = nullptr;
    QStringList m_options;
    QStringList m_keys;
    qsizetype m_countValue = 0;
    bool m_allSelected = false;
};
