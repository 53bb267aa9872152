/*
 * Carries one study's form state between the shared editor, the store and the widgets that listen
 * to `changed`. The setters only write into the editor, whose own signal comes back through
 * editorChanged and is passed on. A save starts in save(), which marks the editor as working and
 * freezes the request, then runs in the static coroutine runSave with its own copies of all it
 * needs. That working flag is the state the two share: it turns away a second save and holds
 * canConfirm() false until the coroutine ends.
 */
#include "FilmStudyFormModel.h"

#include "DetachedTask.h"
#include "FilmStudyOperations.h"
#include "FilmStudyRequest.h"
#include "FilmStudyRules.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"
#include "WebLinks.h"

namespace {

// Marked for translation but stored as source text, so a hint holding one of these still has to be
// translated where it is shown.
const char *const unconfirmedKey = QT_TRANSLATE_NOOP("Kelvra", "保存未确认，请重试");
const char *const noLinkKey = QT_TRANSLATE_NOOP("Kelvra", "未识别到视频链接，请检查输入内容");

} // namespace

FilmStudyFormModel::FilmStudyFormModel(SessionStore *store, FilmStudyEditor::Pointer editor,
                                       bool embedded, Saved onSaved,
                                       std::function<void()> onDiscard,
                                       std::function<void()> onClose, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_editor(std::move(editor))
    , m_embedded(embedded)
    , m_onSaved(std::move(onSaved))
    , m_onDiscard(std::move(onDiscard))
    , m_onClose(std::move(onClose))
    , m_seenVideoUrl(m_editor->videoUrl())
{
    connect(m_editor.data(), &FilmStudyEditor::changed, this, &FilmStudyFormModel::editorChanged);
    // Whether the study may be edited follows the account's rights while the form is open.
    m_seenEditable = isEditable();
    if (m_store) {
        connect(m_store, &SessionStore::changed, this, [this] {
            // Other store changes are dropped here; only a turn of the right to edit reaches the
            // form.
            if (isEditable() == m_seenEditable)
                return;
            m_seenEditable = !m_seenEditable;
            emit changed();
        });
    }
}

void FilmStudyFormModel::editorChanged()
{
    // The link hint belongs to the text it was made for, so it goes once that text differs. A
    // change of theme or explanation leaves it standing.
    if (m_editor->videoUrl() != m_seenVideoUrl) {
        m_seenVideoUrl = m_editor->videoUrl();
        m_linkHint.clear();
    }
    emit changed();
}

bool FilmStudyFormModel::isEditable() const
{
    if (!m_store || !m_store->filmStudies().canUseFilmStudies())
        return false;
    // A study without a record is new and needs only the account's right; an existing one also
    // needs its own.
    return !m_editor->record() || m_editor->record()->canEdit;
}

bool FilmStudyFormModel::hasSubmittableChanges() const
{
    // In the panel a new study can be submitted untouched, while an embedded one first needs an
    // unsaved change.
    if (!m_editor->record())
        return m_embedded ? m_editor->hasUnsavedChanges() : true;
    return m_editor->hasUnsavedChanges();
}

bool FilmStudyFormModel::showsFloatingButtons() const
{
    return m_embedded && isEditable() && m_editor->hasUnsavedChanges();
}

bool FilmStudyFormModel::canConfirm() const
{
    return !m_editor->isWorking() && hasSubmittableChanges();
}

std::optional<QUrl> FilmStudyFormModel::openableVideo() const
{
    return strictWebURL(m_editor->videoUrl());
}

void FilmStudyFormModel::setVideoUrl(const QString &text)
{
    m_editor->setVideoUrl(text);
}

void FilmStudyFormModel::setCoreTheme(const QString &text)
{
    m_editor->setCoreTheme(text);
}

void FilmStudyFormModel::setExplanation(const QString &text)
{
    m_editor->setExplanation(text);
}

void FilmStudyFormModel::save()
{
    if (!isEditable() || m_editor->isWorking())
        return;
    m_hint.clear();
    m_editor->setWorking(true);
    emit changed();
    // Generation and body are taken now, so text typed during the save is not part of the request
    // and the reply is later compared with what was really sent.
    runDetached(runSave(this, m_store, m_editor, m_store->authenticationGeneration(),
                        FilmStudyRules::saveBody(*m_editor), m_embedded, m_onSaved),
                "FilmStudyFormModel: save");
}

// Everything comes by value because the coroutine's frame must own it after save() returns. `self`
// and `store` turn null if their objects go.
QCoro::Task<void> FilmStudyFormModel::runSave(QPointer<FilmStudyFormModel> self,
                                              QPointer<SessionStore> store,
                                              FilmStudyEditor::Pointer editor, quint64 generation,
                                              FilmStudyRequest body, bool embedded, Saved onSaved)
{
    // The account changed before the request left: nothing is sent and nothing is said.
    if (!store || store->authenticationGeneration() != generation) {
        // Each way out of this coroutine clears the working flag, or the editor would refuse every
        // later save.
        editor->setWorking(false);
        co_return;
    }
    // Copied before the wait, since the editor's record may be another one when the reply arrives.
    // Without a record the id stays empty.
    const std::optional<FilmStudyRecord> edited = editor->record();
    const std::optional<QString> id = edited ? std::optional<QString>(edited->id) : std::nullopt;
    const Outcome<FilmStudyRecord> outcome
        = co_await settle(store->filmStudies().saveFilmStudy(id, body));
    if (!outcome.succeeded()) {
        if (self)
            self->m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
        editor->setWorking(false);
        if (self)
            emit self->changed();
        // Tested again because a slot on `changed` may have deleted the form's model.
        if (self)
            emit self->refused();
        co_return;
    }
    const FilmStudyRecord &returned = outcome.value();
    // A successful reply is not enough: the returned record must also pass the check against the
    // body sent and the record edited.
    if (!FilmStudyRules::confirmsSave(returned, body, edited)) {
        if (self)
            self->m_hint = QString::fromUtf8(unconfirmedKey);
        editor->setWorking(false);
        if (self)
            emit self->changed();
        if (self)
            emit self->refused();
        co_return;
    }
    // Cleared before the callback, so canClose() already answers true when the page or close()
    // acts.
    editor->setWorking(false);
    // The page's handler checks that the page still exists.
    if (onSaved)
        onSaved(returned);
    if (self && !embedded)
        self->close();
}

void FilmStudyFormModel::filterVideoLink()
{
    const std::optional<QUrl> link = firstVideoLink(m_editor->videoUrl());
    if (!link) {
        m_linkHint = QString::fromUtf8(noLinkKey);
        emit changed();
        return;
    }
    m_editor->setVideoUrl(link->toString(QUrl::FullyEncoded));
    // Covers a hint that editorChanged has not already dropped.
    if (!m_linkHint.isEmpty()) {
        m_linkHint.clear();
        emit changed();
    }
}

void FilmStudyFormModel::cancel()
{
    if (m_onDiscard)
        m_onDiscard();
    else
        close();
}

void FilmStudyFormModel::close()
{
    if (m_onClose)
        m_onClose();
}
