#pragma once

#include "SheetCircleButton.h"

// The header's terminate button: a white stop mark on a red circle with the sheet buttons'
// white rim and shadow.
class TaskTerminationButton : public SheetCircleButton
{
    Q_OBJECT
public:
    explicit TaskTerminationButton(QWidget *parent = nullptr);

protected:
    void paintButton(QPainter &painter) override;
};
