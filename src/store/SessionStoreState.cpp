#include "SessionStore.h"
#include "SessionStorePrivate.h"

#include "LegalPages.h"

SessionSource SessionStore::source() const
{
    return d->m_source;
}

const std::optional<KelvraAccount> &SessionStore::account() const
{
    return d->m_account;
}

const QList<TodayTask> &SessionStore::remoteTasks() const
{
    return d->m_remoteTasks;
}

const QList<AccountProject> &SessionStore::remoteProjects() const
{
    return d->m_remoteProjects;
}

const ProjectOptions &SessionStore::projectOptions() const
{
    return d->m_projectOptions;
}

const QList<AccountProject> &SessionStore::catalogProjects() const
{
    return d->m_catalogProjects;
}

const QList<AccountProject> &SessionStore::taskProjectChoices() const
{
    return d->m_taskProjectChoices;
}

const QList<KelvraPerson> &SessionStore::directoryPeople() const
{
    return d->m_directoryPeople;
}

const QList<ScreenNotice> &SessionStore::screenNotices() const
{
    return d->m_screenNotices;
}

bool SessionStore::projectsUnavailable() const
{
    return d->m_projectsUnavailable;
}

std::optional<qint64> SessionStore::pendingCooperationCount() const
{
    return d->m_pendingCooperationCount;
}

bool SessionStore::customerTypesAvailable() const
{
    return d->m_customerTypesAvailable;
}

bool SessionStore::isLoggingIn() const
{
    return d->m_isLoggingIn;
}

bool SessionStore::isLoadingTasks() const
{
    return d->m_isLoadingTasks;
}

bool SessionStore::showsWriteBusy() const
{
    return d->m_showsWriteBusy;
}

const std::optional<QString> &SessionStore::writeError() const
{
    return d->m_writeError;
}

const std::optional<QString> &SessionStore::errorMessage() const
{
    return d->m_errorMessage;
}

bool SessionStore::isLoginPresented() const
{
    return d->m_isLoginPresented;
}

bool SessionStore::privacyAccepted() const
{
    return d->m_privacyAccepted;
}

qint64 SessionStore::directoryGeneration() const
{
    return d->m_directoryGeneration;
}

QString SessionStore::shanghaiDay() const
{
    return d->m_shanghaiDay;
}

bool SessionStore::receivesRemoteNotifications() const
{
    return d->m_receivesRemoteNotifications;
}

const QList<KelvraPerson> &SessionStore::directoryProfiles() const
{
    return d->m_directoryProfiles;
}

const QSet<QString> &SessionStore::departedIds() const
{
    return d->m_departedIds;
}

const QSet<QString> &SessionStore::departedNames() const
{
    return d->m_departedNames;
}

qint64 SessionStore::writeBusyCount() const
{
    return d->m_writeBusyCount;
}

std::optional<QDateTime> SessionStore::lastRefreshedAt() const
{
    return d->m_lastRefreshedAt;
}

std::optional<qint64> SessionStore::taskCursor() const
{
    return d->m_taskCursor;
}

std::optional<qint64> SessionStore::collabStamp() const
{
    return d->m_collabStamp;
}

bool SessionStore::collabArmed() const
{
    return d->m_collabArmed;
}

QDateTime SessionStore::lastCollabPollAt() const
{
    return d->m_lastCollabPollAt;
}

quint64 SessionStore::taskCacheRevision() const
{
    return d->m_taskCacheRevision;
}

quint64 SessionStore::authenticationGeneration() const
{
    return d->m_authenticationGeneration;
}

const std::optional<QString> &SessionStore::sessionToken() const
{
    return d->m_sessionToken;
}

const Clock &SessionStore::clock() const
{
    return *d->m_clock;
}

const SessionPermissions &SessionStore::permissions() const
{
    return *d->m_permissions;
}

TaskOperations &SessionStore::tasks() const
{
    return *d->m_tasks;
}

TaskStageOperations &SessionStore::taskStages() const
{
    return *d->m_taskStages;
}

ProjectOperations &SessionStore::projects() const
{
    return *d->m_projects;
}

CustomerOperations &SessionStore::customers() const
{
    return *d->m_customers;
}

ArchiveOperations &SessionStore::archive() const
{
    return *d->m_archive;
}

FinanceOperations &SessionStore::finance() const
{
    return *d->m_finance;
}

FilmStudyOperations &SessionStore::filmStudies() const
{
    return *d->m_filmStudies;
}

RegistrationConsent &SessionStore::registrationConsent() const
{
    return *d->m_registrationConsent;
}

SignInOperations &SessionStore::signIn() const
{
    return *d->m_signIn;
}

AccountOperations &SessionStore::profile() const
{
    return *d->m_profile;
}

OrganisationOperations &SessionStore::organisation() const
{
    return *d->m_organisation;
}

void SessionStore::setTaskCursor(std::optional<qint64> cursor)
{
    d->m_taskCursor = cursor;
}

const TaskReads &SessionStore::taskReads() const
{
    return *d->m_taskReads;
}

LegalPages SessionStore::legalPages() const
{
    return LegalPages(d->m_environment.legalBaseURL);
}

SessionPersistence &SessionStore::savedSession() const
{
    return *d->m_persistence;
}

SessionWatches &SessionStore::watches() const
{
    return *d->m_watches;
}
