/*
 * Hands the clock and parent to the wheel unchanged, adding nothing.
 */
#include "KelvraDeadlinePicker.h"

KelvraDeadlinePicker::KelvraDeadlinePicker(const Clock &clock, QWidget *parent)
    : KelvraDateTimeWheel(clock, parent)
{ }
