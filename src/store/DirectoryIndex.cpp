#include "DirectoryIndex.h"

#include "AccountProject.h"
#include "TodayTask.h"

DirectoryIndex::Index DirectoryIndex::build(const QList<KelvraPerson> &people)
{
    Index index;
    for (const KelvraPerson &person : people) {
        const QString id = person.id.value_or(QString()).trimmed();
        if (!id.isEmpty())
            index.insert(id, person);
        if (!person.profileId.isEmpty())
            index.insert(person.profileId, person);
    }
    return index;
}

TodayTask DirectoryIndex::fillTask(const TodayTask &task, const Index &index)
{
    TodayTask filled = task;
    if (!filled.assigneeIds.isEmpty()) {
        const auto hit = index.constFind(filled.assigneeIds.first());
        if (hit != index.cend()) {
            if (!hit->name.isEmpty())
                filled.assigneeName = hit->name;
            filled.assigneeAvatarUrl = hit->avatarUrl;
            if (!hit->avatarColor.isEmpty())
                filled.assigneeAvatarColor = hit->avatarColor;
        }
    }
    if (filled.producerId) {
        const auto hit = index.constFind(*filled.producerId);
        if (hit != index.cend()) {
            if (!hit->name.isEmpty())
                filled.producerName = hit->name;
            filled.producerAvatarUrl = hit->avatarUrl;
            if (!hit->avatarColor.isEmpty())
                filled.producerAvatarColor = hit->avatarColor;
        }
    }
    const auto owner = index.constFind(filled.taskOwnerId);
    if (owner != index.cend()) {
        if (!owner->name.isEmpty())
            filled.taskOwnerName = owner->name;
        filled.taskOwnerAvatarUrl = owner->avatarUrl;
        filled.taskOwnerAvatarColor = owner->avatarColor;
    }
    return filled;
}

AccountProject DirectoryIndex::fillProject(const AccountProject &project, const Index &index)
{
    AccountProject filled = project;
    if (filled.producerId) {
        const auto hit = index.constFind(*filled.producerId);
        if (hit != index.cend()) {
            if (!hit->name.isEmpty())
                filled.producer = hit->name;
            filled.producerAvatarUrl = hit->avatarUrl;
            if (!hit->avatarColor.isEmpty())
                filled.producerAvatarColor = hit->avatarColor;
        }
    }
    const auto fillPeople = [&index](QList<ProjectPerson> &people) {
        for (ProjectPerson &person : people) {
            if (!person.id)
                continue;
            const auto hit = index.constFind(*person.id);
            if (hit == index.cend())
                continue;
            if (!hit->name.isEmpty())
                person.name = hit->name;
            person.avatarUrl = hit->avatarUrl;
            if (!hit->avatarColor.isEmpty())
                person.avatarColor = hit->avatarColor;
        }
    };
    fillPeople(filled.memberAvatars);
    fillPeople(filled.owners);
    return filled;
}
