#include "FocusChain.h"

#include <QWidget>

void FocusChain::placeRun(QWidget *holder, const QList<QWidget *> &stops)
{
    QList<QWidget *> run;
    for (QWidget *stop : stops) {
        if (stop->focusPolicy() & Qt::TabFocus)
            run << stop;
    }
    if (run.isEmpty())
        return;
    QWidget *before = holder->previousInFocusChain();
    while (before != holder
           && (!(before->focusPolicy() & Qt::TabFocus) || holder->isAncestorOf(before)))
        before = before->previousInFocusChain();
    if (before != holder)
        QWidget::setTabOrder(before, run.constFirst());
    for (qsizetype i = 1; i < run.size(); ++i)
        QWidget::setTabOrder(run.at(i - 1), run.at(i));
}
