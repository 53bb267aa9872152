#pragma once

#include <QList>
#include <QStringList>

// The order a view first showed its rows in, kept while the view stays open: a list read again
// in another order (a write's answer, a refresh) never moves a row under the pointer. Rows that
// were not shown before come first, in the order the list gives them; rows gone are forgotten.
class StableOrder
{
public:
    // The positions of `keys` (one per row; a repeated key keeps its rows together, in the
    // list's order) in the order to show them; the order is kept for the next call.
    QList<qsizetype> arrange(const QStringList &keys);
    // The view closed: the next list is shown as it comes.
    void reset() { m_shown.clear(); }

private:
    QStringList m_shown;
};
