/*
 * Picks a tint by page kind and pairs it with one base shared by all kinds.
 */
#include "PageWashKind.h"

std::pair<QColor, QColor> pageWashGradientColors(PageWashKind kind)
{
    const QColor base(238, 241, 244);
    switch (kind) {
    case PageWashKind::Home:
        return {QColor(197, 230, 216), base};
    case PageWashKind::Tasks:
        return {QColor(201, 220, 239), base};
    case PageWashKind::Notice:
        return {QColor(226, 230, 236), base};
    case PageWashKind::Projects:
        return {QColor(196, 228, 224), base};
    case PageWashKind::Profile:
        return {QColor(212, 220, 228), base};
    }
    // Reached only by a value outside the enumerators, which gets the same colours as Notice.
    return {QColor(226, 230, 236), base};
}
