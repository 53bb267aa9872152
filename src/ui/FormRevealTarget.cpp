/*
 * Returns the first refused row that is on show in the form, and tries the hint only when there is
 * none.
 */
#include "FormRevealTarget.h"

#include <QWidget>

namespace {

bool showsIn(const QWidget *form, const QWidget *widget)
{
    return widget && form && form->isAncestorOf(widget) && widget->isVisibleTo(form);
}

} // namespace

QWidget *FormRevealTarget::choose(const QWidget *form, QWidget *hint,
                                  const QList<QWidget *> &refusedRows)
{
    for (QWidget *row : refusedRows) {
        if (showsIn(form, row))
            return row;
    }
    return showsIn(form, hint) ? hint : nullptr;
}
