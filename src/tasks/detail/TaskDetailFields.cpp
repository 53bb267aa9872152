/*
 * Keeps the overlay's typed text as drafts next to the values last counted as saved, so that an
 * edit shows as the difference between the two. Script links, script titles, publish links, covers
 * and captions are separate lists indexed by the same row, so a change to the subtask list has to
 * reach them through takeChildren, resyncFromChildren, addRow or removeRow. Setters for typed text
 * announce the change through the context. The row and after-save updates stay silent, and a
 * caller that wants the views refreshed has to signal itself.
 */
#include "TaskDetailFields.h"

#include "AccountProject.h"
#include "TaskDetailContext.h"
#include "TaskDetailModel.h"
#include "TaskDetailModelHelpers.h"
#include "WebLinks.h"

#include <algorithm>

using namespace TaskDetailHelpers;

// Works from the task passed in and must not ask the hub, which is still building its flows in its
// own constructor at this point. Only the publish lists, the assignee and the single script draft
// are filled here; the remark and the script rows follow when the hub calls takeChildren.
TaskDetailFields::TaskDetailFields(const TaskDetailContext &context, const TodayTask &task)
    : m_context(context)
{
    // children() comes first, allChildren() stands in when that is empty, and the task itself is
    // the last resort, so the lists below get at least one entry.
    QList<TodayTask> listed = task.children().isEmpty() ? task.allChildren() : task.children();
    if (listed.isEmpty())
        listed = {task};
    const auto fillPublish = [&](QStringList &list, auto field) {
        list.clear();
        // In the publish stage the whole task shares one row: its own value, or the first child's
        // when it has none. A task with three children thus starts with one publish row in that
        // stage and with three in another.
        if (task.stage().names(Stage::Publish)) {
            std::optional<QString> value = field(task);
            if (!value && !listed.isEmpty())
                value = field(listed.first());
            list << value.value_or(QString());
            return;
        }
        for (const TodayTask &child : listed)
            list << field(child).value_or(QString());
    };
    fillPublish(m_state.publishLinks, [](const TodayTask &t) { return t.publishUrl(); });
    fillPublish(m_state.publishCovers, [](const TodayTask &t) { return t.coverURL(); });
    fillPublish(m_state.publishCaptions, [](const TodayTask &t) { return t.caption(); });
    m_state.selectedAssignee = TaskDetailHelpers::assigneePerson(task);
    m_state.draftScript = task.scriptUrl().value_or(QString());
}

// The task's own project text wins over the matched project's name, except when it starts with
// "rec" and the match has a name. "rec12" matched to a project named "Spring" gives "Spring";
// without a match "rec12" itself is returned.
QString TaskDetailFields::projectName() const
{
    const TaskDetailModel &hub = m_context.hub();
    const QString t = hub.liveTask().project().trimmed();
    const std::optional<AccountProject> project = hub.taskProject();
    const QString p = project ? project->name.trimmed() : QString();
    if (t.isEmpty())
        return p;
    return t.startsWith(QStringLiteral("rec")) && !p.isEmpty() ? p : t;
}

// Each part falls back on its own, so the name can come from the project and the id from the task.
// A blank name, colour or id in the project counts as missing, while the avatar address falls back
// only when the project has none set. The project is matched from the live task, but the fallback
// values come from the task the hub holds.
ProjectPerson TaskDetailFields::projectLeader() const
{
    const TaskDetailModel &hub = m_context.hub();
    const std::optional<AccountProject> project = hub.taskProject();
    const TodayTask &task = hub.state().task;
    ProjectPerson leader;
    const QString producer = project ? project->producer.trimmed() : QString();
    leader.name = producer.isEmpty() ? task.producerName() : producer;
    leader.avatarUrl = project && project->producerAvatarUrl
        ? std::optional<QString>(project->producerAvatarUrl)
        : std::optional<QString>(task.producerAvatarUrl());
    const QString colour = project ? project->producerAvatarColor.trimmed() : QString();
    leader.avatarColor = colour.isEmpty() ? task.producerAvatarColor() : colour;
    const QString id = project && project->producerId ? project->producerId->trimmed() : QString();
    leader.id = id.isEmpty() ? task.producerId().value_or(QString()) : id;
    return leader;
}

// The first row that holds a usable web link wins, even after rows of other text. With the rows
// "", "notes" and a valid link the result is the link; with only "" and "notes" it is the empty
// first row. The single draft counts only when there are no rows.
QString TaskDetailFields::primaryScriptLink() const
{
    for (const QString &entry : m_state.draftScripts) {
        const QString text = entry.trimmed();
        if (normalizedWebLink(text))
            return text;
    }
    if (!m_state.draftScripts.isEmpty())
        return m_state.draftScripts.first().trimmed();
    return m_state.draftScript;
}

