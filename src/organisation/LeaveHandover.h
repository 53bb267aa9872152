#pragma once

#include "AppLeavePreview.h"
#include "AppStaffRecord.h"

#include <QMap>
#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class SessionStore;

// A member's leave: the hand-over preview, the successor for everything or one producer per
// project, and the leave request, which the organisation reload follows. Answers that arrive for
// another account change nothing and show nothing.
class LeaveHandover : public QObject
{
    Q_OBJECT
public:
    struct Page
    {
        std::function<const QList<AppStaffRecord> &()> rows;
        std::function<void(const QString &hint)> setHint;
        std::function<QCoro::Task<void>()> reload;
    };

    LeaveHandover(SessionStore *store, Page page, QObject *parent = nullptr);

    const std::optional<AppStaffRecord> &pendingLeave() const { return m_pending; }
    const std::optional<AppLeavePreview> &preview() const { return m_preview; }
    bool isLeaving() const { return m_leaving; }
    const QString &successorId() const { return m_successorId; }
    void setSuccessorId(const QString &id);
    bool splitsAssignees() const { return m_split; }
    void toggleSplit();
    // The producer a project's picker shows: its own choice, else the single successor.
    QString producerFor(const QString &projectId) const;
    void setProducer(const QString &projectId, const QString &memberId);
    const QMap<QString, QString> &projectProducers() const { return m_producers; }
    // Everyone but the leaving member, in list order.
    QList<AppStaffRecord> successors() const;
    // The name a picker shows for a member id; the key "无" for none.
    QString successorName(const QString &id) const;
    // The confirm button: not while leaving, nor with projects and nobody chosen.
    bool canConfirm() const;

    // Reads the preview and opens the sheet, or puts the failure in the page's message line.
    QCoro::Task<void> begin(AppStaffRecord member);
    QCoro::Task<void> confirm();
    // The sheet closed without leaving; the choices stay until the next preview.
    void cancel();
    void reset();

signals:
    void changed();

private:
    QPointer<SessionStore> m_store;
    Page m_page;
    std::optional<AppStaffRecord> m_pending;
    std::optional<AppLeavePreview> m_preview;
    QString m_successorId;
    QMap<QString, QString> m_producers;
    bool m_split = false;
    bool m_leaving = false;
};
