#include "ProfilePageModel.h"

#include "AuthEntry.h"
#include "IOSNotificationSettings.h"
#include "KelvraAccount.h"
#include "ProfileRules.h"
#include "SessionPermissions.h"
#include "SessionStore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>

ProfilePageModel::ProfilePageModel(const PageContext &context, QObject *parent)
    : PageModel(parent)
    , m_context(context)
    , m_store(context.store)
    , m_notifications(&IOSNotificationSettings::shared())
{
    if (m_store)
        connect(m_store, &SessionStore::changed, this, &ProfilePageModel::changed);
    connect(m_notifications, &IOSNotificationSettings::changed, this, &ProfilePageModel::changed);
}

void ProfilePageModel::resetToDefaults()
{
    m_pane = ProfileRoute::Editor;
    m_showingLanguage = false;
    emit changed();
}

bool ProfilePageModel::isSignedIn() const
{
    return m_store && m_store->isSignedIn();
}

const std::optional<KelvraAccount> &ProfilePageModel::account() const
{
    static const std::optional<KelvraAccount> none;
    return m_store ? m_store->account() : none;
}

AuthEntry *ProfilePageModel::makeAuthEntry(QObject *parent) const
{
    return new AuthEntry(m_store, parent);
}

void ProfilePageModel::setPane(ProfileRoute pane)
{
    if (m_pane == pane)
        return;
    m_pane = pane;
    emit changed();
}

QList<ProfileEntry> ProfilePageModel::entries() const
{
    if (!m_store)
        return {};
    const SessionPermissions &permissions = m_store->permissions();
    ProfileRules::Rights rights;
    rights.seesOrganisation = permissions.canSeeOrganization();
    rights.seesCustomers = permissions.canSeeCustomers();
    rights.seesPublishCenter = permissions.canSeePublishCenter();
    rights.seesArchive = permissions.canSeeArchive();
    rights.hasOwnLedger = permissions.hasOwnLedger();
    return ProfileRules::entries(rights);
}

bool ProfilePageModel::canEditIdentity() const
{
    const std::optional<KelvraAccount> &a = account();
    return a && (a->isSuper || a->permissions.canEditModule(PermissionModule::Profile));
}

QString ProfilePageModel::editorSubtitle() const
{
    return ProfileRules::editorSubtitle(account() && account()->isSuper);
}

std::optional<QString> ProfilePageModel::errorMessage() const
{
    return m_store ? m_store->errorMessage() : std::nullopt;
}

AppLanguage ProfilePageModel::language() const
{
    return storedAppLanguage(QSettings());
}

void ProfilePageModel::setShowingLanguage(bool showing)
{
    if (m_showingLanguage == showing)
        return;
    m_showingLanguage = showing;
    emit changed();
}

void ProfilePageModel::pickLanguage(const QString &label)
{
    const std::optional<AppLanguage> picked = ProfileRules::languageForLabel(label);
    if (!picked)
        return;
    m_showingLanguage = false;
    QSettings settings;
    storeAppLanguage(settings, *picked);
    // Every open window looks its texts up again.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    emit changed();
}

QString ProfilePageModel::notificationStatus() const
{
    return m_notifications ? m_notifications->statusText() : QString();
}

bool ProfilePageModel::notificationsBusy() const
{
    return m_notifications && m_notifications->busy();
}

QString ProfilePageModel::notificationMessage() const
{
    return m_notifications ? m_notifications->message() : QString();
}

QCoro::Task<void> ProfilePageModel::refreshNotifications()
{
    QPointer<IOSNotificationSettings> settings = m_notifications;
    if (settings)
        co_await settings->refreshStatus();
}

QCoro::Task<void> ProfilePageModel::requestNotifications()
{
    QPointer<IOSNotificationSettings> settings = m_notifications;
    if (settings && !settings->busy())
        co_await settings->requestAuthorization();
}

void ProfilePageModel::signOut()
{
    m_showingLanguage = false;
    if (m_store)
        m_store->clearSession();
}
