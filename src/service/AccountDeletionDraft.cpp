/*
 * Keeps the form's choices in step with the deletion plan. The constructor makes one blank choice
 * per requirement, setChoice fills them in, and submittedChoices merges the separate consent into
 * a copy, which isValid then checks against the plan.
 */
#include "AccountDeletionDraft.h"

#include <algorithm>

AccountDeletionDraft::AccountDeletionDraft(QList<AccountDeletionRequirement> plan)
    : requirements(std::move(plan))
{
    choices.reserve(requirements.size());
    // Reads the member because plan has been moved from. The copied revision is what isSatisfiedBy
    // later compares.
    for (const AccountDeletionRequirement &requirement : std::as_const(requirements))
        choices.append(AccountDeletionChoice(requirement.orgId, requirement.revision));
}

const AccountDeletionChoice *AccountDeletionDraft::choiceFor(const QString &orgId) const
{
    const auto found
        = std::find_if(choices.cbegin(), choices.cend(),
                       [&](const AccountDeletionChoice &c) { return c.orgId() == orgId; });
    // The pointer leads into choices, so it must not be kept across a change to that list.
    return found == choices.cend() ? nullptr : &*found;
}

void AccountDeletionDraft::setChoice(const QString &orgId, const QString &action,
                                     const QString &successorId)
{
    for (AccountDeletionChoice &choice : choices) {
        if (choice.orgId() != orgId)
            continue;
        // The action goes first because setAction clears the successor; the other order would lose
        // it.
        choice.setAction(action);
        choice.setSuccessorId(successorId);
        dissolutionAccepted = false;
        return;
    }
}

QList<AccountDeletionChoice> AccountDeletionDraft::submittedChoices() const
{
    QList<AccountDeletionChoice> sent = choices;
    // With consent given, a dissolve choice is sent with true and a handover with false. The
    // stored choices stay untouched.
    for (AccountDeletionChoice &choice : sent)
        choice.setConfirmDissolution(choice.action() == AccountDeletionChoice::dissolve
                                     && dissolutionAccepted);
    return sent;
}

bool AccountDeletionDraft::hasDissolveChoice() const
{
    return std::any_of(choices.cbegin(), choices.cend(), [](const AccountDeletionChoice &c) {
        return c.action() == AccountDeletionChoice::dissolve;
    });
}

bool AccountDeletionDraft::isValid() const
{
    // Checks the merged copy, since the consent lives in dissolutionAccepted and setChoice does
    // not write it into the stored choices.
    return deletionChoicesAreValid(requirements, submittedChoices());
}
