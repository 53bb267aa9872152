/*
 * Holds the state behind the profile page and answers its questions from the session store, the
 * identity, the email change, the overlays and the notification settings. Signals from those
 * helpers are passed on as one plain changed signal, after which a view reads the getters again.
 * Store changes take a detour through storeChanged, which first drops what belonged to the
 * previous account. The form factories wire each new form to the overlays, so panel state outlives
 * the form's own view. A missing store is allowed for: the getters then report no account, no
 * entries and no error.
 */
#include "ProfilePageModel.h"

#include "DetachedTask.h"
#include "MacAppUpdater.h"

#include "AccountDeletionModel.h"
#include "AuthEntry.h"
#include "EmailChangeFlow.h"
#include "FaultReportModel.h"
#include "IOSNotificationSettings.h"
#include "KelvraAccount.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "LegalPages.h"
#include "PhoneAuthForm.h"
#include "ProfileIdentity.h"
#include "ProfileRules.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "WindowUtilities.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QSettings>
#include <QUrl>

// The helpers take context.store and not m_store, because members are initialised in declaration
// order and m_store is declared after them.
ProfilePageModel::ProfilePageModel(const PageContext &context, QObject *parent)
    : PageModel(parent)
    , m_context(context)
    , m_identity(new ProfileIdentity(context.store, this))
    , m_emailChange(new EmailChangeFlow(context.store, context.clock, this))
    , m_overlays(new ProfileOverlays(this))
    , m_urlOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); })
    , m_store(context.store)
    , m_notifications(&IOSNotificationSettings::shared())
{
    // The generation is read before connecting, so the first store signal is compared with the
    // account present at construction and does not pass for an account change.
    if (m_store) {
        m_generation = m_store->authenticationGeneration();
        connect(m_store, &SessionStore::changed, this, &ProfilePageModel::storeChanged);
    }
    connect(m_notifications, &IOSNotificationSettings::changed, this, &ProfilePageModel::changed);
    connect(m_identity, &ProfileIdentity::changed, this, &ProfilePageModel::changed);
    connect(m_emailChange, &EmailChangeFlow::changed, this, &ProfilePageModel::changed);
    connect(m_overlays, &ProfileOverlays::changed, this, &ProfilePageModel::changed);
}

void ProfilePageModel::storeChanged()
{
    // Only a new generation ends the email change and resets the overlays; other store changes
    // leave an open panel alone. With 4 kept and 5 reported, 5 is saved and both are reset, and
    // the next signal with 5 skips this block. Saving comes first so that a nested call made
    // during the resets does not repeat them.
    if (m_store && m_store->authenticationGeneration() != m_generation) {
        m_generation = m_store->authenticationGeneration();
        m_emailChange->forgetAccount();
        m_overlays->resetForAccountChange();
    }
    // Runs for every store change, not just a new account, and before changed, so views read an
    // identity that has already been told.
    m_identity->accountChanged();
    emit changed();
}

// Emits nothing itself; a redraw comes through the identity's own changed signal.
void ProfilePageModel::contentShown()
{
    m_identity->pageShown();
    m_identity->accountChanged();
}

void ProfilePageModel::setShowingDetail(bool showing)
{
    // Keeps changed from firing without a change; pageHidden relies on this when no detail was
    // shown.
    if (m_showingDetail == showing)
        return;
    m_showingDetail = showing;
    emit changed();
}

void ProfilePageModel::pageHidden()
{
    setShowingDetail(false);
}

// Whether the email panel shows is known to the email flow, not to the overlays, so it is handed
// in for them to choose one panel from.
ProfileOverlays::Panel ProfilePageModel::visiblePanel() const
{
    return m_overlays->visible(m_emailChange->isShowing());
}

bool ProfilePageModel::isLoggingIn() const
{
    return m_store && m_store->isLoggingIn();
}

// Code sending and login are tracked elsewhere and read afresh on each call. closePanel does not
// ask this itself, so a caller that must respect a running request asks first.
bool ProfilePageModel::mayClosePanel(ProfileOverlays::Panel panel) const
{
    return m_overlays->mayClose(panel, m_emailChange->isSendingCode(), isLoggingIn());
}

void ProfilePageModel::closePanel(ProfileOverlays::Panel panel)
{
    switch (panel) {
    case ProfileOverlays::Panel::Email:
        m_emailChange->close();
        break;
    case ProfileOverlays::Panel::Phone:
        // The busy flag is cleared along with the panel, here and in the cases below: a form
        // destroyed in mid-request may never report that it is idle again, and the flag would stay
        // set for the next one.
        m_overlays->setBindingPhone(false);
        m_overlays->setPhoneBusy(false);
        break;
    case ProfileOverlays::Panel::Document:
        m_overlays->showDocument(std::nullopt);
        break;
    case ProfileOverlays::Panel::Deletion:
        m_overlays->setShowingAccountDeletion(false);
        m_overlays->setAccountDeletionBusy(false);
        break;
    case ProfileOverlays::Panel::FaultReport:
        m_overlays->setShowingFaultReport(false);
        m_overlays->setFaultReportBusy(false);
        break;
    case ProfileOverlays::Panel::None:
        break;
    }
}

