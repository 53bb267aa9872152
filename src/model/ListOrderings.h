#pragma once

#include <QList>
#include <QString>

#include <utility>

class QCollator;

struct AccountProject;
struct PublishedVideo;

// The stable orders of published videos and of the projects board.
class ListOrderings
{
public:
    using VideoOrder = bool (*)(const PublishedVideo &, const PublishedVideo &);
    using RankedProject = std::pair<AccountProject, int>;

    // Names in the current locale's file-browser order: digits by value, case ignored.
    static QCollator nameCollator();

    static void sortPublishedVideosInPlace(QList<PublishedVideo> &videos, VideoOrder order);

    // Higher priority first; equal priorities by name in the current locale's file-browser order.
    static bool projectBoardOrder(const RankedProject &a, const RankedProject &b);
    static void sortProjectListInPlace(QList<RankedProject> &projects);
    // 6 for "已超期", 3 for "时间不足", 1 for "未设置核销量", else 0.
    static int healthPriority(const QString &healthWord);
};
