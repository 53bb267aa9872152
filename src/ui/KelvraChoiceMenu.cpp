/*
 * Builds one menu row per text and turns a click on a row into three signals: its text, its
 * position and its key. The options, keys and marked index rebuild the rows when they change,
 * while a new selected text only moves the mark on the existing ones.
 */
#include "KelvraChoiceMenu.h"

#include "KelvraMenuRow.h"

KelvraChoiceMenu::KelvraChoiceMenu(const QStringList &options, const QString &selected,
                                   QWidget *parent)
    : KelvraMenuList(parent)
    , m_options(options)
    , m_selected(selected)
{
    rebuild();
}

void KelvraChoiceMenu::setOptions(const QStringList &options, const QStringList &keys)
{
    if (m_options == options && m_keys == keys)
        return;
    m_options = options;
    m_keys = keys;
    rebuild();
}

void KelvraChoiceMenu::setSelected(const QString &selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    // An index outranks the text; the text is still stored and takes effect once the index is
    // cleared.
    if (m_selectedIndex)
        return;
    for (KelvraMenuRow *row : rows())
        row->setSelected(row->title() == m_selected);
}

void KelvraChoiceMenu::setSelectedIndex(std::optional<qsizetype> index)
{
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    rebuild();
}

void KelvraChoiceMenu::rebuild()
{
    QList<KelvraMenuRow *> built;
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        const QString option = m_options.at(i);
        // A key list shorter than the options leaves the remaining rows with an empty key.
        const QString key = i < m_keys.size() ? m_keys.at(i) : QString();
        const bool marked = m_selectedIndex ? *m_selectedIndex == i : option == m_selected;
        auto *row = new KelvraMenuRow(option, marked);
        // Option, position and key are captured by value, so the row does not depend on the lists
        // as they are later.
        connect(row, &QAbstractButton::clicked, this, [this, option, i, key] {
            emit picked(option);
            emit pickedAt(i);
            emit pickedKey(key);
        });
        built.append(row);
    }
    setRows(built);
}
