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
    for (KelvraMenuRow *row : rows())
        row->setSelected(row->title() == m_selected);
}

void KelvraChoiceMenu::rebuild()
{
    QList<KelvraMenuRow *> built;
    for (const QString &option : std::as_const(m_options)) {
        auto *row = new KelvraMenuRow(option, option == m_selected);
        connect(row, &QAbstractButton::clicked, this, [this, option] { emit picked(option); });
        built.append(row);
    }
    setRows(built);
}
