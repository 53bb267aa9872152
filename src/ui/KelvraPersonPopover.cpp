/*
 * Lists people as menu rows and reports the one clicked. The caller's test decides which rows are
 * marked; it runs when rows are built, when the test is replaced, on refreshSelection and on each
 * show.
 */
#include "KelvraPersonPopover.h"

#include "LanguageFollower.h"

#include "KelvraMenuRow.h"
#include "KitLocale.h"
#include "KitText.h"

KelvraPersonPopover::KelvraPersonPopover(QWidget *parent)
    : KelvraMenuList(parent)
{
    LanguageFollower::follow(
        this, [this] { setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "选择负责人"))); });
}

// An id "u1" with the name "Ann" gives "u1|Ann"; without an id the key is "|Ann".
QString KelvraPersonPopover::rowKey(const ProjectPerson &person)
{
    return person.id.value_or(QString()).trimmed() + QLatin1Char('|') + person.name.trimmed();
}

void KelvraPersonPopover::setPeople(const QList<ProjectPerson> &people)
{
    if (m_people == people)
        return;
    m_people = people;
    rebuild();
}

void KelvraPersonPopover::setSelectionTest(SelectionTest isSelected)
{
    m_isSelected = std::move(isSelected);
    refreshSelection();
}

// Call this when the test's answers may have changed while the popover is open. With no test set,
// no row is marked.
void KelvraPersonPopover::refreshSelection()
{
    const QList<KelvraMenuRow *> shown = rows();
    for (int i = 0; i < shown.size() && i < m_people.size(); ++i)
        shown.at(i)->setSelected(m_isSelected && m_isSelected(m_people.at(i)));
}

void KelvraPersonPopover::showEvent(QShowEvent *event)
{
    KelvraMenuList::showEvent(event);
    // The answers may have changed while the popover was hidden.
    refreshSelection();
}

void KelvraPersonPopover::rebuild()
{
    QList<KelvraMenuRow *> built;
    for (const ProjectPerson &person : std::as_const(m_people)) {
        auto *row = new KelvraMenuRow(person.name, m_isSelected && m_isSelected(person));
        row->setObjectName(rowKey(person));
        const QString seed = person.id.value_or(QString()).trimmed();
        // A person without an id passes an empty seed, so the row colours the avatar by name.
        row->setAvatar(person.avatarUrl, person.name, person.avatarColor, seed);
        // Replaces the bare name that the row's constructor set.
        row->setAccessibleName(
            KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "指派给%@")), {person.name}));
        // The handler keeps its own copy of the person, independent of later changes to m_people.
        connect(row, &QAbstractButton::clicked, this,
                [this, person] { emit personSelected(person); });
        built.append(row);
    }
    setRows(built);
}
