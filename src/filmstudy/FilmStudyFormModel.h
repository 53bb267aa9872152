#pragma once

#include "FilmStudyEditor.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class SessionStore;
struct FilmStudyRequest;

// One film-study form, embedded in the detail pane or in the new-film-study panel: whether the
// account may edit, the save with its confirmation rule, the link filter and the form's two
// hints. Lives as long as its editor is shown; a save outlives it.
class FilmStudyFormModel final : public QObject
{
    Q_OBJECT
public:
    using Saved = std::function<void(const FilmStudyRecord &record)>;

    FilmStudyFormModel(SessionStore *store, FilmStudyEditor::Pointer editor, bool embedded,
                       Saved onSaved, std::function<void()> onDiscard,
                       std::function<void()> onClose, QObject *parent = nullptr);

    FilmStudyEditor &editor() const { return *m_editor; }
    const FilmStudyEditor::Pointer &editorPointer() const { return m_editor; }
    bool isEmbedded() const { return m_embedded; }
    bool isEditable() const;
    bool hasSubmittableChanges() const;
    // The floating pair of the detail pane.
    bool showsFloatingButtons() const;
    bool canConfirm() const;
    // A key or the service's text.
    const QString &hint() const { return m_hint; }
    const QString &linkHint() const { return m_linkHint; }
    // The video to open: the link when it is a clean http(s) address.
    std::optional<QUrl> openableVideo() const;

    void setVideoUrl(const QString &text);
    void setCoreTheme(const QString &text);
    void setExplanation(const QString &text);

    // The caller commits any input-method composition first.
    void save();
    void filterVideoLink();
    // "取消": the page's revert when given, else close.
    void cancel();
    void close();
    bool canClose() const { return !m_editor->isWorking(); }

signals:
    void changed();
    // A save ended with the form's hint, after the `changed` that shows it.
    void refused();

private:
    static QCoro::Task<void> runSave(QPointer<FilmStudyFormModel> self,
                                     QPointer<SessionStore> store, FilmStudyEditor::Pointer editor,
                                     quint64 generation, FilmStudyRequest body, bool embedded,
                                     Saved onSaved);
    void editorChanged();

    QPointer<SessionStore> m_store;
    FilmStudyEditor::Pointer m_editor;
    bool m_embedded;
    bool m_seenEditable = false;
    Saved m_onSaved;
    std::function<void()> m_onDiscard;
    std::function<void()> m_onClose;
    QString m_hint;
    QString m_linkHint;
    QString m_seenVideoUrl;
};
