/*
 * Fixes the widget's size once, rounding width and matching height to whole pixels.
 */
#include "BrandWordmark.h"

#include <cmath>

BrandWordmark::BrandWordmark(double width, QWidget *parent)
    : Wordmark(parent)
{
    setObjectName(QStringLiteral("brandWordmark"));
    setFixedSize(int(std::round(width)), int(std::round(heightForWidthF(width))));
}
