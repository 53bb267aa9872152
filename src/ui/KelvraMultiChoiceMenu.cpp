/*
 * Turns options into menu rows and reports clicks by id, leaving the selection to the caller. Rows
 * are built in option order, so the same index reaches a row and its option. New options rebuild
 * the rows, while a new selection only updates their marks.
 */
#include "KelvraMultiChoiceMenu.h"

#include "KelvraMenuRow.h"
#include "Localizer.h"

KelvraMultiChoiceMenu::KelvraMultiChoiceMenu(const QLocale &locale, QWidget *parent)
    : KelvraMenuList(parent)
    , m_locale(locale)
{ }

void KelvraMultiChoiceMenu::setOptions(const QList<KelvraChoiceItem> &options)
{
    if (m_options == options)
        return;
    m_options = options;
    rebuild();
}

void KelvraMultiChoiceMenu::setSelected(const QSet<QString> &selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    const QList<KelvraMenuRow *> shown = rows();
    for (int i = 0; i < shown.size() && i < m_options.size(); ++i)
        shown.at(i)->setSelected(m_selected.contains(m_options.at(i).id));
}

QString KelvraMultiChoiceMenu::shownTitle(const KelvraChoiceItem &item) const
{
    return item.localizesTitle ? Localizer::text(item.title, m_locale) : item.title;
}

void KelvraMultiChoiceMenu::rebuild()
{
    QList<KelvraMenuRow *> built;
    for (const KelvraChoiceItem &item : std::as_const(m_options)) {
        // Marks come from the stored selection, so setOptions and setSelected may be called in
        // either order.
        auto *row = new KelvraMenuRow(shownTitle(item), m_selected.contains(item.id));
        // Copied for the click handler, which runs long after the loop variable is gone.
        const QString id = item.id;
        connect(row, &QAbstractButton::clicked, this, [this, id] { emit picked(id); });
        built.append(row);
    }
    setRows(built);
}
