/*
 * Decides when two entries mean the same person and folds them into one. Both the single merge and
 * ProjectPeopleMerger end in mergeInto, which fills the gaps of the earlier entry from the later
 * one. The merger's hashes map trimmed ids and names to positions in m_people, which stay valid
 * because entries are only appended.
 */
#include "ProjectPerson.h"

#include "TrimmedKey.h"

#include <QHashFunctions>

namespace {

// The pointer refers into the optional and lasts only while that value does.
const QString *valueOf(const std::optional<QString> &text)
{
    return text ? &*text : nullptr;
}

// The receiver's trimmed non-empty value, else the other's, else none.
void prefer(std::optional<QString> &mine, const QString *theirs)
{
    if (const QStringView a = trimmedView(mine); !a.isEmpty()) {
        // Trimming can only shorten, so equal sizes mean the value is already trimmed and no new
        // string is needed.
        if (a.size() != mine->size())
            mine = a.toString();
        return;
    }
    if (const QStringView b = theirs ? quickTrimmed(*theirs) : QStringView(); !b.isEmpty())
        mine = trimmedShared(*theirs, b);
    else
        mine.reset();
}

// The person merged with another one given by its values, the person's non-empty values preferred.
void mergeInto(ProjectPerson &person, const QString &name, const QString *avatarUrl,
               const QString *id, const QString &avatarColor)
{
    if (const QStringView myName = quickTrimmed(person.name); !myName.isEmpty()) {
        if (myName.size() != person.name.size())
            person.name = myName.toString();
    } else {
        person.name = trimmedShared(name, quickTrimmed(name));
    }
    prefer(person.avatarUrl, avatarUrl);
    prefer(person.id, id);
    // The colour is not trimmed; only a truly empty one is replaced.
    if (person.avatarColor.isEmpty())
        person.avatarColor = avatarColor;
}

} // namespace

bool ProjectPerson::sameAs(const ProjectPerson &other) const
{
    const QStringView myId = trimmedView(id);
    if (!myId.isEmpty() && myId == trimmedView(other.id))
        return true;
    // Differing ids do not rule out a match: ids "7" and "8" with the same name are one person.
    const QStringView myName = quickTrimmed(name);
    return !myName.isEmpty() && myName == quickTrimmed(other.name);
}

ProjectPerson ProjectPerson::merged(const ProjectPerson &other) const
{
    ProjectPerson result = *this;
    result.merge(other);
    return result;
}

void ProjectPerson::merge(const ProjectPerson &other)
{
    mergeInto(*this, other.name, valueOf(other.avatarUrl), valueOf(other.id), other.avatarColor);
}

size_t qHash(const ProjectPerson &person, size_t seed)
{
    // has_value is hashed as well because operator== tells an absent value from an empty one,
    // while value_or makes them alike.
    return qHashMulti(seed, person.name, person.avatarUrl.value_or(QString()),
                      person.avatarUrl.has_value(), person.id.value_or(QString()),
                      person.id.has_value(), person.avatarColor);
}

QList<ProjectPerson> mergedProjectPeople(const QList<ProjectPerson> &people)
{
    ProjectPeopleMerger merger;
    for (const ProjectPerson &person : people)
        merger.add(person);
    return merger.people();
}

void ProjectPeopleMerger::add(const ProjectPerson &person)
{
    add(person.name, valueOf(person.avatarUrl), valueOf(person.id), person.avatarColor);
}

void ProjectPeopleMerger::add(const QString &name, const QString *avatarUrl, const QString *id,
                              const QString &avatarColor)
{
    QString nameSpare;
    const QString &nameKey = trimmedKey(name, nameSpare);
    // A person without a name is dropped even when an id is present.
    if (nameKey.isEmpty())
        return;
    QString idSpare;
    const QString &idKey = id ? trimmedKey(*id, idSpare) : idSpare;
    // The first entry of the same person: the first with the name, or an earlier one with the id.
    qsizetype same = m_firstByName.value(nameKey, -1);
    // When name and id point to different entries the lower position wins: name at 3 and id at 1
    // gives 1.
    if (!idKey.isEmpty()) {
        if (const auto byId = m_firstById.constFind(idKey);
            byId != m_firstById.cend() && (same < 0 || *byId < same))
            same = *byId;
    }
    if (same < 0) {
        // Both keys take the size before the append, which is the new entry's position.
        m_firstByName.insert(nameKey, m_people.size());
        if (!idKey.isEmpty())
            m_firstById.insert(idKey, m_people.size());
        m_people << ProjectPerson {name, avatarUrl ? std::optional(*avatarUrl) : std::nullopt,
                                   id ? std::optional(*id) : std::nullopt, avatarColor};
        return;
    }
    ProjectPerson &entry = m_people[same];
    // Must be read before the merge, which may fill in the id.
    const bool hadId = !trimmedView(entry.id).isEmpty();
    mergeInto(entry, name, avatarUrl, id, avatarColor);
    // An entry without an id takes the person's: it is now found by that id too.
    if (!hadId && entry.id) {
        // Take A without id at 0, B with id 7 at 1, then A with id 7. The name gives 0, which
        // takes id 7 although entry 1 has it. The two entries stay separate, m_sharedIds is set,
        // and id 7 now leads to 0, the first entry holding it.
        const auto known = m_firstById.constFind(*entry.id);
        if (known == m_firstById.cend()) {
            m_firstById.insert(*entry.id, same);
        } else {
            // Another entry has that id already.
            m_sharedIds = true;
            if (*known > same)
                m_firstById.insert(*entry.id, same);
        }
    }
}