bool TaskDetailFields::scriptLinkDiffers(const QString &text) const
{
    return text.trimmed() != primaryScriptLink();
}

bool TaskDetailFields::hasValidScriptLink() const
{
    for (const QString &entry : m_state.draftScripts) {
        if (normalizedWebLink(entry))
            return true;
    }
    return false;
}

// savedRemark is stored trimmed wherever it is set, so the draft is trimmed here too and outer
// spaces do not count as an edit.
bool TaskDetailFields::remarkChanged() const
{
    return m_state.draftContent.trimmed() != m_state.savedRemark;
}

// value() gives an empty string for a row outside the list, so a view may ask for a row that has
// no entry yet.
QString TaskDetailFields::captionText(int row) const
{
    return m_state.publishCaptions.value(row);
}

QString TaskDetailFields::publishLinkText(int row) const
{
    return m_state.publishLinks.value(row);
}

std::optional<QString> TaskDetailFields::openableLink(const QString &text)
{
    return normalizedWebLink(text.trimmed());
}

void TaskDetailFields::setRemarkText(const QString &text)
{
    // Counts the Unicode line breaks one character at a time: line feed to carriage return, next
    // line, and the line and paragraph separators. A carriage return with its line feed therefore
    // counts as two.
    static const auto breaks = [](const QString &value) {
        qsizetype count = 0;
        for (const QChar c : value) {
            const char16_t u = c.unicode();
            if ((u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029)
                ++count;
        }
        return count;
    };
    TaskFieldsState &s = m_state;
    // Both the break count and the length must grow by exactly one. "ab" becoming "a\nb" is stored
    // as "ab" and ends the focus, while a pasted "a\nb" replacing an empty draft grows by three
    // characters and keeps its break.
    if (breaks(text) == breaks(s.draftContent) + 1 && text.size() == s.draftContent.size() + 1) {
        // A typed Return ends the editing and stores no line break.
        QString result = text;
        for (qsizetype i = result.size() - 1; i >= 0; --i) {
            const char16_t u = result.at(i).unicode();
            if ((u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029) {
                result.remove(i, 1);
                break;
            }
        }
        s.draftContent = result;
        s.isContentFocused = false;
    } else {
        s.draftContent = text;
    }
    m_context.notify();
}

void TaskDetailFields::setCaptionText(int row, const QString &text)
{
    if (row < 0)
        return;
    // The list has to reach the row before the indexed write below, because operator[] past the
    // end of a list is undefined.
    growTo(m_state.publishCaptions, row, QString());
    m_state.publishCaptions[row] = text;
    m_context.notify();
}

void TaskDetailFields::setPublishLinkText(int row, const QString &text)
{
    if (row < 0)
        return;
    QString value = text;
    // A link is a single line, so a pasted one that was wrapped is joined again: "abc\ndef"
    // becomes "abcdef".
    value.remove(QLatin1Char('\n'));
    value.remove(QLatin1Char('\r'));
    growTo(m_state.publishLinks, row, QString());
    m_state.publishLinks[row] = value;
    m_context.notify();
}

// Replaces the row's text with the first web link found in it, which drops words pasted around a
// link. Text without a link stays as typed, and then no change is announced.
void TaskDetailFields::filterPublishLink(int row)
{
    if (row < 0 || row >= m_state.publishLinks.size())
        return;
    if (const std::optional<QString> link = firstWebLink(m_state.publishLinks.at(row))) {
        m_state.publishLinks[row] = *link;
        m_context.notify();
    }
}

void TaskDetailFields::setScriptLinkText(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('\n'));
    t.remove(QLatin1Char('\r'));
    // The one typed text is copied to every subtask's row, three copies for three subtasks.
    // Without subtasks there is still one row, because primaryScriptLink and hasValidScriptLink
    // read the rows first.
    const int count = std::max(1, int(m_context.hub().subtasks().state().localChildren.size()));
    m_state.draftScripts = QStringList();
    for (int i = 0; i < count; ++i)
        m_state.draftScripts << t;
    // The hints are looked at only after the rows are filled, since clearScriptHintsWhenLinked
    // judges by the rows and not by draftScript.
    const bool changedScript = m_state.draftScript != t;
    m_state.draftScript = t;
    if (changedScript)
        clearScriptHintsWhenLinked();
    m_context.notify();
}

void TaskDetailFields::setContentFocused(bool focused)
{
    m_state.isContentFocused = focused;
}

// An unchanged focus returns early and sends no signal. Passing no index leaves a focused child
// title alone, so a focus-out that arrives after the title took the focus does not take it away
// again.
void TaskDetailFields::setFocusedScriptLink(std::optional<int> index)
{
    if (m_state.focusedScriptLink == index)
        return;
    m_state.focusedScriptLink = index;
    m_state.isScriptFocused = index.has_value();
    // One text field holds the focus at a time.
    if (index)
        m_state.focusedChildTitle.reset();
    m_context.notify();
}

void TaskDetailFields::setFocusedChildTitle(const std::optional<QString> &childId)
{
    if (m_state.focusedChildTitle == childId)
        return;
    m_state.focusedChildTitle = childId;
    if (childId) {
        m_state.focusedScriptLink.reset();
        m_state.isScriptFocused = false;
    }
    m_context.notify();
}

void TaskDetailFields::clearFocus()
{
    m_state.isContentFocused = false;
    clearScriptFocus();
}

void TaskDetailFields::clearScriptFocus()
{
    m_state.isScriptFocused = false;
    m_state.focusedScriptLink.reset();
    m_state.focusedScriptTitle.reset();
    m_state.focusedChildTitle.reset();
}

void TaskDetailFields::setSelectedAssignee(const ProjectPerson &person)
{
    m_state.selectedAssignee = person;
}

void TaskDetailFields::clearAssigneeHint()
{
    m_state.assigneeHint.reset();
}

void TaskDetailFields::setScriptHint(const std::optional<QString> &hint)
{
    m_state.scriptHint = hint;
}

// One usable link in any row is enough to lift both the stage actions' blocking hint and the hint
// kept here. It sends no signal itself; setScriptLinkText does that afterwards.
void TaskDetailFields::clearScriptHintsWhenLinked()
{
    if (hasValidScriptLink()) {
        m_context.hub().stageActions().setBlockingHint(false);
        m_state.scriptHint.reset();
    }
}

void TaskDetailFields::setScriptLinks(const QStringList &links)
{
    m_state.draftScripts = links;
}

void TaskDetailFields::setScriptTitle(int row, const QString &title)
{
    growTo(m_state.scriptTitles, row, QString());
    m_state.scriptTitles[row] = title;
}

// Has to run after takeChildren, which fills the drafts but leaves the saved values alone. Run
// earlier, it would record the old drafts, and a task opened with a remark would count as edited
// at once.
void TaskDetailFields::takeOpeningValues()
{
    m_state.savedRemark = m_state.draftContent.trimmed();
    m_state.savedScriptValues.clear();
    for (const QString &entry : std::as_const(m_state.draftScripts))
        m_state.savedScriptValues << entry.trimmed();
}

// No value means the script links were not part of the save, so their drafts and saved values stay
// as they are. An empty list is different: it clears both.
void TaskDetailFields::takeSavedValues(const std::optional<QStringList> &scriptLinks)
{
    m_state.savedRemark = m_state.draftContent.trimmed();
    if (scriptLinks) {
        m_state.draftScripts = *scriptLinks;
        m_state.savedScriptValues = *scriptLinks;
        // Comes after the rows are replaced because primaryScriptLink reads them. With an empty
        // list it returns draftScript itself, which then keeps its text.
        m_state.draftScript = primaryScriptLink();
    }
}

// The quantity may exceed the rows: 5 ordered with two children gives scriptQuantity 5 but two
// script rows. The publish lists and the saved values are not touched.
void TaskDetailFields::takeChildren(const QList<TodayTask> &children, int quantity)
{
    m_state.draftScripts.clear();
    m_state.scriptTitles.clear();
    for (const TodayTask &child : children) {
        m_state.draftScripts << child.scriptUrl().value_or(QString());
        m_state.scriptTitles << child.note().trimmed();
    }
    m_state.draftContent = TodayTask::joinedTaskRemarks(children);
    m_state.scriptQuantity = std::max(quantity, int(children.size()));
}

// Throws away every typed value and counts the children's values as saved, so unsaved text is
// lost. The publish lists get one row per child here, also where the constructor made a single
// shared row.
void TaskDetailFields::resyncFromChildren(const QList<TodayTask> &children)
{
    TaskFieldsState &s = m_state;
    s.draftScripts.clear();
    s.publishCaptions.clear();
    s.publishCovers.clear();
    s.publishLinks.clear();
    s.scriptTitles.clear();
    for (const TodayTask &child : children) {
        s.draftScripts << child.scriptUrl().value_or(QString());
        s.publishCaptions << child.caption().value_or(QString());
        s.publishCovers << child.coverURL().value_or(QString());
        s.publishLinks << child.publishUrl().value_or(QString());
        s.scriptTitles << child.note();
    }
    s.savedScriptValues = s.draftScripts;
    s.scriptQuantity = int(children.size());
    s.draftContent = TodayTask::joinedTaskRemarks(children);
    s.savedRemark = s.draftContent.trimmed();
}

// Appends one entry to every list, so lists of equal length stay equal and the new subtask has the
// same index in each. The count is the caller's total after the addition.
void TaskDetailFields::addRow(const TodayTask &child, int count)
{
    m_state.scriptQuantity = count;
    m_state.scriptTitles << child.note();
    m_state.draftScripts << child.scriptUrl().value_or(QString());
    m_state.publishLinks << QString();
    m_state.publishCovers << QString();
    m_state.publishCaptions << QString();
}

void TaskDetailFields::removeRow(int row, int remaining)
{
    TaskFieldsState &s = m_state;
    s.focusedChildTitle.reset();
    // The lists can differ in length, as when several subtasks share one publish row, so each is
    // checked by itself. The row must not be negative.
    if (row < s.scriptTitles.size())
        s.scriptTitles.removeAt(row);
    if (row < s.draftScripts.size())
        s.draftScripts.removeAt(row);
    s.scriptQuantity = std::max(1, remaining);
    for (QStringList *list : {&s.publishLinks, &s.publishCovers, &s.publishCaptions}) {
        if (row < list->size())
            list->removeAt(row);
        // A publish list keeps at least one empty row: removing the only row leaves {""}. The
        // script lists may become empty.
        if (list->isEmpty())
            *list = QStringList {QString()};
    }
}

void TaskDetailFields::resizeScriptTitles(int count)
{
    while (m_state.scriptTitles.size() < count)
        m_state.scriptTitles << QString();
    // A negative count is treated as 0; compared as it is, the loop would go on removing from an
    // empty list.
    while (m_state.scriptTitles.size() > std::max(count, 0))
        m_state.scriptTitles.removeLast();
}

// When a subtask's id is replaced while its title is being typed, the focus follows to the new id.
// Without a focused title nothing matches and nothing changes.
void TaskDetailFields::renameChild(const QString &oldId, const QString &newId)
{
    if (m_state.focusedChildTitle == oldId)
        m_state.focusedChildTitle = newId;
}

// The live caption replaces the row's text even when it is empty, while an empty cover is ignored
// so that a cover already shown stays.
void TaskDetailFields::takeLivePublishRow(int row, const QString &caption, const QString &cover)
{
    TaskFieldsState &s = m_state;
    if (row < s.publishCaptions.size() && s.publishCaptions.at(row) != caption)
        s.publishCaptions[row] = caption;
    if (!cover.isEmpty() && row < s.publishCovers.size() && s.publishCovers.at(row) != cover)
        s.publishCovers[row] = cover;
}

// Only fills gaps, unlike takeLivePublishRow: the cover replaces an empty entry or one marked
// "own-cover:", and the caption goes only into an empty row, so typed text survives.
void TaskDetailFields::takeServerPublishRow(int row, const QString &caption, const QString &cover)
{
    TaskFieldsState &s = m_state;
    if (row >= 0 && row < s.publishCovers.size() && !cover.isEmpty()) {
        const QString entry = s.publishCovers.at(row);
        if (entry.isEmpty() || entry.startsWith(QStringLiteral("own-cover:")))
            s.publishCovers[row] = cover;
    }
    if (row >= 0 && row < s.publishCaptions.size() && !caption.isEmpty()
        && s.publishCaptions.at(row).isEmpty())
        s.publishCaptions[row] = caption;
}

// A row that was removed while the save was running is ignored.
void TaskDetailFields::setPublishLinkAfterSave(int row, const QString &link)
{
    if (row < m_state.publishLinks.size())
        m_state.publishLinks[row] = link;
}

// Does not ask remarkChanged: a draft with unsaved text is overwritten as well, so the caller has
// to settle that first. The saved value moves along, which keeps the new text from counting as an
// edit.
bool TaskDetailFields::takeLiveRemark(const QString &joined)
{
    if (m_state.draftContent == joined)
        return false;
    m_state.draftContent = joined;
    m_state.savedRemark = joined.trimmed();
    return true;
}
