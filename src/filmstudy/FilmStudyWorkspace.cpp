/*
 * Decides which editor the film-study form works on. select and adoptSaved find or make an editor
 * and hand it to attach, which moves the one `changed` connection over to it; sync picks a row and
 * goes through select. select, sync and discardCurrentDraft do nothing while the current editor is
 * working, whereas adoptSaved and switchScope don't ask.
 */
#include "FilmStudyWorkspace.h"

#include "FilmStudyRecord.h"

FilmStudyWorkspace::FilmStudyWorkspace(QObject *parent)
    : QObject(parent)
{ }

bool FilmStudyWorkspace::isBusy() const
{
    return m_current && m_current->isWorking();
}

void FilmStudyWorkspace::select(const FilmStudyRecord &record)
{
    if (isBusy())
        return;
    // An existing editor is kept if it holds unsaved changes, already has this record, or has a
    // newer one: a clean draft at version 3 stays for an incoming version 2 and is replaced for
    // version 4.
    FilmStudyEditor::Pointer editor = m_drafts.value(record.id);
    const bool keep = editor
        && (editor->hasUnsavedChanges() || editor->record() == record
            || (editor->record() && record.version < editor->record()->version));
    if (!keep) {
        editor = FilmStudyEditor::make(record);
        m_drafts.insert(record.id, editor);
    }
    const bool moved = m_selectedID != record.id;
    m_selectedID = record.id;
    if (m_current == editor) {
        if (moved)
            emit changed();
        return;
    }
    attach(editor);
}

void FilmStudyWorkspace::sync(const QList<FilmStudyRecord> &rows)
{
    if (isBusy())
        return;
    if (rows.isEmpty()) {
        if (!m_selectedID && !m_current)
            return;
        m_selectedID.reset();
        detach();
        emit changed();
        return;
    }
    for (const FilmStudyRecord &row : rows) {
        if (m_selectedID && row.id == *m_selectedID) {
            select(row);
            return;
        }
    }
    select(rows.first());
}

void FilmStudyWorkspace::adoptSaved(const FilmStudyRecord &record)
{
    FilmStudyEditor::Pointer editor = FilmStudyEditor::make(record);
    m_drafts.insert(record.id, editor);
    m_selectedID = record.id;
    attach(editor);
}

void FilmStudyWorkspace::discardCurrentDraft(const QList<FilmStudyRecord> &visibleRows)
{
    if (isBusy())
        return;
    // m_selectedID stays set, so sync reopens the same record with a fresh editor while its row is
    // visible.
    if (m_selectedID)
        m_drafts.remove(*m_selectedID);
    detach();
    emit changed();
    sync(visibleRows);
}

void FilmStudyWorkspace::switchScope(const QString &key)
{
    if (key == m_scope)
        return;
    detach();
    m_selectedID.reset();
    m_drafts.clear();
    m_scope = key;
    emit changed();
}

void FilmStudyWorkspace::removeDraft(const QString &id)
{
    m_drafts.remove(id);
}

void FilmStudyWorkspace::attach(const FilmStudyEditor::Pointer &editor)
{
    if (m_current == editor)
        return;
    QObject::disconnect(m_observation);
    m_current = editor;
    // The connection dies with either side, so a late announcement reaches nobody.
    m_observation
        = connect(editor.data(), &FilmStudyEditor::changed, this, &FilmStudyWorkspace::changed);
    emit changed();
}

void FilmStudyWorkspace::detach()
{
    // Emits nothing; the callers announce the change themselves.
    QObject::disconnect(m_observation);
    m_observation = {};
    m_current.reset();
}
