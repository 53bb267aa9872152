#pragma once

// The three-valued state of a project's cooperation, from its cooperation status word.
enum class CooperationPhase { Running, NotStarted, Ended };
