/*
 * Turns a projects reply into projects and stores repeated records as positions in the item list
 * instead of converting them again. Conversion first indexes the items by id, then runs the
 * catalogue and the choices against that index. The catalogue is rebuilt on request from the
 * positions and its own projects.
 */
#include "AnswerProjects.h"

#include "ProjectsReply.h"

#include <QHash>

namespace {

QList<AccountProject> projectsOf(const QList<KelvraProjectRecord> &records)
{
    QList<AccountProject> projects;
    projects.reserve(records.size());
    for (const KelvraProjectRecord &record : records)
        projects << AccountProject::fromRecord(record);
    return projects;
}

// For each record, the position of the item it repeats, or -1; the others' projects go to `own`.
QList<qsizetype> repeatsOf(const QList<KelvraProjectRecord> &records,
                           const QList<KelvraProjectRecord> &items,
                           const QHash<QString, qsizetype> &itemPositions,
                           QList<AccountProject> &own)
{
    QList<qsizetype> positions;
    positions.reserve(records.size());
    for (const KelvraProjectRecord &record : records) {
        const auto found = itemPositions.constFind(record.id);
        // An equal id is not enough: the whole record must match. One with the same id but other
        // content is converted and kept as the list's own.
        if (found != itemPositions.cend() && items.at(*found) == record) {
            positions << *found;
        } else {
            positions << -1;
            own << AccountProject::fromRecord(record);
        }
    }
    return positions;
}

} // namespace

AnswerProjects AnswerProjects::of(const ProjectsReply &reply)
{
    AnswerProjects read;
    read.unavailable = reply.unavailable;
    read.pendingCooperationCount = reply.pendingCooperationCount;
    read.customerTypesAvailable = reply.customerTypesAvailable;
    read.projectOptions = reply.projectOptions;
    read.answerDigest = reply.answerDigest;
    read.items = projectsOf(reply.items);
    // The first item of an id is the one a repeat stands for.
    QHash<QString, qsizetype> itemPositions;
    itemPositions.reserve(reply.items.size());
    for (qsizetype i = 0; i < reply.items.size(); ++i) {
        if (!itemPositions.contains(reply.items.at(i).id))
            itemPositions.insert(reply.items.at(i).id, i);
    }
    // A reply without a catalogue shares the items' list as its catalogue.
    read.catalogIsItems = reply.catalog.constData() == reply.items.constData()
        && reply.catalog.size() == reply.items.size();
    // With a shared list, catalogRepeats stays empty and catalog() returns the items directly.
    if (!read.catalogIsItems)
        read.catalogRepeats = repeatsOf(reply.catalog, reply.items, itemPositions, read.ownCatalog);
    read.choiceRepeats = repeatsOf(reply.choices, reply.items, itemPositions, read.ownChoices);
    return read;
}

QList<AccountProject> AnswerProjects::catalog() const
{
    if (catalogIsItems)
        return items;
    QList<AccountProject> projects;
    projects.reserve(catalogRepeats.size());
    qsizetype own = 0;
    // Each -1 takes the next own project, so both lists must keep the order in which repeatsOf
    // wrote them. Positions 2, -1, 0 give items[2], ownCatalog[0], items[0].
    for (const qsizetype item : catalogRepeats)
        projects << (item >= 0 ? items.at(item) : ownCatalog.at(own++));
    return projects;
}

QList<AccountProject> AnswerProjects::linking() const
{
    // A separate but empty catalogue also falls back to the items.
    return catalogIsItems || catalogRepeats.isEmpty() ? items : catalog();
}
