#pragma once

#include <QList>

class QScrollArea;
class QWidget;

// The long sheets' answer to a refused submit: their form scrolls until the first row it marks as
// refused, or else its hint, is in view with KitMetrics::revealMargin of the form around it. A
// sheet calls it once the refusal is on show (its hint set and visible).
class FormRefusalReveal
{
public:
    // The widget brought into view, or null when there was nothing to bring (see
    // FormRevealTarget).
    static QWidget *reveal(QScrollArea *area, QWidget *hint,
                           const QList<QWidget *> &refusedRows = {});
};
