#pragma once

#include "AppLanguage.h"
#include "PageContext.h"
#include "PageModel.h"
#include "ProfileOverlays.h"
#include "ProfileRoute.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class MacAppUpdater;
class AccountDeletionModel;
class AuthEntry;
class EmailChangeFlow;
class FaultReportModel;
class IOSNotificationSettings;
class LegalPages;
class PhoneAuthForm;
class ProfileIdentity;
class QUrl;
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
    ProfileIdentity *identity() const { return m_identity; }
    EmailChangeFlow *emailChange() const { return m_emailChange; }
    // The page's content was shown.
    void contentShown();
    // Whether the page shows a detail over its panes; the page going away ends it.
    bool isShowingDetail() const { return m_showingDetail; }
    void setShowingDetail(bool showing);
    void pageHidden();

    // The panels over the page.
    ProfileOverlays *overlays() const { return m_overlays; }
    ProfileOverlays::Panel visiblePanel() const;
    bool mayClosePanel(ProfileOverlays::Panel panel) const;
    void closePanel(ProfileOverlays::Panel panel);
    bool isLoggingIn() const;
    // The phone form in binding mode without a number, in change mode with one; none without
    // an account.
    PhoneAuthForm *makePhoneForm(QObject *parent) const;
    FaultReportModel *makeFaultReport(QObject *parent) const;
    AccountDeletionModel *makeAccountDeletion(QObject *parent) const;
    LegalPages legalPages() const;

    // The about pane.
    // "版本 " and the display version, "0.1" without one.
    static QString versionText(const QString &version);
    QString versionText() const;
    static QString supportMailbox();
    // Opens a mail to the support mailbox; where that fails, copies the address and notes it.
    void openSupportMail();
    // How links are handed to the desktop; tests put their own.
    void setUrlOpener(std::function<bool(const QUrl &)> opener);
    // "检查更新": the updater's user check, as the application menu's item runs it.
    void checkForUpdates();
    // The updater the check goes to; the program's shared one unless a test puts its own.
    void setUpdater(MacAppUpdater *updater);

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
    void storeChanged();

    QPointer<MacAppUpdater> m_updater;

    PageContext m_context;
    ProfileIdentity *m_identity;
    EmailChangeFlow *m_emailChange;
    ProfileOverlays *m_overlays;
    std::function<bool(const QUrl &)> m_urlOpener;
    quint64 m_generation = 0;
    bool m_showingDetail = false;
    QPointer<SessionStore> m_store;
    QPointer<IOSNotificationSettings> m_notifications;
    ProfileRoute m_pane = ProfileRoute::Editor;
    bool m_showingLanguage = false;
};
