/*
 * Holds the one installed player and calls it on play(), unless it is empty.
 */
#include "SuccessCue.h"

namespace {

SuccessCue::Player &installed()
{
    static SuccessCue::Player player;
    return player;
}

} // namespace

void SuccessCue::setPlayer(Player player)
{
    installed() = std::move(player);
}

void SuccessCue::play()
{
    if (installed())
        installed()();
}
