#pragma once

class QFont;

// The six text roles of the kit, each one size and weight.
enum class KelvraTextRole { Display, Title, Headline, Body, Caption, Micro };

QFont fontForRole(KelvraTextRole role);
