#pragma once

#include "FilmStudyRecord.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <optional>

// The editable copy of one film study, the model a form binds to. Its id is new for every
// editor, so a new editor always starts a fresh form; a save in flight keeps it alive.
class FilmStudyEditor final : public QObject
{
    Q_OBJECT
public:
    using Pointer = QSharedPointer<FilmStudyEditor>;

    explicit FilmStudyEditor(std::optional<FilmStudyRecord> record = std::nullopt);
    // Deleted later, never while a signal of its own runs.
    static Pointer make(std::optional<FilmStudyRecord> record = std::nullopt);

    const QString &id() const { return m_id; }
    const std::optional<FilmStudyRecord> &record() const { return m_record; }
    const QString &videoUrl() const { return m_videoUrl; }
    const QString &coreTheme() const { return m_coreTheme; }
    const QString &explanation() const { return m_explanation; }
    bool isWorking() const { return m_isWorking; }

    void setVideoUrl(const QString &text);
    void setCoreTheme(const QString &text);
    void setExplanation(const QString &text);
    void setWorking(bool working);

    // Texts compared exactly: a lone space is a change.
    bool hasUnsavedChanges() const;

signals:
    void changed();

private:
    void assign(QString &field, const QString &text);

    QString m_id;
    std::optional<FilmStudyRecord> m_record;
    QString m_videoUrl;
    QString m_coreTheme;
    QString m_explanation;
    bool m_isWorking = false;
};
