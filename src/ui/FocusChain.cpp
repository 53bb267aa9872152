/*
 * Gathers the Tab stops into one run, then links that run into the focus chain at the holder's
 * place.
 */
#include "FocusChain.h"

#include <QWidget>

bool FocusChain::takesTab(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

void FocusChain::placeRun(QWidget *holder, const QList<QWidget *> &stops)
{
    // Each of `stops` with the stops inside it (a row's button), in the order they were made.
    QList<QWidget *> run;
    for (QWidget *stop : stops) {
        if (takesTab(stop))
            run << stop;
        for (QWidget *inner : stop->findChildren<QWidget *>()) {
            if (takesTab(inner) && !inner->isWindow())
                run << inner;
        }
    }
    if (run.isEmpty())
        return;
    QWidget *before = holder->previousInFocusChain();
    // Walks the circular chain backwards. Coming round to the holder means no outside stop exists;
    // the run is then only linked within itself.
    while (before != holder && (!takesTab(before) || holder->isAncestorOf(before)))
        before = before->previousInFocusChain();
    if (before != holder)
        QWidget::setTabOrder(before, run.constFirst());
    for (qsizetype i = 1; i < run.size(); ++i)
        QWidget::setTabOrder(run.at(i - 1), run.at(i));
}
