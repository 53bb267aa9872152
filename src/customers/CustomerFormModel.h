#pragma once

#include "AppCustomerRecord.h"
#include "CustomerLinkedProject.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class Clock;
class SessionStore;

// The customer form: name, phone and kind as typed, the linked projects of an edited customer
// (whose cooperation states decide its kind and lock the kind row), and the save. A save whose
// answer comes after another account signed in changes nothing but the busy state. Emits
// `changed` once per change.
class CustomerFormModel : public QObject
{
    Q_OBJECT
public:
    using Saved = std::function<void(const AppCustomerRecord &saved)>;
    using Close = std::function<void()>;

    CustomerFormModel(SessionStore *store, std::optional<AppCustomerRecord> existing, Saved onSaved,
                      Close onClose, QObject *parent = nullptr);

    const std::optional<AppCustomerRecord> &existing() const { return m_existing; }
    // "新建客户" or "编辑客户", a key.
    QString title() const;
    const QString &name() const { return m_name; }
    void setName(const QString &name);
    const QString &phone() const { return m_phone; }
    void setPhone(const QString &phone);
    const QString &kind() const { return m_kind; }
    const QStringList &projectIds() const { return m_projectIds; }
    bool isPickingKind() const { return m_isPickingKind; }
    bool isWorking() const { return m_isWorking; }
    // A key or the service's own text; empty for none.
    const QString &hint() const { return m_hint; }
    bool didSave() const { return m_didSave; }

    bool showsPhone() const;
    bool canReadSignedOn() const;
    // The save button is enabled: nothing runs and the member may edit customers.
    bool canSave() const;
    // An edited customer with linked projects takes its kind from them.
    bool isKindLocked() const;
    static QStringList kindChoices();
    const Clock &clock() const;

    // The linked projects in the order of their ids.
    QList<CustomerLinkedProject> linkedProjects() const;
    CustomerLinkedProject linkedProject(const QString &id) const;
    QString fallbackProjectName(const QString &id) const;

    // Fills the fields from the edited customer; run each time the sheet comes on screen.
    void loadExisting();
    void syncKindWithLinkedProjects();
    void toggleKindPicker();
    void pickKind(const QString &kind);
    void dismissKindPicker();
    QCoro::Task<void> save();
    void close();

signals:
    void changed();
    // A save ended refused (the form's check or the service's answer), after the `changed` that
    // shows its hint.
    void refused();

private:
    // Every project's id and cooperation state, in the store's order.
    QString projectsKey() const;
    void storeChanged();
    // The linked ids the service holds now for the edited customer; its loaded ids when the
    // service no longer lists it.
    QCoro::Task<QStringList> currentProjectIds();

    QPointer<SessionStore> m_store;
    std::optional<AppCustomerRecord> m_existing;
    Saved m_onSaved;
    Close m_onClose;
    QString m_name;
    QString m_phone;
    QString m_kind;
    QStringList m_projectIds;
    bool m_isPickingKind = false;
    bool m_isWorking = false;
    QString m_hint;
    bool m_didSave = false;
    QString m_projectsKey;
    bool m_showedPhone = false;
    // The linked projects as the store held them at its last change.
    QList<CustomerLinkedProject> m_linkedSeen;
};
