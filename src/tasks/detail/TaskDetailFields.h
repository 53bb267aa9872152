#pragma once

#include "ProjectPerson.h"
#include "TodayTask.h"

#include <QString>
#include <QStringList>

#include <optional>

class TaskDetailContext;

struct TaskFieldsState
{
    ProjectPerson selectedAssignee;
    std::optional<QString> assigneeHint;
    bool isSavingAssignee = false;

    QString draftContent;
    bool isSavingContent = false;
    std::optional<QString> contentHint;
    QString savedRemark;

    QString draftScript;
    QStringList draftScripts;
    bool isSavingScript = false;
    std::optional<QString> scriptHint;
    int scriptQuantity = 1;
    QStringList scriptTitles;
    QStringList savedScriptValues;

    // Publish links, covers and captions per row.
    QStringList publishLinks;
    QStringList publishCovers;
    QStringList publishCaptions;

    bool isContentFocused = false;
    bool isScriptFocused = false;
    std::optional<int> focusedScriptLink;
    std::optional<int> focusedScriptTitle;
    std::optional<QString> focusedChildTitle;
};

// The header and the typed fields of the overlay: the project and its leader, the task's
// person, the remark, the script links and titles, the publish links, covers and captions per
// row, and which field holds the focus. Rows follow the subtask list.
class TaskDetailFields
{
public:
    TaskDetailFields(const TaskDetailContext &context, const TodayTask &task);

    const TaskFieldsState &state() const { return m_state; }
    QString projectName() const;
    ProjectPerson projectLeader() const;
    QString primaryScriptLink() const;
    bool scriptLinkDiffers(const QString &text) const;
    bool hasValidScriptLink() const;
    bool remarkChanged() const;
    QString captionText(int row) const;
    QString publishLinkText(int row) const;
    // The address to open, only for http(s) links with a host.
    static std::optional<QString> openableLink(const QString &text);

    // What the views tell as the member types, focuses or leaves a field.
    void setRemarkText(const QString &text);
    void setCaptionText(int row, const QString &text);
    void setPublishLinkText(int row, const QString &text);
    void filterPublishLink(int row);
    void setScriptLinkText(const QString &text);
    void setContentFocused(bool focused);
    void setFocusedScriptLink(std::optional<int> index);
    void setFocusedChildTitle(const std::optional<QString> &childId);
    void clearFocus();
    // The script fields give up the focus; the remark keeps it.
    void clearScriptFocus();

    // The other flows' marks on the fields.
    void setSelectedAssignee(const ProjectPerson &person);
    void clearAssigneeHint();
    void setScriptHint(const std::optional<QString> &hint);
    void clearScriptHintsWhenLinked();
    void setScriptLinks(const QStringList &links);
    void setScriptTitle(int row, const QString &title);
    // The remark and script values as the overlay opened count as saved.
    void takeOpeningValues();
    // After a save: the remark counts as saved, and the script links when given.
    void takeSavedValues(const std::optional<QStringList> &scriptLinks);

    // Rows follow the subtask list and the live task.
    void takeChildren(const QList<TodayTask> &children, int quantity);
    void resyncFromChildren(const QList<TodayTask> &children);
    void addRow(const TodayTask &child, int count);
    void removeRow(int row, int remaining);
    void resizeScriptTitles(int count);
    void renameChild(const QString &oldId, const QString &newId);
    void takeLivePublishRow(int row, const QString &caption, const QString &cover);
    void takeServerPublishRow(int row, const QString &caption, const QString &cover);
    void setPublishLinkAfterSave(int row, const QString &link);
    // The live remark replaces an unedited one; true when it differed.
    bool takeLiveRemark(const QString &joined);

private:
    friend class TaskDetailTestAccess;

    const TaskDetailContext &m_context;
    TaskFieldsState m_state;
};
