#pragma once

#include "NoticeItem.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>

class IOSNotificationSettings;
struct HandleFlowContext;
struct NotificationDestination;

// The handle centre's list: its items by tab, opening an item into the review or the dispatch
// panel (or the task detail), the notification that points at an item, and the refresh.
class HandleListFlow : public QObject
{
    Q_OBJECT

public:
    using OpenTask = std::function<void(const TodayTask &task)>;

    struct State
    {
        QString handleTab = QStringLiteral("全部");
    };

    HandleListFlow(const HandleFlowContext &context, IOSNotificationSettings *notificationSettings,
                   OpenTask onOpen, QObject *parent);

    const State &state() const { return m_state; }
    // Back to the defaults; the page emits.
    void reset();

    QList<NoticeItem> handleItems(const QString &tab) const;
    // The items of the tab "全部" as the page shows them: while the board prepares a new list,
    // the one it has (NoticeBoard::shownHandleNotices).
    QList<NoticeItem> shownHandleItems() const;
    // The positions in the list of the tab "全部" of the items shown under `tab`.
    static QList<qsizetype> handlePositions(const QList<NoticeItem> &all, const QString &tab);
    void setHandleTab(const QString &tab);
    void openHandleItem(const NoticeItem &item);
    void openPendingHandleDestination(const NotificationDestination &destination);
    // Opens the destination the notification settings hold, if any.
    void takePendingDestination();
    QCoro::Task<void> refreshHandleCentre();

private:
    QList<NoticeItem> allHandleItems() const;

    const HandleFlowContext &m_context;
    QPointer<IOSNotificationSettings> m_settings;
    OpenTask m_onOpen;
    State m_state;
};
