#pragma once

#include <QFont>

// The system font of the client: Noto Sans CJK, sized in logical pixels (the design's points).
class KelvraFonts
{
public:
    static QFont system(double size, QFont::Weight weight = QFont::Normal);
    static QString family();
};
