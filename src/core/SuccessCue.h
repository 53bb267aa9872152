#pragma once

#include <functional>

// The system's success feedback after a completed step (a stage passed on, a task or project
// created). The program installs its player once; without one nothing plays. Models call
// play() once per change of the value that marks the success.
namespace SuccessCue {
using Player = std::function<void()>;
// Replaces the player; an empty one plays nothing.
void setPlayer(Player player);
void play();
} // namespace SuccessCue
