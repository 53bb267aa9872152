/*
 * Keeps a draft of one record beside the values last saved, and sends the difference to the
 * service from coroutines. Setters and pickers change the draft and emit `changed`; m_isWorking
 * keeps a save and a deletion from running together. The model can be destroyed during an await,
 * so the coroutines hold a weak pointer to it and test that before touching members again. A
 * successful save or deletion runs the reload callback, and closing goes through closeSheet().
 */
#include "PublishEditModel.h"

#include "CancellableSleep.h"
#include "Clock.h"
#include "CustomerOperations.h"
#include "PermissionField.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"
#include "VideoUpdateRequest.h"

#include <cstdlib>

namespace {

constexpr qint64 waitStepMilliseconds = 40;
constexpr qint64 sameTimeMilliseconds = 60 * 1000;

} // namespace

// The initialisers depend on the order of the member declarations: clock() and the rights need
// m_store, and the saved copies are taken from the draft. A record without a publish time starts
// at the present moment in draft and saved copy alike, so an untouched sheet has no changes.
PublishEditModel::PublishEditModel(SessionStore *store, Scheduler &scheduler,
                                   const KelvraVideoRecord &video, Reload onSaved,
                                   std::function<void()> onClose, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_scheduler(scheduler)
    , m_video(video)
    , m_onSaved(std::move(onSaved))
    , m_onClose(std::move(onClose))
    , m_url(video.url.value_or(QString()))
    , m_date(video.publishedAt ? *video.publishedAt : clock().now())
    , m_gift(video.gift)
    , m_savedURL(m_url)
    , m_savedDate(m_date)
    , m_savedGift(m_gift)
    , m_showedGift(showsGift())
    , m_showedDelete(showsDelete())
{
    if (m_store)
        connect(m_store, &SessionStore::changed, this, &PublishEditModel::storeChanged);
}

void PublishEditModel::storeChanged()
{
    const bool gift = showsGift();
    const bool remove = showsDelete();
    if (gift == m_showedGift && remove == m_showedDelete)
        return;
    m_showedGift = gift;
    m_showedDelete = remove;
    // A picker whose row went away closes with it.
    if (!gift)
        m_isPickingGift = false;
    emit changed();
}

PublishEditModel::~PublishEditModel()
{
    // Ends a save still waiting in saveEdits(), which checks its own copy of the token.
    m_closing.cancel();
}

const Clock &PublishEditModel::clock() const
{
    return m_store ? m_store->clock() : Clock::system();
}

void PublishEditModel::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    emit changed();
}

void PublishEditModel::setDate(const QDateTime &date)
{
    if (m_date == date)
        return;
    m_date = date;
    emit changed();
}

void PublishEditModel::pickGiftChoice(const QString &choice)
{
    m_gift = choice == QStringLiteral("赠送");
    m_isPickingGift = false;
    emit changed();
}

void PublishEditModel::toggleDatePicker()
{
    m_isPickingGift = false;
    m_isPickingDate = !m_isPickingDate;
    emit changed();
}

void PublishEditModel::toggleGiftPicker()
{
    m_isPickingDate = false;
    m_isPickingGift = !m_isPickingGift;
    emit changed();
}

void PublishEditModel::dismissPickers()
{
    if (!m_isPickingDate && !m_isPickingGift)
        return;
    m_isPickingDate = false;
    m_isPickingGift = false;
    emit changed();
}

// Compares the distance in either direction: 59,999 ms off the saved time is no change, 60,000 ms
// is.
bool PublishEditModel::timeMoved() const
{
    return std::llabs(m_date.msecsTo(m_savedDate)) >= sameTimeMilliseconds;
}

bool PublishEditModel::hasChanges() const
{
    return m_url != m_savedURL || m_gift != m_savedGift || timeMoved();
}

bool PublishEditModel::showsGift() const
{
    return m_store && m_store->permissions().showsField(PermissionField::Gift);
}

bool PublishEditModel::showsDelete() const
{
    return m_store && m_store->permissions().canDeletePublished();
}

bool PublishEditModel::canSave() const
{
    return !m_isWorking && hasChanges() && m_store && m_store->permissions().canEditPublishCenter();
}

