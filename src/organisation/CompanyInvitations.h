#pragma once

#include "AppDepartment.h"
#include "AppInvite.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>

class Scheduler;
class SessionStore;

// The invitation panel and the join code: the phone number and department of the form, its
// message line, the organisation's invitations, the join code with its short "已复制" state, and
// the three writes (an invitation, a revocation, a new join code). Every write needs the
// organisation right, asked again when it runs; an answer that arrives for another account
// changes nothing.
class CompanyInvitations : public QObject
{
    Q_OBJECT
public:
    // What the flow reads of and does to the page.
    struct Page
    {
        std::function<bool()> isBusy;
        std::function<bool()> canEdit;
        std::function<void(bool working)> setWorking;
        std::function<const QList<AppDepartment> &()> departments;
        // Runs a write of the page with its busy state and message line.
        std::function<QCoro::Task<void>(std::function<QCoro::Task<void>()> work)> performWork;
    };
    static constexpr int copiedMilliseconds = 1200;

    CompanyInvitations(SessionStore *store, Scheduler &scheduler, Page page,
                       QObject *parent = nullptr);

    // What a load read: the invitations the page lists and the join code.
    void applyLoaded(QList<AppInvite> invites, QString joinCode);
    void reset();

    const QList<AppInvite> &invites() const { return m_invites; }
    const QString &phone() const { return m_phone; }
    // A change of the number empties the message line.
    void setPhone(const QString &phone);
    const QString &departmentId() const { return m_departmentId; }
    // The chosen department's name as it is, else "请选择" in the interface language.
    QString departmentLabel() const;
    // The menu's entries, by id.
    void pickDepartment(const QString &id);
    bool isPickingDepartment() const { return m_pickingDepartment; }
    void setPickingDepartment(bool picking);
    const QString &hint() const { return m_hint; }
    // The panel closed: its message and menu go; the number and department stay.
    void closed();

    // The send button's look; pressing it in the dimmed look shows why.
    bool canSendInvite() const;
    QCoro::Task<void> sendInvite();
    QCoro::Task<void> cancelInvite(AppInvite invite);

    const QString &joinCode() const { return m_joinCode; }
    bool isCopied() const { return m_copied; }
    // "已复制", the code, or "无" (keys apart from the code).
    QString joinCodeText() const;
    void copyJoinCode();
    QCoro::Task<void> renewJoinCode();

signals:
    void changed();
    // An invitation was refused (the phone or department check, or the service), after the
    // `changed` that shows its hint.
    void refused();

private:
    QCoro::Task<void> renewWork();
    bool holds(quint64 generation) const;

    QPointer<SessionStore> m_store;
    Scheduler &m_scheduler;
    Page m_page;
    QList<AppInvite> m_invites;
    QString m_phone;
    QString m_departmentId;
    QString m_hint;
    bool m_pickingDepartment = false;
    QString m_joinCode;
    bool m_copied = false;
};
