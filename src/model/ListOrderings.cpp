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

// Names as a file browser orders them: case- and width-blind first, then, for names that differ
// only in case or width, a fixed order between them (case- and width-aware, then by code unit).
struct NameOrder
{
    QCollator blind = ListOrderings::nameCollator();
    QCollator exact = [] {
        QCollator collator = ListOrderings::nameCollator();
        collator.setCaseSensitivity(Qt::CaseSensitive);
        return collator;
    }();

    int compare(const QString &a, const QString &b) const
    {
        if (const int order = blind.compare(a, b); order != 0 || a == b)
            return order;
        if (const int order = exact.compare(a, b); order != 0)
            return order;
        return QString::compare(a, b, Qt::CaseSensitive);
    }
};

bool boardOrder(const NameOrder &names, const ListOrderings::RankedProject &a,
                const ListOrderings::RankedProject &b)
{
    if (a.second != b.second)
        return a.second > b.second;
    return names.compare(a.first.name, b.first.name) < 0;
}

} // namespace

void ListOrderings::sortPublishedVideosInPlace(QList<PublishedVideo> &videos, VideoOrder order)
{
    std::stable_sort(videos.begin(), videos.end(), order);
}

bool ListOrderings::projectBoardOrder(const RankedProject &a, const RankedProject &b)
{
    return boardOrder(NameOrder(), a, b);
}

void ListOrderings::sortProjectListInPlace(QList<RankedProject> &projects)
{
    const NameOrder names;
    std::stable_sort(
        projects.begin(), projects.end(),
        [&](const RankedProject &a, const RankedProject &b) { return boardOrder(names, a, b); });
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
