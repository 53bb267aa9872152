#pragma once

#include <optional>

// The process-wide window mode shared by the chrome and the placement: whether the window is
// in its sign-in mode, which mode was last applied, and whether the animated change between
// the two runs now.
struct WindowModeState
{
    bool authWindowMode = true;
    std::optional<bool> appliedAuthMode; // absent until the chrome first applies a mode
    bool windowModeTransitionActive = false;

    static WindowModeState &shared();
};
