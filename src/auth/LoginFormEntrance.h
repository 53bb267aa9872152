#pragma once

class QWidget;

// Fades a freshly shown form column in while it rises `rise` points, after `delay` seconds
// (ease-out 0.28 s); under reduced motion it only fades, over 0.08 s, without delay.
class LoginFormEntrance
{
public:
    static void apply(QWidget *column, double rise, double delay);
};
