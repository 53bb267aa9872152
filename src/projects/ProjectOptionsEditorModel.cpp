/*
 * Keeps the state of editing one option list and sends its changes to the store. Rename and delete
 * each have a target; confirming either goes through saveOption, which allows one write at a time
 * and reports whether it succeeded. The target is cleared only after success, so a failed write
 * leaves the panel or the confirmation open with its feedback. Changes of the store are passed on
 * as changed, which makes views read the list again.
 */
#include "ProjectOptionsEditorModel.h"

#include "ProjectOperations.h"
#include "ProjectOptionRequest.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

ProjectOptionsEditorModel::ProjectOptionsEditorModel(SessionStore *store,
                                                     const ProjectOptionEditorRoute &route,
                                                     QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_route(route)
{
    if (m_store)
        connect(m_store, &SessionStore::changed, this, &ProjectOptionsEditorModel::changed);
}

QString ProjectOptionsEditorModel::listLabel() const
{
    return m_route.isCategories() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目分类"))
                                  : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "签约类型"));
}

QList<ProjectOption> ProjectOptionsEditorModel::visibleOptions() const
{
    if (!m_store)
        return {};
    const ProjectOptions &options = m_store->projectOptions();
    QList<ProjectOption> visible;
    for (const ProjectOption &option :
         m_route.isCategories() ? options.categories : options.contracts) {
        if (option.enabled)
            visible << option;
    }
    return visible;
}

qint64 ProjectOptionsEditorModel::currentRevision() const
{
    // The 0 never reaches a request, because saveOption gives up first when there is no store.
    return m_store ? m_store->projectOptions().revision : 0;
}

void ProjectOptionsEditorModel::setName(const QString &name)
{
    m_name = name;
    emit changed();
}

bool ProjectOptionsEditorModel::isInConfirmation(const ProjectOption &option) const
{
    return m_deleteTarget && *m_deleteTarget == option.id;
}

void ProjectOptionsEditorModel::tapOption(const ProjectOption &option)
{
    if (isInConfirmation(option)) {
        m_deleteTarget.reset();
        emit changed();
        return;
    }
    m_renameTarget = option;
    m_name = option.name;
    m_feedback.clear();
    // The revision is taken with the name the user sees. If the panel opens at revision 7 and the
    // list moves to 8 meanwhile, the rename is still sent with 7.
    m_renameRevision = currentRevision();
    emit changed();
}

void ProjectOptionsEditorModel::beginDelete(const ProjectOption &option)
{
    // There is one target, so beginning on another row moves the confirmation there.
    m_deleteTarget = option.id;
    emit changed();
}

void ProjectOptionsEditorModel::cancelDelete()
{
    m_deleteTarget.reset();
    emit changed();
}

void ProjectOptionsEditorModel::closeRenamePanel()
{
    m_renameTarget.reset();
    emit changed();
}

// The option comes by value because the coroutine outlives the call, and a reference could dangle
// after the wait.
QCoro::Task<bool> ProjectOptionsEditorModel::saveOption(ProjectOption option,
                                                        std::optional<QString> name,
                                                        std::optional<bool> enabled,
                                                        qint64 revision)
{
    if (m_busy || !m_store)
        co_return false;
    QPointer<ProjectOptionsEditorModel> self(this);
    QPointer<SessionStore> store = m_store;
    // The generation marks the sign-in the write began under. If it was 3 at the start and is 4
    // afterwards, the outcome belongs to an earlier session and neither closes nor reports
    // anything here.
    const quint64 generation = store->authenticationGeneration();
    m_busy = true;
    m_feedback.clear();
    emit changed();
    ProjectOptionRequest request;
    request.id = option.id;
    request.kind = m_route.kind;
    request.revision = revision;
    request.name = name;
    request.enabled = enabled;
    const Outcome<void> outcome = co_await settle(store->projects().saveProjectOption(request));
    // The model may be destroyed during the wait, so no member is touched before this check.
    if (!self)
        co_return false;
    m_busy = false;
    // A write for an account that went reports nothing here.
    if (!store || store->authenticationGeneration() != generation) {
        emit changed();
        co_return false;
    }
    if (!outcome.succeeded()) {
        m_feedback = failureText(outcome.failure(), StoreFailure::defaultMessage());
        emit changed();
        co_return false;
    }
    emit changed();
    co_return true;
}

QCoro::Task<void> ProjectOptionsEditorModel::confirmRename()
{
    if (!m_renameTarget || m_name.trimmed().isEmpty())
        co_return;
    QPointer<ProjectOptionsEditorModel> self(this);
    const bool saved = co_await saveOption(*m_renameTarget, m_name, std::nullopt, m_renameRevision);
    if (self && saved) {
        m_renameTarget.reset();
        emit changed();
    }
}

QCoro::Task<void> ProjectOptionsEditorModel::confirmDelete(ProjectOption option)
{
    QPointer<ProjectOptionsEditorModel> self(this);
    // Deleting means writing enabled as false and sending no name; visibleOptions leaves the value
    // out once the store's list carries that. Unlike a rename, it uses the revision current at the
    // confirming click.
    const bool saved = co_await saveOption(option, std::nullopt, false, currentRevision());
    if (self && saved) {
        m_deleteTarget.reset();
        emit changed();
    }
}
