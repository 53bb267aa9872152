#include "ProjectPerson.h"

#include "TrimmedKey.h"

#include <QHashFunctions>

namespace {

// The trimmed text, sharing the text itself when it has no surrounding blanks.
QString trimmedShared(const QString &text, QStringView trimmed)
{
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

// The receiver's trimmed non-empty value, else the other's, else none.
void prefer(std::optional<QString> &mine, const std::optional<QString> &theirs)
{
    if (const QStringView a = trimmedView(mine); !a.isEmpty()) {
        mine = trimmedShared(*mine, a);
        return;
    }
    if (const QStringView b = trimmedView(theirs); !b.isEmpty()) {
        mine = trimmedShared(*theirs, b);
        return;
    }
    mine.reset();
}

} // namespace

bool ProjectPerson::sameAs(const ProjectPerson &other) const
{
    const QStringView myId = trimmedView(id);
    if (!myId.isEmpty() && myId == trimmedView(other.id))
        return true;
    const QStringView myName = QStringView(name).trimmed();
    return !myName.isEmpty() && myName == QStringView(other.name).trimmed();
}

ProjectPerson ProjectPerson::merged(const ProjectPerson &other) const
{
    ProjectPerson result = *this;
    result.merge(other);
    return result;
}

void ProjectPerson::merge(const ProjectPerson &other)
{
    if (const QStringView myName = QStringView(name).trimmed(); !myName.isEmpty())
        name = trimmedShared(name, myName);
    else
        name = trimmedShared(other.name, QStringView(other.name).trimmed());
    prefer(avatarUrl, other.avatarUrl);
    prefer(id, other.id);
    if (avatarColor.isEmpty())
        avatarColor = other.avatarColor;
}

size_t qHash(const ProjectPerson &person, size_t seed)
{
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
    QString nameSpare;
    const QString &name = trimmedKey(person.name, nameSpare);
    if (name.isEmpty())
        return;
    QString idSpare;
    const QString &id = trimmedKey(person.id, idSpare);
    // The first entry of the same person: the first with the name, or an earlier one with the id.
    qsizetype same = m_firstByName.value(name, -1);
    if (!id.isEmpty()) {
        if (const auto byId = m_firstById.constFind(id);
            byId != m_firstById.cend() && (same < 0 || *byId < same))
            same = *byId;
    }
    if (same < 0) {
        m_firstByName.insert(name, m_people.size());
        if (!id.isEmpty())
            m_firstById.insert(id, m_people.size());
        m_people << person;
        return;
    }
    ProjectPerson &entry = m_people[same];
    const bool hadId = !trimmedView(entry.id).isEmpty();
    entry.merge(person);
    // An entry without an id takes the person's: it is now found by that id too.
    if (!hadId && entry.id) {
        const auto known = m_firstById.constFind(*entry.id);
        if (known == m_firstById.cend() || *known > same)
            m_firstById.insert(*entry.id, same);
    }
}
