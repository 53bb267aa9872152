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

void KelvraChoiceMenu::setOptions(const QStringList &options)
{
    if (m_options == options)
        return;
    m_options = options;
    rebuild();
}

void KelvraChoiceMenu::setSelected(const QString &selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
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
        const bool marked = m_selectedIndex ? *m_selectedIndex == i : option == m_selected;
        auto *row = new KelvraMenuRow(option, marked);
        connect(row, &QAbstractButton::clicked, this, [this, option, i] {
            emit picked(option);
            emit pickedAt(i);
        });
        built.append(row);
    }
    setRows(built);
}
