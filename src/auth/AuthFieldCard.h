#pragma once

#include "TaskSurfaceCard.h"

class FieldShake;

// The white card that groups sign-in rows.
class AuthFieldCard : public TaskSurfaceCard
{
    Q_OBJECT

public:
    explicit AuthFieldCard(QWidget *parent = nullptr);

    // The row in a field card of its own, in a shake.
    static FieldShake *inShake(QWidget *row);
};
