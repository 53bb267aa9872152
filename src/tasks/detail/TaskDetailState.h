#pragma once

#include "ProjectPerson.h"
#include "TaskDetailDraft.h"
#include "TodayTask.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The stored fields of the task detail overlay. Hints hold localisation keys or the service's
// own texts; they become text only where the overlay shows them.
struct TaskDetailState
{
    TodayTask task;
    bool allowsRestore = false;
    QString openedPhase;

    // People.
    ProjectPerson selectedAssignee;
    bool isAssigneePickerOpen = false;
    std::optional<QString> assigneeHint;
    bool isSavingAssignee = false;
    QList<ProjectPerson> scriptShooters;
    QHash<QString, ProjectPerson> editById;
    std::optional<int> pickingShooterIndex;
    std::optional<QString> pickingChildId;
    std::optional<int> pickingEditorIndex;
    bool pickingSharedNext = false;
    bool splitWriters = false;
    bool splitNextWriters = false;
    ProjectPerson sharedNextPerson;

    // Content and script.
    QString draftContent;
    bool isSavingContent = false;
    std::optional<QString> contentHint;
    QString draftScript;
    QStringList draftScripts;
    bool isSavingScript = false;
    std::optional<QString> scriptHint;
    int scriptQuantity = 1;
    QStringList scriptTitles;
    QString savedRemark;
    QStringList savedScriptValues;

    // Publish links, covers and captions per row.
    QStringList publishLinks;
    QStringList publishCovers;
    QStringList publishCaptions;

    // Subtasks and drafts.
    bool isAddingChild = false;
    QSet<int> completedSubtasks;
    QHash<QString, QString> childTitleDrafts;
    QHash<QString, bool> childCompletedOverrides;
    QSet<QString> savingChildIds;
    std::optional<QString> childHint;
    QList<TodayTask> localChildren;
    QHash<QString, TaskDetailDraft> savedDrafts;
    QList<TodayTask> pendingDeletedChildren;
    bool draftReady = false;
    bool showsDiscardPrompt = false;

    // Focus.
    bool isContentFocused = false;
    bool isScriptFocused = false;
    std::optional<int> focusedScriptLink;
    std::optional<int> focusedScriptTitle;
    std::optional<QString> focusedChildTitle;

    static constexpr int maxScriptQuantity = 20;
};
