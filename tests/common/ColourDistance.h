#pragma once

#include <QRgb>
#include <QtGlobal>

#include <algorithm>

// How many levels two colours lie apart in their colour channels, the most of the three.
inline int colourDistance(QRgb a, QRgb b)
{
    return std::max({qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                     qAbs(qBlue(a) - qBlue(b))});
}
