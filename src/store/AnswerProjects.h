#pragma once

#include "AccountProject.h"
#include "AnswerDigest.h"
#include "ProjectOptions.h"

#include <QList>

#include <optional>

struct ProjectsReply;

// A projects answer as the store applies it: each record made into its undecorated project once,
// a catalogue or choice record that repeats an item standing for that item. Kept for a later run
// over the same answer, it holds no records.
struct AnswerProjects
{
    QList<AccountProject> items;
    // The catalogue, when the answer has one of its own, and the choices, in their order: each
    // the position of the item it repeats, or -1 for the next project of its own list.
    bool catalogIsItems = true;
    QList<qsizetype> catalogRepeats;
    QList<AccountProject> ownCatalog;
    QList<qsizetype> choiceRepeats;
    QList<AccountProject> ownChoices;

    bool unavailable = false;
    std::optional<qint64> pendingCooperationCount;
    bool customerTypesAvailable = true;
    std::optional<ProjectOptions> projectOptions;
    AnswerDigest answerDigest;

    static AnswerProjects of(const ProjectsReply &reply);
    // The catalogue's undecorated projects; the items' when it is theirs.
    QList<AccountProject> catalog() const;
    // The projects a run links its tasks to: the catalogue's, else the items'.
    QList<AccountProject> linking() const;
};
