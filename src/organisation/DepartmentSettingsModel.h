#pragma once

#include "AppDepartment.h"
#include "AppStaffRecord.h"
#include "PermissionBox.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>

class SessionStore;

// The department settings sheet: the name and rights of one department against the last saved
// copy, the save through the store, and the super admin's delete, which first moves every member
// of the department out of it, one request at a time. The page's members and child departments
// are read anew whenever asked. A delete's answers for another account change nothing.
class DepartmentSettingsModel : public QObject
{
    Q_OBJECT
public:
    struct Page
    {
        // The members directly in the department, in list order.
        std::function<QList<AppStaffRecord>()> members;
        std::function<bool()> hasChildren;
        std::function<void(const AppStaffRecord &moved)> onMoved;
        std::function<void(const AppDepartment &saved)> onSaved;
        std::function<void(const QString &id)> onDeleted;
        std::function<void()> close;
    };

    DepartmentSettingsModel(SessionStore *store, const AppDepartment &department, Page page,
                            QObject *parent = nullptr);

    const AppDepartment &draft() const { return m_draft; }
    const AppDepartment &saved() const { return m_saved; }
    bool isWorking() const { return m_working; }
    const QString &hint() const { return m_hint; }
    bool canEdit() const;
    bool canSave() const;
    // Only the organisation's super admin deletes departments.
    bool showsDelete() const;

    void setName(const QString &name);
    // A click on one box of the permission editor; nothing without the organisation right.
    void clickPermission(const PermissionBox &box);

    bool isConfirmingDelete() const { return m_confirmDelete; }
    // The confirmation's message, in the interface language.
    QString deleteMessage() const;
    void requestDelete();
    void cancelDelete();
    QCoro::Task<void> save();
    QCoro::Task<void> performDelete();
    void close();

signals:
    void changed();
    // A save or a delete ended refused, after the `changed` that shows its hint.
    void refused();

private:
    QPointer<SessionStore> m_store;
    Page m_page;
    AppDepartment m_draft;
    AppDepartment m_saved;
    bool m_working = false;
    bool m_confirmDelete = false;
    QString m_hint;
};
