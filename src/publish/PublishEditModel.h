#pragma once

#include "CancelSource.h"
#include "KelvraVideoRecord.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>

class Clock;
class Scheduler;
class SessionStore;

// The publish record sheet: the link, publish time and counted-or-gift flag being edited against
// their saved values, the save of what changed, and the deletion. A save waits, 40 ms at a time,
// while another save or the deletion runs; the wait ends when the sheet closes. Emits `changed`
// once per change, a change of the member's rights to the gift flag or the deletion among them.
class PublishEditModel : public QObject
{
    Q_OBJECT
public:
    using Reload = std::function<QCoro::Task<void>()>;

    PublishEditModel(SessionStore *store, Scheduler &scheduler, const KelvraVideoRecord &video,
                     Reload onSaved, std::function<void()> onClose, QObject *parent = nullptr);
    ~PublishEditModel() override;

    const KelvraVideoRecord &video() const { return m_video; }
    const QString &url() const { return m_url; }
    void setUrl(const QString &url);
    const QDateTime &date() const { return m_date; }
    void setDate(const QDateTime &date);
    bool gift() const { return m_gift; }
    // "赠送" makes it a gift, anything else counts; closes the picker.
    void pickGiftChoice(const QString &choice);
    bool isPickingDate() const { return m_isPickingDate; }
    bool isPickingGift() const { return m_isPickingGift; }
    void toggleDatePicker();
    void toggleGiftPicker();
    void dismissPickers();

    bool isWorking() const { return m_isWorking; }
    const QString &hint() const { return m_hint; }
    // A changed link or flag, or a time moved by 60 seconds or more.
    bool hasChanges() const;
    bool showsGift() const;
    bool showsDelete() const;
    bool canSave() const;
    bool isClosed() const { return m_closed; }
    const Clock &clock() const;

    bool confirmsDelete() const { return m_confirmDelete; }
    void requestDelete();
    void cancelDelete();

    // True when saved or when nothing needed saving.
    QCoro::Task<bool> saveEdits();
    QCoro::Task<void> saveAndClose();
    QCoro::Task<void> deleteRecord();
    // Closes without saving; ends any waiting save.
    void closeSheet();

signals:
    void changed();
    // A save ended refused (an emptied link or the service's answer), after the `changed` that
    // shows its hint.
    void refused();

private:
    bool timeMoved() const;
    void setWorking(bool working, const QString &hint);
    // Redraws when the rights behind the gift row or the delete button changed.
    void storeChanged();

    QPointer<SessionStore> m_store;
    Scheduler &m_scheduler;
    KelvraVideoRecord m_video;
    Reload m_onSaved;
    std::function<void()> m_onClose;
    QString m_url;
    QDateTime m_date;
    bool m_gift;
    QString m_savedURL;
    QDateTime m_savedDate;
    bool m_savedGift;
    bool m_isPickingDate = false;
    bool m_isPickingGift = false;
    bool m_showedGift = false;
    bool m_showedDelete = false;
    bool m_isWorking = false;
    bool m_confirmDelete = false;
    bool m_closed = false;
    QString m_hint;
    CancelSource m_closing;
};
