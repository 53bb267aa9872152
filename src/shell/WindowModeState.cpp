/*
 * Holds one state per process, created on the first call.
 */
#include "WindowModeState.h"

WindowModeState &WindowModeState::shared()
{
    static WindowModeState state;
    return state;
}
