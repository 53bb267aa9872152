/*
 * Answers the store's reads by forwarding them to the areas behind the private pointer, so callers
 * depend on one class while the values live in the session, the refresh, the writes, the watches,
 * the directory and others. Nothing is cached here, so a result is as current as its area at the
 * time of the call. The service address, the clock and the legal pages come from the context
 * instead. The one setter, for the error message, passes its value on to the session in the same
 * way.
 */
#include "SessionStore.h"
#include "SessionStorePrivate.h"
#include "StoreInternals.h"

#include "CustomerOperations.h"
#include "LegalPages.h"
#include "ProjectOperations.h"
#include "SessionAccount.h"
#include "SessionDirectory.h"
#include "SessionRefresh.h"
#include "SessionWatches.h"
#include "TaskCaches.h"
#include "WriteStatus.h"

#include <QDateTime>

SessionSource SessionStore::source() const
{
    return d->areas->session().source();
}

const std::optional<KelvraAccount> &SessionStore::account() const
{
    return d->areas->session().account();
}

bool SessionStore::isSignedIn() const
{
    return d->areas->session().isSignedIn();
}

// Handed out by reference without a copy, like the other lists here. Code that needs the same
// contents after a co_await should copy them first, since the list may change during the
// suspension.
const QList<TodayTask> &SessionStore::remoteTasks() const
{
    return d->areas->taskList().remoteTasks();
}

const QList<AccountProject> &SessionStore::remoteProjects() const
{
    return d->areas->projects().remoteProjects();
}

const ProjectOptions &SessionStore::projectOptions() const
{
    return d->areas->projects().projectOptions();
}

const QList<AccountProject> &SessionStore::catalogProjects() const
{
    return d->areas->projects().catalogProjects();
}

// A separate list from remoteProjects and catalogProjects although the element type is the same,
// so a project found in one need not be in the others.
const QList<AccountProject> &SessionStore::taskProjectChoices() const
{
    return d->areas->projects().taskProjectChoices();
}

const QList<KelvraPerson> &SessionStore::directoryPeople() const
{
    return d->areas->directory().people();
}

const QList<ScreenNotice> &SessionStore::screenNotices() const
{
    return d->areas->watches().screenNotices();
}

bool SessionStore::projectsUnavailable() const
{
    return d->areas->projects().projectsUnavailable();
}

// An empty result differs from a count of zero: an optional holding 0 still tests true, and
// value_or(0) would merge the two cases.
std::optional<qint64> SessionStore::pendingCooperationCount() const
{
    return d->areas->projects().pendingCooperationCount();
}

bool SessionStore::customerTypesAvailable() const
{
    return d->areas->customers().customerTypesAvailable();
}

bool SessionStore::isLoggingIn() const
{
    return d->areas->session().isLoggingIn();
}

bool SessionStore::isLoadingTasks() const
{
    return d->areas->refresh().isLoadingTasks();
}

bool SessionStore::showsWriteBusy() const
{
    return d->areas->writes().showsBusy();
}

// Comes from the writes area, whereas errorMessage comes from the session. setErrorMessage reaches
// only the latter, so passing it an empty optional does not touch this one.
const std::optional<QString> &SessionStore::writeError() const
{
    return d->areas->writes().error();
}

const std::optional<QString> &SessionStore::errorMessage() const
{
    return d->areas->session().errorMessage();
}

void SessionStore::setErrorMessage(const std::optional<QString> &message)
{
    d->areas->session().setErrorMessage(message);
}

bool SessionStore::isLoginPresented() const
{
    return d->areas->session().isLoginPresented();
}

bool SessionStore::privacyAccepted() const
{
    return d->areas->session().privacyAccepted();
}

// This number, taskCacheRevision and authenticationGeneration come from three different areas.
// Compare each only with an earlier value of its own.
qint64 SessionStore::directoryGeneration() const
{
    return d->areas->directory().generation();
}

QString SessionStore::shanghaiDay() const
{
    return d->areas->watches().shanghaiDay();
}

