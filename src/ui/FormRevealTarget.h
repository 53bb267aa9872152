#pragma once

#include <QList>

class QWidget;

// What a refused submit brings into view in a scrolled form: the first of the rows the form marks
// as refused that is on show in it, else the hint while it is on show; nothing otherwise (a
// refusal whose hint sits outside the scrolled form is already in view). "On show" is what the
// form would show once it is on screen, so it is decided before the sheet is shown too.
class FormRevealTarget
{
public:
    static QWidget *choose(const QWidget *form, QWidget *hint,
                           const QList<QWidget *> &refusedRows = {});
};
