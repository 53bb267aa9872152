#include "ListOrderings.h"

#include "AccountProject.h"
#include "PublishedVideo.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

QCollator ListOrderings::nameCollator()
{
    // The C locale collates by code unit in Qt; names then follow the root order instead.
    const QLocale current;
    QCollator collator(current.language() == QLocale::C
                           ? QLocale(QLocale::English, QLocale::UnitedStates)
                           : current);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setIgnorePunctuation(false);
    return collator;
}

namespace {

bool boardOrder(const QCollator &collator, const ListOrderings::RankedProject &a,
                const ListOrderings::RankedProject &b)
{
    if (a.second != b.second)
        return a.second > b.second;
    return collator.compare(a.first.name, b.first.name) < 0;
}

} // namespace

void ListOrderings::sortPublishedVideosInPlace(QList<PublishedVideo> &videos, VideoOrder order)
{
    std::stable_sort(videos.begin(), videos.end(), order);
}

bool ListOrderings::projectBoardOrder(const RankedProject &a, const RankedProject &b)
{
    return boardOrder(nameCollator(), a, b);
}

void ListOrderings::sortProjectListInPlace(QList<RankedProject> &projects)
{
    const QCollator collator = nameCollator();
    std::stable_sort(
        projects.begin(), projects.end(),
        [&](const RankedProject &a, const RankedProject &b) { return boardOrder(collator, a, b); });
}

int ListOrderings::healthPriority(const QString &healthWord)
{
    if (healthWord == QStringLiteral("已超期"))
        return 6;
    if (healthWord == QStringLiteral("时间不足"))
        return 3;
    if (healthWord == QStringLiteral("未设置核销量"))
        return 1;
    return 0;
}
