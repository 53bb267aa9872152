#pragma once

#include "TaskSurfaceCard.h"

// The white card that groups sign-in rows.
class AuthFieldCard : public TaskSurfaceCard
{
    Q_OBJECT

public:
    explicit AuthFieldCard(QWidget *parent = nullptr);
};