bool SessionStore::receivesRemoteNotifications() const
{
    return d->areas->session().receivesRemoteNotifications();
}

// Read from the directory's profiles, not from the people that directoryPeople returns. Both have
// the same type, so the compiler will not catch a mix-up.
const QList<KelvraPerson> &SessionStore::directoryProfiles() const
{
    return d->areas->directory().profiles();
}

// Holds ids, while departedNames holds names. Both are sets of strings, so looking up a name here
// compiles and simply finds nothing.
const QSet<QString> &SessionStore::departedIds() const
{
    return d->areas->directory().departedIds();
}

const QSet<QString> &SessionStore::departedNames() const
{
    return d->areas->directory().departedNames();
}

qint64 SessionStore::writeBusyCount() const
{
    return d->areas->writes().busyCount();
}

std::optional<QDateTime> SessionStore::lastRefreshedAt() const
{
    return d->areas->refresh().lastRefreshedAt();
}

std::optional<qint64> SessionStore::taskCursor() const
{
    return d->areas->refresh().taskCursor();
}

bool SessionStore::isRefreshing() const
{
    return d->areas->refresh().isRefreshing();
}

std::optional<qint64> SessionStore::collabStamp() const
{
    return d->areas->watches().collabStamp();
}

bool SessionStore::collabArmed() const
{
    return d->areas->watches().collabArmed();
}

// A plain QDateTime, unlike the optional from lastRefreshedAt, so the lack of a time can only show
// as an invalid date. Test isValid() before doing arithmetic with it.
QDateTime SessionStore::lastCollabPollAt() const
{
    return d->areas->watches().lastCollabPollAt();
}

quint64 SessionStore::taskCacheRevision() const
{
    return d->areas->taskList().revision();
}

quint64 SessionStore::authenticationGeneration() const
{
    return d->areas->session().generation();
}

// The optional itself is returned by reference. A coroutine that must later tell whether the
// session changed has to copy the token before it suspends, or it would compare the current value
// with itself.
const std::optional<QString> &SessionStore::sessionToken() const
{
    return d->areas->session().token();
}

QUrl SessionStore::serviceBaseURL() const
{
    return d->context.environment().baseURL;
}

const Clock &SessionStore::clock() const
{
    return d->context.clock();
}

const SessionPermissions &SessionStore::permissions() const
{
    return d->areas->session().permissions();
}

// The method is const but returns a mutable reference, because constness of the store does not
// extend through the private pointer. Holding a const store therefore does not prevent changes
// through this area or the similar accessors below.
TaskOperations &SessionStore::tasks() const
{
    return d->areas->tasks();
}

TaskStageOperations &SessionStore::taskStages() const
{
    return d->areas->taskStages();
}

ProjectOperations &SessionStore::projects() const
{
    return d->areas->projects();
}

CustomerOperations &SessionStore::customers() const
{
    return d->areas->customers();
}

ArchiveOperations &SessionStore::archive() const
{
    return d->areas->archive();
}

FinanceOperations &SessionStore::finance() const
{
    return d->areas->finance();
}

FilmStudyOperations &SessionStore::filmStudies() const
{
    return d->areas->filmStudies();
}

RegistrationConsent &SessionStore::registrationConsent() const
{
    return d->areas->registrationConsent();
}

SignInOperations &SessionStore::signIn() const
{
    return d->areas->signIn();
}

AccountOperations &SessionStore::profile() const
{
    return d->areas->profile();
}

OrganisationOperations &SessionStore::organisation() const
{
    return d->areas->organisation();
}

const TaskReads &SessionStore::taskReads() const
{
    return d->areas->taskReads();
}

// Builds a new object from the environment's address on each call and returns it by value, so the
// caller owns it.
LegalPages SessionStore::legalPages() const
{
    return LegalPages(d->context.environment().legalBaseURL);
}

SessionPersistence &SessionStore::savedSession() const
{
    return d->areas->persistence();
}

SessionWatches &SessionStore::watches() const
{
    return d->areas->watches();
}
