/*
 * Keeps three working texts beside the record they came from, so edits leave the record as it was
 * and the unsaved check is a plain comparison. The text setters share assign(), which stays silent
 * when nothing changed.
 */
#include "FilmStudyEditor.h"

#include <QUuid>

FilmStudyEditor::FilmStudyEditor(std::optional<FilmStudyRecord> record)
    : m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_record(std::move(record))
{
    if (m_record) {
        m_videoUrl = m_record->videoUrl;
        m_coreTheme = m_record->coreTheme;
        m_explanation = m_record->explanation;
    }
}

FilmStudyEditor::Pointer FilmStudyEditor::make(std::optional<FilmStudyRecord> record)
{
    return Pointer(new FilmStudyEditor(std::move(record)), &QObject::deleteLater);
}

void FilmStudyEditor::assign(QString &field, const QString &text)
{
    // A view that writes the same text back while handling `changed` ends here instead of looping.
    if (field == text)
        return;
    field = text;
    emit changed();
}

void FilmStudyEditor::setVideoUrl(const QString &text)
{
    assign(m_videoUrl, text);
}

void FilmStudyEditor::setCoreTheme(const QString &text)
{
    assign(m_coreTheme, text);
}

void FilmStudyEditor::setExplanation(const QString &text)
{
    assign(m_explanation, text);
}

void FilmStudyEditor::setWorking(bool working)
{
    if (m_isWorking == working)
        return;
    m_isWorking = working;
    emit changed();
}

bool FilmStudyEditor::hasUnsavedChanges() const
{
    // Without a record there is nothing to compare with, so one non-empty text is enough.
    if (!m_record)
        return !m_videoUrl.isEmpty() || !m_coreTheme.isEmpty() || !m_explanation.isEmpty();
    return m_videoUrl != m_record->videoUrl || m_coreTheme != m_record->coreTheme
        || m_explanation != m_record->explanation;
}
