/*
 * Reads the deletion plan from the server's answer and judges whether a set of choices settles it.
 * readDeletionRequirements unpacks the array, list and fromJson build the requirements, and
 * deletionChoicesAreValid later asks each one through isSatisfiedBy. Reading is strict about what
 * identifies an organisation and throws there, but falls back to defaults for names, counts and
 * flags.
 */
#include "AccountDeletionRequirement.h"

#include "AccountDeletionChoice.h"
#include "JsonReading.h"
#include "KelvraAPIError.h"

#include <cmath>

namespace {

KelvraAPIError incompleteRequirement()
{
    return KelvraAPIError::unavailable(
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "组织交接资料不完整，请刷新重试")));
}

// An integer only: a fraction, a numeric string or null is not one.
qint64 wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // Up to 9.0e15 a double still holds whole numbers exactly, as the limit for that is 2^53,
    // about 9.007e15. So 3.0 gives 3, while 3.5 and 1e16 give 0.
    if (std::trunc(number) != number || std::abs(number) > 9.0e15)
        return 0;
    return qint64(number);
}

} // namespace

// Entries without a usable id are skipped instead of failing the plan, and of two with the same id
// the first wins. A missing name becomes a general word, so the candidate can still be chosen.
QList<AccountSuccessor> AccountSuccessor::list(const QJsonArray &json)
{
    QList<AccountSuccessor> successors;
    QSet<QString> seen;
    for (const QJsonValue &value : json) {
        const QJsonObject entry = value.toObject();
        const QJsonValue id = entry.value(QLatin1String("id"));
        if (!id.isString() || id.toString().isEmpty() || seen.contains(id.toString()))
            continue;
        seen.insert(id.toString());
        const QJsonValue name = entry.value(QLatin1String("name"));
        successors << AccountSuccessor {id.toString(),
                                        name.isString()
                                            ? name.toString()
                                            : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "成员"))};
    }
    return successors;
}

// Throws when the organisation id or revision is missing, empty or not a string, when the id was
// already seen, or when candidates is not an array of objects. The caller's set carries the ids
// from one call to the next.
AccountDeletionRequirement AccountDeletionRequirement::fromJson(const QJsonObject &json,
                                                                QSet<QString> &seenOrgIds)
{
    const QJsonValue orgId = json.value(QLatin1String("orgId"));
    const QJsonValue revision = json.value(QLatin1String("revision"));
    if (!orgId.isString() || orgId.toString().isEmpty() || seenOrgIds.contains(orgId.toString()))
        throw incompleteRequirement();
    if (!revision.isString() || revision.toString().isEmpty())
        throw incompleteRequirement();
    const QJsonValue candidates = json.value(QLatin1String("candidates"));
    if (!candidates.isArray() || !jsonObjectArray(candidates))
        throw incompleteRequirement();
    // The id is recorded once the checks that can throw are past.
    seenOrgIds.insert(orgId.toString());

    AccountDeletionRequirement requirement;
    requirement.orgId = orgId.toString();
    requirement.revision = revision.toString();
    requirement.candidates = AccountSuccessor::list(candidates.toArray());
    const QJsonValue orgName = json.value(QLatin1String("orgName"));
    requirement.orgName = orgName.isString() ? orgName.toString()
                                             : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "组织"));
    requirement.memberCount = wholeNumber(json.value(QLatin1String("memberCount")));
    // A missing or non-boolean value counts as false, which makes isSatisfiedBy refuse a
    // dissolution.
    requirement.canDissolve = json.value(QLatin1String("canDissolve")).isBool()
        && json.value(QLatin1String("canDissolve")).toBool();
    return requirement;
}

QList<AccountDeletionRequirement> AccountDeletionRequirement::list(const QList<QJsonObject> &json)
{
    // One set for the whole list is what makes a repeated organisation fail. The exception leaves
    // this function, so one bad entry rejects the entire plan.
    QSet<QString> seen;
    QList<AccountDeletionRequirement> requirements;
    requirements.reserve(json.size());
    for (const QJsonObject &element : json)
        requirements << fromJson(element, seen);
    return requirements;
}

bool AccountDeletionRequirement::isSatisfiedBy(const QList<AccountDeletionChoice> &choices) const
{
    const auto choice
        = std::find_if(choices.cbegin(), choices.cend(),
                       [this](const AccountDeletionChoice &c) { return c.orgId() == orgId; });
    if (choice == choices.cend())
        return false;
    // The choice must name the revision this requirement was read with; a choice made for an older
    // plan does not count.
    if (revision.isEmpty() || choice->revision() != revision)
        return false;
    // Dissolving needs both the permission from the plan and the user's consent.
    if (choice->action() == AccountDeletionChoice::dissolve)
        return canDissolve && choice->confirmDissolution();
    if (choice->action() == AccountDeletionChoice::handover) {
        const QString successor = choice->successorId();
        // The successor must be among the candidates, so an organisation with no candidates cannot
        // be handed over.
        return !successor.isEmpty()
            && std::any_of(candidates.cbegin(), candidates.cend(),
                           [&successor](const AccountSuccessor &c) { return c.id == successor; });
    }
    // Reached when no action is chosen yet, or an unknown one is set.
    return false;
}

QList<AccountDeletionRequirement> readDeletionRequirements(const QJsonObject &answer)
{
    // The type is tested first, so a missing key or a value of another type ends in the same error
    // as an array that cannot be read.
    const std::optional<QList<QJsonObject>> elements
        = answer.value(QLatin1String("requirements")).isArray()
        ? jsonObjectArray(answer.value(QLatin1String("requirements")))
        : std::nullopt;
    if (!elements)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无法读取组织交接要求，请刷新重试")));
    return AccountDeletionRequirement::list(*elements);
}

// Needs as many choices as requirements, distinct organisations among the choices, and every
// requirement satisfied. Relies on the requirements having distinct ids, as list ensures. An empty
// plan with no choices is valid.
bool deletionChoicesAreValid(const QList<AccountDeletionRequirement> &requirements,
                             const QList<AccountDeletionChoice> &choices)
{
    if (requirements.size() != choices.size())
        return false;
    QSet<QString> orgIds;
    for (const AccountDeletionChoice &choice : choices)
        orgIds.insert(choice.orgId());
    // Two choices for organisation A against requirements A and B pass the size test but give one
    // distinct id, and fail here.
    if (orgIds.size() != requirements.size())
        return false;
    return std::all_of(requirements.cbegin(), requirements.cend(),
                       [&choices](const AccountDeletionRequirement &requirement) {
                           return requirement.isSatisfiedBy(choices);
                       });
}
