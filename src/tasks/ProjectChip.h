#pragma once

#include "KitButton.h"
#include "ProjectFilterEntry.h"

#include <QStringList>

// A chip of the task centre's project card: the count of the project's open work items over
// its name (two lines at most, the second cut with an ellipsis). A press chooses the project,
// or clears the choice when it was already chosen.
class ProjectChip : public KitButton
{
    Q_OBJECT
public:
    // Every chip is as high as a count over two lines of name.
    static int chipHeight();

    explicit ProjectChip(QWidget *parent = nullptr);

    const ProjectFilterEntry &entry() const { return m_entry; }
    void setEntry(const ProjectFilterEntry &entry, bool chosen);
    bool isChosen() const { return m_chosen; }
    // The name's lines as drawn at the present width.
    QStringList nameLines() const;

protected:
    void paintButton(QPainter &painter) override;

private:
    ProjectFilterEntry m_entry;
    bool m_chosen = false;
};