void PublishEditModel::requestDelete()
{
    if (m_isWorking || m_confirmDelete)
        return;
    m_confirmDelete = true;
    emit changed();
}

void PublishEditModel::cancelDelete()
{
    if (!m_confirmDelete)
        return;
    m_confirmDelete = false;
    emit changed();
}

void PublishEditModel::setWorking(bool working, const QString &hint)
{
    m_isWorking = working;
    m_hint = hint;
    emit changed();
}

QCoro::Task<bool> PublishEditModel::saveEdits()
{
    const QPointer<PublishEditModel> self(this);
    const CancelToken closing = m_closing.token();
    while (m_isWorking) {
        co_await cancellableSleep(m_scheduler, waitStepMilliseconds, closing);
        if (!self || closing.isCancelled())
            co_return false;
    }
    // Judged only after the wait, since the save waited for may already have stored this draft;
    // that counts as success.
    if (!hasChanges())
        co_return true;
    const QString trimmed = m_url.trimmed();
    const bool urlChanged = m_url != m_savedURL;
    // An empty link is refused only if it was edited, so a record that never had one can still
    // change its time or flag. Spaces alone count as empty.
    if (urlChanged && trimmed.isEmpty()) {
        m_hint = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请填写发布链接"));
        emit changed();
        emit refused();
        co_return false;
    }
    if (m_isWorking)
        co_return false;
    const QPointer<SessionStore> store = m_store;
    if (!store)
        co_return false;
    VideoUpdateRequest request;
    if (m_gift != m_savedGift)
        request.gift = m_gift;
    if (urlChanged)
        request.url = trimmed;
    if (timeMoved())
        request.publishedAt = m_date;
    // Notes what is being sent: if the draft's time or flag moves during the await, the saved
    // copies must hold the sent values, so that the later edit still counts as a change.
    const QDateTime sentDate = m_date;
    const bool sentGift = m_gift;
    setWorking(true, QString());
    const Outcome<void> saved
        = co_await settle(store->customers().updateVideo(m_video.id, request));
    if (!self)
        co_return false;
    if (!saved.succeeded()) {
        setWorking(false, failureText(saved.failure(), StoreFailure::defaultMessage()));
        emit refused();
        co_return false;
    }
    if (urlChanged) {
        m_savedURL = trimmed;
        m_url = trimmed;
    }
    m_savedGift = sentGift;
    m_savedDate = sentDate;
    emit changed();
    if (m_onSaved)
        co_await m_onSaved();
    // The service has already accepted the save, so the answer is true even without the model; a
    // model lost during the request itself gives false.
    if (!self)
        co_return true;
    setWorking(false, m_hint);
    co_return true;
}

QCoro::Task<void> PublishEditModel::saveAndClose()
{
    const QPointer<PublishEditModel> self(this);
    const bool saved = co_await saveEdits();
    if (self && saved)
        closeSheet();
}

// Unlike a save, a deletion does not wait its turn: it ends at once while something runs. After
// success the model stays working until the sheet closes; a failure frees it again with a hint.
QCoro::Task<void> PublishEditModel::deleteRecord()
{
    if (m_isWorking)
        co_return;
    m_confirmDelete = false;
    const QPointer<PublishEditModel> self(this);
    const QPointer<SessionStore> store = m_store;
    if (!store)
        co_return;
    setWorking(true, QString());
    const Outcome<void> trashed
        = co_await settle(store->customers().trashPublishedVideo({m_video.id}));
    if (!self)
        co_return;
    if (!trashed.succeeded()) {
        setWorking(false, failureText(trashed.failure(), StoreFailure::defaultMessage()));
        co_return;
    }
    if (m_onSaved)
        co_await m_onSaved();
    if (self)
        closeSheet();
}

// The flag is set before the callback, so a second call, even from within it, does nothing. The
// callback comes last, so no member is touched if it drops this object.
void PublishEditModel::closeSheet()
{
    if (m_closed)
        return;
    m_closed = true;
    m_closing.cancel();
    if (m_onClose)
        m_onClose();
}
