#pragma once

#include "KelvraChoiceItem.h"
#include "KelvraMenuList.h"

#include <QLocale>
#include <QSet>

// A choice among items, any number of them marked; a click reports the item's id.
class KelvraMultiChoiceMenu : public KelvraMenuList
{
    Q_OBJECT
public:
    explicit KelvraMultiChoiceMenu(const QLocale &locale, QWidget *parent = nullptr);

    void setOptions(const QList<KelvraChoiceItem> &options);
    QList<KelvraChoiceItem> options() const { return m_options; }
    void setSelected(const QSet<QString> &selected);
    QSet<QString> selected() const { return m_selected; }

signals:
    void picked(const QString &id);

private:
    void rebuild();
    QString shownTitle(const KelvraChoiceItem &item) const;

    QLocale m_locale;
    QList<KelvraChoiceItem> m_options;
    QSet<QString> m_selected;
};
