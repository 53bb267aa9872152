#pragma once

#include "KelvraDateTimeWheel.h"

// The deadline picker of task and project fields: the wheel with the field's settings.
class KelvraDeadlinePicker : public KelvraDateTimeWheel
{
    Q_OBJECT
public:
    explicit KelvraDeadlinePicker(const Clock &clock, QWidget *parent = nullptr);
};
