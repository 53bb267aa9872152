#pragma once

#include "KelvraAnchoredPopover.h"
#include "KelvraChoiceItem.h"
#include "KelvraMultiChoiceMenu.h"
#include "KelvraTextRole.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QWidget>

class MenuFieldLabel;

// A labelled row whose button opens a searchable list of items in a popover. Each opening
// starts with an empty search; the item without an id is always listed; a pick closes it.
class FinanceRecordDropdown : public QWidget
{
    Q_OBJECT
public:
    FinanceRecordDropdown(const QString &titleKey, int minHeight, KelvraTextRole valueRole,
                          QWidget *parent = nullptr);

    void setValue(const QString &value);
    void setSelected(const QString &id);
    void setOptions(const QList<KelvraChoiceItem> &options);
    // The items that match a search: the empty-id item, and every item whose raw title holds
    // the trimmed query (case and accents ignored).
    static QList<KelvraChoiceItem> filteredOptions(const QList<KelvraChoiceItem> &options,
                                                   const QString &query);
    bool isOpen() const { return m_popover != nullptr; }
    void toggle();
    void choose(const QString &id);
    QLineEdit *searchField() const { return m_search; }
    KelvraMultiChoiceMenu *menu() const { return m_menu; }
    MenuFieldLabel *button() const { return m_button; }

signals:
    void picked(const QString &id);

private:
    void refilter();

    QString m_title;
    QString m_selected;
    QList<KelvraChoiceItem> m_options;
    MenuFieldLabel *m_button;
    QPointer<KelvraAnchoredPopover> m_popover;
    QPointer<QLineEdit> m_search;
    QPointer<KelvraMultiChoiceMenu> m_menu;
};
