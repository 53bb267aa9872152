#pragma once

#include "FilmStudyEditor.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

struct FilmStudyRecord;

// The film-study page's lasting state: the selected record, the editor the form shows and one
// editor per record opened under the current scope, so typed text survives page switches.
// Emits `changed` on its own changes and on every change of the current editor.
class FilmStudyWorkspace final : public QObject
{
    Q_OBJECT
public:
    explicit FilmStudyWorkspace(QObject *parent = nullptr);

    const FilmStudyEditor::Pointer &current() const { return m_current; }
    const std::optional<QString> &selectedID() const { return m_selectedID; }
    const QString &scope() const { return m_scope; }
    const QHash<QString, FilmStudyEditor::Pointer> &drafts() const { return m_drafts; }
    // The current editor is saving.
    bool isBusy() const;

    // Never moves away from an editor that is saving.
    void select(const FilmStudyRecord &record);
    // Keeps the selection on a shown row: the selected one, else the first.
    void sync(const QList<FilmStudyRecord> &rows);
    void adoptSaved(const FilmStudyRecord &record);
    void discardCurrentDraft(const QList<FilmStudyRecord> &visibleRows);
    // A new key drops selection, current editor and every draft.
    void switchScope(const QString &key);
    // The draft of a deleted record.
    void removeDraft(const QString &id);

signals:
    void changed();

private:
    void attach(const FilmStudyEditor::Pointer &editor);
    void detach();

    FilmStudyEditor::Pointer m_current;
    std::optional<QString> m_selectedID;
    QString m_scope;
    QHash<QString, FilmStudyEditor::Pointer> m_drafts;
    QMetaObject::Connection m_observation;
};
