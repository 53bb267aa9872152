/*
 * Builds the JSON body for a member's leaving; the default successor goes out as "assigneeId", and
 * memberId is not part of the body.
 */
#include "StaffLeaveRequest.h"

#include <QJsonObject>

namespace {

QJsonObject textMap(const QMap<QString, QString> &map)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace

QJsonObject StaffLeaveRequest::toJson() const
{
    QJsonObject body;
    // Decided by presence alone, so a successor set to an empty text is still sent, unlike an
    // empty map.
    if (successorId)
        body.insert(QStringLiteral("assigneeId"), *successorId);
    if (!taskAssignees.isEmpty())
        body.insert(QStringLiteral("taskAssignees"), textMap(taskAssignees));
    if (!projectProducers.isEmpty())
        body.insert(QStringLiteral("projectProducers"), textMap(projectProducers));
    return body;
}
