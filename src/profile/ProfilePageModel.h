#pragma once

#include "AppLanguage.h"
#include "PageContext.h"
#include "PageModel.h"
#include "ProfileRoute.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <optional>

class AuthEntry;
class IOSNotificationSettings;
class SessionStore;
struct KelvraAccount;

// The profile page "我的": the pane shown, the entries the account may open, the language menu,
// the notification row and sign-out. Emits `changed` once per change.
class ProfilePageModel : public PageModel
{
    Q_OBJECT
public:
    ProfilePageModel(const PageContext &context, QObject *parent = nullptr);

    void resetToDefaults() override;
    const PageContext &context() const { return m_context; }

    bool isSignedIn() const;
    // The signed-in account; none without one.
    const std::optional<KelvraAccount> &account() const;
    // The sign-in content shown while no account is usable, made for the view that shows it.
    AuthEntry *makeAuthEntry(QObject *parent) const;

    ProfileRoute pane() const { return m_pane; }
    void setPane(ProfileRoute pane);
    QList<ProfileEntry> entries() const;

    // The editor pane.
    bool canEditIdentity() const;
    QString editorSubtitle() const;
    std::optional<QString> errorMessage() const;

    // Language.
    AppLanguage language() const;
    bool isShowingLanguage() const { return m_showingLanguage; }
    void setShowingLanguage(bool showing);
    void pickLanguage(const QString &label);

    // Notifications.
    QString notificationStatus() const;
    bool notificationsBusy() const;
    QString notificationMessage() const;
    QCoro::Task<void> refreshNotifications();
    QCoro::Task<void> requestNotifications();

    void signOut();

signals:
    void changed();

private:
    PageContext m_context;
    QPointer<SessionStore> m_store;
    QPointer<IOSNotificationSettings> m_notifications;
    ProfileRoute m_pane = ProfileRoute::Editor;
    bool m_showingLanguage = false;
};
