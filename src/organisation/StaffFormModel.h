#pragma once

#include "AppDepartment.h"
#include "AppStaffRecord.h"
#include "OrganisationRules.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>

class SessionStore;

// The member settings sheet "个人设置": a working copy of one member (department by id, job title,
// login permission and, for a super admin over an imported member, the registered e-mail) against
// the last saved copy, the save through the store, and the leave button.
class StaffFormModel : public QObject
{
    Q_OBJECT
public:
    struct Page
    {
        // The page allows the member's leave (its row rule).
        bool canLeave = false;
        std::function<void()> onLeave;
        std::function<void(const AppStaffRecord &saved)> onSaved;
        std::function<void()> close;
    };

    StaffFormModel(SessionStore *store, const AppStaffRecord &member,
                   QList<AppDepartment> departments, Page page, QObject *parent = nullptr);

    const AppStaffRecord &draft() const { return m_draft; }
    const AppStaffRecord &saved() const { return m_saved; }
    bool isWorking() const { return m_working; }
    const QString &hint() const { return m_hint; }
    bool canEdit() const;
    bool canSave() const;
    bool isFounder() const { return m_draft.isSuper; }
    bool showsRegisteredEmail() const;
    bool showsLeave() const;

    // "全员" (no department) first, then every department by id.
    QList<OrganisationRules::MoveTarget> departmentChoices() const;
    // The chosen department's name, "全员" when none is chosen or known.
    QString departmentLabel() const;
    // The index in the choices of the current department; none when it is unknown.
    std::optional<qsizetype> departmentChoiceIndex() const;
    void pickDepartment(qsizetype index);
    bool isPickingDepartment() const { return m_pickingDepartment; }
    void setPickingDepartment(bool picking);
    void setTitle(const QString &title);
    // Only ASCII stays.
    void setEmail(const QString &email);
    void setAllowed(bool allowed);

    QCoro::Task<void> save();
    void leave();
    void close();

signals:
    void changed();
    // A save ended with the service's refusal, after the `changed` that shows its hint.
    void refused();

private:
    // Redraws when the signed-in member's account changes whether the e-mail row is shown.
    void storeChanged();

    QPointer<SessionStore> m_store;
    QList<AppDepartment> m_departments;
    Page m_page;
    AppStaffRecord m_draft;
    AppStaffRecord m_saved;
    bool m_showedRegisteredEmail = false;
    bool m_pickingDepartment = false;
    bool m_working = false;
    QString m_hint;
};
