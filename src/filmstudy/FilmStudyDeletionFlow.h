#pragma once

#include "FilmStudyDeletion.h"
#include "FilmStudyRecord.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <optional>

class FilmStudyPageModel;
class SessionStore;

// Deleting a film study without confirmation and undoing the last deletion: one request at a
// time, the undo bar's deletion and the failure line above the list.
class FilmStudyDeletionFlow final : public QObject
{
    Q_OBJECT
public:
    FilmStudyDeletionFlow(FilmStudyPageModel &page, SessionStore *store, QObject *parent = nullptr);

    // A deletion or restore runs.
    bool isMutating() const { return m_request.has_value(); }
    // A key or the service's text; empty for none.
    const QString &hint() const { return m_hint; }
    void clearHint();
    // The one deletion the bar can undo.
    const std::optional<FilmStudyDeletion> &lastDeletion() const { return m_lastDeletion; }

    QCoro::Task<void> deleteRecord(FilmStudyRecord record);
    // Sends the deletion's own id and version back.
    QCoro::Task<void> undoDeletion();
    void reset();

signals:
    void changed();

private:
    void finishMutation(const QUuid &id);

    FilmStudyPageModel &m_page;
    QPointer<SessionStore> m_store;
    std::optional<QUuid> m_request;
    QString m_hint;
    std::optional<FilmStudyDeletion> m_lastDeletion;
};
