/*
 * Turns a project's raw figures into the localized lines shown on its tile.
 */
#include "ProjectCard.h"

#include "KitLocale.h"
#include "KitText.h"

// Empty when the caption and both dates are empty, which the tiles take as the sign to leave out
// the period capsule.
QString ProjectCard::periodText() const
{
    if (!cycleCaption.isEmpty())
        return cycleCaption;
    if (!startDate.isEmpty()) {
        return endDate.isEmpty()
            ? KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "%@ 起")), {startDate})
            : startDate + QStringLiteral(" — ") + endDate;
    }
    return endDate;
}

QString ProjectCard::progressText() const
{
    // A label that is set but empty still wins over the remaining count.
    if (targetProgressLabel)
        return *targetProgressLabel;
    return KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "剩 %lld 条")),
                                {QString::number(remainingCount)});
}

QString ProjectCard::monthlyText() const
{
    return KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "本月已发 %lld 条")),
                                {QString::number(monthlyPublished.value_or(0))});
}
