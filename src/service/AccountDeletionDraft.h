#pragma once

#include "AccountDeletionChoice.h"
#include "AccountDeletionRequirement.h"

#include <QList>

// What the deletion form edits: the plan as read, one choice per organisation in plan order, and
// one consent for every dissolution. Any change of a choice withdraws the consent.
struct AccountDeletionDraft
{
    QList<AccountDeletionRequirement> requirements;
    QList<AccountDeletionChoice> choices;
    bool dissolutionAccepted = false;

    // Nothing chosen in advance, not even where only one action is possible.
    explicit AccountDeletionDraft(QList<AccountDeletionRequirement> plan = {});

    // The first choice of that organisation, if any.
    const AccountDeletionChoice *choiceFor(const QString &orgId) const;
    // Sets the action and successor of the organisation's choice and withdraws the consent; an
    // organisation outside the plan changes nothing.
    void setChoice(const QString &orgId, const QString &action, const QString &successorId);
    // The choices as sent: each dissolution carries the one consent, each hand-over false.
    QList<AccountDeletionChoice> submittedChoices() const;
    bool hasDissolveChoice() const;
    bool isValid() const;

    bool operator==(const AccountDeletionDraft &other) const = default;
};
