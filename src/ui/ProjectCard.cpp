#include "ProjectCard.h"

#include "KitLocale.h"
#include "KitText.h"

QString ProjectCard::periodText() const
{
    if (!cycleCaption.isEmpty())
        return cycleCaption;
    if (!startDate.isEmpty()) {
        return endDate.isEmpty() ? startDate + QStringLiteral(" 起")
                                 : startDate + QStringLiteral(" — ") + endDate;
    }
    return endDate;
}

QString ProjectCard::progressText() const
{
    if (targetProgressLabel)
        return *targetProgressLabel;
    return QStringLiteral("剩 ") + QString::number(remainingCount) + QStringLiteral(" 条");
}

QString ProjectCard::monthlyText() const
{
    return KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "本月已发 %lld 条")),
                                {QString::number(monthlyPublished.value_or(0))});
}
