#pragma once

#include "ProjectPerson.h"

#include <QColor>
#include <QList>
#include <QWidget>

// A row of overlapping 23-point avatars (the first on top), or of colour dots when there are
// no people.
class AvatarStack : public QWidget
{
    Q_OBJECT
public:
    explicit AvatarStack(const QList<ProjectPerson> &people = {}, const QList<QColor> &colors = {},
                         QWidget *parent = nullptr);

    void setContent(const QList<ProjectPerson> &people, const QList<QColor> &colors);
    // The item widgets, in order.
    QList<QWidget *> items() const { return m_items; }

    QSize sizeHint() const override;

private:
    void rebuild();

    QList<ProjectPerson> m_people;
    QList<QColor> m_colors;
    QList<QWidget *> m_items;
};
