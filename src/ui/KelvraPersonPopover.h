#pragma once

#include "KelvraMenuList.h"
#include "ProjectPerson.h"

#include <functional>

// The assignee picker ("选择负责人"): people with avatars, the current one marked. A click
// reports the person; the popover changes nothing itself.
class KelvraPersonPopover : public KelvraMenuList
{
    Q_OBJECT
public:
    using SelectionTest = std::function<bool(const ProjectPerson &)>;

    explicit KelvraPersonPopover(QWidget *parent = nullptr);

    void setPeople(const QList<ProjectPerson> &people);
    QList<ProjectPerson> people() const { return m_people; }
    // Asked for every person whenever the rows are drawn afresh.
    void setSelectionTest(SelectionTest isSelected);
    // Asks the selection test again.
    void refreshSelection();

    // Trimmed id, "|", trimmed name.
    static QString rowKey(const ProjectPerson &person);

signals:
    void personSelected(const ProjectPerson &person);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    QList<ProjectPerson> m_people;
    SelectionTest m_isSelected;
};