PhoneAuthForm *ProfilePageModel::makePhoneForm(QObject *parent) const
{
    const std::optional<KelvraAccount> &a = account();
    if (!a)
        return nullptr;
    PhoneAuthForm::Inputs inputs;
    // Exactly one of the two is true: an empty phone gives binding, a stored number gives
    // changing.
    inputs.binding = a->phone.isEmpty();
    inputs.changing = !a->phone.isEmpty();
    auto *form = new PhoneAuthForm(m_store, inputs, parent);
    QPointer<ProfileOverlays> overlays = m_overlays;
    connect(form, &PhoneAuthForm::completed, m_overlays, [overlays] {
        if (overlays)
            overlays->setBindingPhone(false);
    });
    connect(form, &PhoneAuthForm::busyChanged, m_overlays, &ProfileOverlays::setPhoneBusy);
    return form;
}

FaultReportModel *ProfilePageModel::makeFaultReport(QObject *parent) const
{
    auto *form = new FaultReportModel(m_store, parent);
    connect(form, &FaultReportModel::sent, m_overlays,
            [overlays = m_overlays] { overlays->setFaultReportSent(true); });
    // The const_cast is needed because this method is const while closePanel is not. With the
    // model as receiver, the connection ends if the model goes before the form.
    connect(form, &FaultReportModel::closeRequested, this, [this] {
        const_cast<ProfilePageModel *>(this)->closePanel(ProfileOverlays::Panel::FaultReport);
    });
    connect(form, &FaultReportModel::busyChanged, m_overlays, &ProfileOverlays::setFaultReportBusy);
    return form;
}

AccountDeletionModel *ProfilePageModel::makeAccountDeletion(QObject *parent) const
{
    auto *form = new AccountDeletionModel(m_store, parent);
    connect(form, &AccountDeletionModel::closeRequested, this, [this] {
        const_cast<ProfilePageModel *>(this)->closePanel(ProfileOverlays::Panel::Deletion);
    });
    connect(form, &AccountDeletionModel::busyChanged, m_overlays,
            &ProfileOverlays::setAccountDeletionBusy);
    return form;
}

LegalPages ProfilePageModel::legalPages() const
{
    return m_store ? m_store->legalPages() : LegalPages(QUrl());
}

QString ProfilePageModel::versionText(const QString &version)
{
    // " 1.2 " gives "版本 1.2", and a version of blanks alone gives "版本 0.1".
    const QString trimmed = version.trimmed();
    // Shown as written in every language.
    return QStringLiteral("版本 ") + (trimmed.isEmpty() ? QStringLiteral("0.1") : trimmed);
}

QString ProfilePageModel::versionText() const
{
    return versionText(QCoreApplication::applicationVersion());
}

QString ProfilePageModel::supportMailbox()
{
    return QStringLiteral(KELVRA_SUPPORT_MAILBOX);
}

void ProfilePageModel::checkForUpdates()
{
    // An updater set through setUpdater is held weakly; once destroyed it reads as null and the
    // shared one takes over.
    MacAppUpdater &updater = m_updater ? *m_updater : MacAppUpdater::shared();
    runDetached(updater.checkForUpdates(true), "ProfilePageModel: check for updates");
}

void ProfilePageModel::setUpdater(MacAppUpdater *updater)
{
    m_updater = updater;
}

void ProfilePageModel::openSupportMail()
{
    const QString address = supportMailbox();
    // StrictMode turns a malformed address into an invalid URL instead of a corrected one; then,
    // as with an empty address, nothing is opened or copied.
    const QUrl link(QStringLiteral("mailto:") + address, QUrl::StrictMode);
    if (address.isEmpty() || !link.isValid())
        return;
    // The opener is tested before the call because calling an empty std::function throws; an empty
    // one leads to the copy below, like an opener that returns false.
    if (m_urlOpener && m_urlOpener(link))
        return;
    WindowUtilities::copyToPasteboard(address);
    m_overlays->setUpdateNote(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "联系邮箱已复制")));
}

void ProfilePageModel::setUrlOpener(std::function<bool(const QUrl &)> opener)
{
    m_urlOpener = std::move(opener);
}

void ProfilePageModel::resetToDefaults()
{
    // Both fields are set directly, not through their setters, so one changed covers them, and it
    // is sent even if they already had these values. The detail flag is left to pageHidden.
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
    // Gives the returned reference something lasting to point at when there is no store. Otherwise
    // it refers to what the store returns, so take it anew after a store change.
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
    // A super account may edit without the module permission; any other needs it, and no account
    // means no.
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
    // Read once a run (and again after a language is stored): a page's render does not read the
    // settings file, whose lock a write on a worker may hold.
    return currentStoredAppLanguage();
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
    // An unknown label changes nothing and leaves the menu as it was.
    if (!picked)
        return;
    // Set directly, so that changed goes out once, at the end, when the language is stored and the
    // windows have switched.
    m_showingLanguage = false;
    QSettings settings;
    storeAppLanguage(settings, *picked);
    // Every open window looks its texts up again.
    LanguageFollower::switchAllWindows(currentAppLocale());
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
    // The pointer is copied into the coroutine and no member is touched after the wait, so the
    // model may be destroyed while the refresh runs.
    QPointer<IOSNotificationSettings> settings = m_notifications;
    if (settings)
        co_await settings->refreshStatus();
}

QCoro::Task<void> ProfilePageModel::requestNotifications()
{
    QPointer<IOSNotificationSettings> settings = m_notifications;
    // A request made while one is running ends at once without asking again.
    if (settings && !settings->busy())
        co_await settings->requestAuthorization();
}

void ProfilePageModel::signOut()
{
    // No changed is sent from here; the redraw relies on the store's signal reaching storeChanged.
    m_showingLanguage = false;
    if (m_store)
        m_store->clearSession();
}
