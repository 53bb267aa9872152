/*
 * Turns the people directory into a hash and copies names, avatar addresses and colours from it
 * into tasks and projects. build() makes the index once, and the fill functions then look people
 * up by id. A person who is not in the index leaves the target's fields as they were. An empty
 * directory name never replaces a held one, whereas the avatar address is taken even when empty.
 */
#include "DirectoryIndex.h"

#include "AccountProject.h"
#include "TodayTask.h"

DirectoryIndex::Index DirectoryIndex::build(const QList<KelvraPerson> &people)
{
    Index index;
    for (const KelvraPerson &person : people) {
        // A missing id becomes an empty string and is skipped below. A person with id " 7 " and
        // profileId "p7" ends up under both "7" and "p7".
        const QString id = person.id.value_or(QString()).trimmed();
        if (!id.isEmpty())
            index.insert(id, person);
        if (!person.profileId.isEmpty())
            index.insert(person.profileId, person);
    }
    return index;
}

void DirectoryIndex::fillTask(TodayTask &task, const Index &index)
{
    // Reads go through a const reference so that they pick the const accessors; the non-const
    // assigneeName() hands out something writable and is called only when the name has to change.
    const TodayTask &held = task;
    if (!held.assigneeIds().isEmpty()) {
        const auto hit = index.constFind(held.assigneeIds().constFirst());
        if (hit != index.cend()) {
            if (!hit->name.isEmpty() && !holdsValue(held.assigneeName(), hit->name))
                task.assigneeName() = hit->name;
            task.setAssigneeAvatarUrl(hit->avatarUrl);
            if (!hit->avatarColor.isEmpty())
                task.setAssigneeAvatarColor(hit->avatarColor);
        }
    }
    if (task.producerId()) {
        const auto hit = index.constFind(*task.producerId());
        if (hit != index.cend()) {
            if (!hit->name.isEmpty())
                task.setProducerName(hit->name);
            task.setProducerAvatarUrl(hit->avatarUrl);
            if (!hit->avatarColor.isEmpty())
                task.setProducerAvatarColor(hit->avatarColor);
        }
    }
    const auto owner = index.constFind(task.taskOwnerId());
    if (owner != index.cend()) {
        if (!owner->name.isEmpty())
            task.setTaskOwnerName(owner->name);
        task.setTaskOwnerAvatarUrl(owner->avatarUrl);
        task.setTaskOwnerAvatarColor(owner->avatarColor);
    }
}

AccountProject DirectoryIndex::fillProject(const AccountProject &project, const Index &index)
{
    // The fill works on a copy, so the caller's project stays as it was.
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
    // Shared by members and owners: a person without an id, or with one the index lacks, is passed
    // over and keeps the details already there.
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
