#include "ProjectPerson.h"

#include <QHashFunctions>

namespace {

QString trimmedOrEmpty(const std::optional<QString> &text)
{
    return text ? text->trimmed() : QString();
}

std::optional<QString> preferred(const std::optional<QString> &mine,
                                 const std::optional<QString> &theirs)
{
    const QString a = trimmedOrEmpty(mine);
    if (!a.isEmpty())
        return a;
    const QString b = trimmedOrEmpty(theirs);
    if (!b.isEmpty())
        return b;
    return std::nullopt;
}

} // namespace

bool ProjectPerson::sameAs(const ProjectPerson &other) const
{
    const QString myId = trimmedOrEmpty(id);
    const QString otherId = trimmedOrEmpty(other.id);
    if (!myId.isEmpty() && !otherId.isEmpty() && myId == otherId)
        return true;
    const QString myName = name.trimmed();
    return !myName.isEmpty() && myName == other.name.trimmed();
}

ProjectPerson ProjectPerson::merged(const ProjectPerson &other) const
{
    ProjectPerson result;
    const QString myName = name.trimmed();
    result.name = myName.isEmpty() ? other.name.trimmed() : myName;
    result.avatarUrl = preferred(avatarUrl, other.avatarUrl);
    result.id = preferred(id, other.id);
    result.avatarColor = avatarColor.isEmpty() ? other.avatarColor : avatarColor;
    return result;
}

size_t qHash(const ProjectPerson &person, size_t seed)
{
    return qHashMulti(seed, person.name, person.avatarUrl.value_or(QString()),
                      person.avatarUrl.has_value(), person.id.value_or(QString()),
                      person.id.has_value(), person.avatarColor);
}

QList<ProjectPerson> mergedProjectPeople(const QList<ProjectPerson> &people)
{
    QList<ProjectPerson> kept;
    for (const ProjectPerson &person : people) {
        if (person.name.trimmed().isEmpty())
            continue;
        auto same = std::find_if(kept.begin(), kept.end(), [&](const ProjectPerson &earlier) {
            return earlier.sameAs(person);
        });
        if (same != kept.end())
            *same = same->merged(person);
        else
            kept.append(person);
    }
    return kept;
}
