/*
 * Holds the answer for one organisation and writes it as a JSON object.
 */
#include "AccountDeletionChoice.h"

AccountDeletionChoice::AccountDeletionChoice(QString orgId, QString revision, QString action,
                                             QString successorId, bool confirmDissolution)
    : m_orgId(std::move(orgId))
    , m_revision(std::move(revision))
    , m_action(std::move(action))
    , m_successorId(std::move(successorId))
    , m_confirmDissolution(confirmDissolution)
{ }

// Clears the successor even when the action is unchanged, so call setSuccessorId afterwards.
void AccountDeletionChoice::setAction(const QString &action)
{
    m_action = action;
    m_successorId.clear();
}

// All five keys are written whatever the action; without a successor, successorId is an empty
// string.
QJsonObject AccountDeletionChoice::toJson() const
{
    return {{QStringLiteral("orgId"), m_orgId},
            {QStringLiteral("revision"), m_revision},
            {QStringLiteral("action"), m_action},
            {QStringLiteral("successorId"), m_successorId},
            {QStringLiteral("confirmDissolution"), m_confirmDissolution}};
}
