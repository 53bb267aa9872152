#pragma once

// What a chip, capsule or tile is drawn on.
enum class ChipSurface { Dark, Light };
