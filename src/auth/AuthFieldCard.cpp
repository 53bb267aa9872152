/*
 * Wraps a sign-in row in its own card, and that card in a shake.
 */
#include "AuthFieldCard.h"

#include "FieldShake.h"

AuthFieldCard::AuthFieldCard(QWidget *parent)
    : TaskSurfaceCard(0, 8, 16, 28, parent)
{ }

FieldShake *AuthFieldCard::inShake(QWidget *row)
{
    auto *card = new AuthFieldCard;
    card->addContent(row);
    return new FieldShake(card);
}
