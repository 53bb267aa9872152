#include "AuthFieldCard.h"

AuthFieldCard::AuthFieldCard(QWidget *parent)
    : TaskSurfaceCard(0, 8, 16, 28, parent)
{ }
