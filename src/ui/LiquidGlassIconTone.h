#pragma once

// How a glass icon is toned: grey with a strong highlight, its own colours, or its colours
// under a highlight that fades out downwards.
enum class LiquidGlassIconTone { Muted, Solid, Gradient };
