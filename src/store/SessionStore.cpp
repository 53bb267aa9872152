/*
 * Builds the session store, tears it down and empties it on sign-out, while refreshes are passed
 * on to the refresh area. The state sits in separate areas that share one context, so the context
 * has to learn of them before they are put to work. Construction and sign-out each run inside one
 * change batch, which groups their many small resets into a single sequence.
 */
#include "SessionStore.h"
#include "SessionStorePrivate.h"
#include "StoreInternals.h"

#include "AccountOperations.h"
#include "CustomerOperations.h"
#include "FilmStudyOperations.h"
#include "FinanceOperations.h"
#include "KelvraPerson.h"
#include "OrganisationOperations.h"
#include "ProjectOperations.h"
#include "ProjectPerson.h"
#include "RegistrationConsent.h"
#include "SessionAccount.h"
#include "SessionDirectory.h"
#include "SessionPersistence.h"
#include "SessionRefresh.h"
#include "SessionWatches.h"
#include "TaskCaches.h"
#include "WriteStatus.h"

#include <QSet>

SessionStore::SessionStore(SessionStoreEnvironment environment, SessionSource source,
                           QObject *parent)
    : QObject(parent)
    , d(std::make_unique<SessionStorePrivate>(*this, std::move(environment)))
{
    d->areas = std::make_unique<StoreAreas>(d->context, *this, source);
    d->context.setAreas(d->areas.get());
    const StoreAreas &areas = *d->areas;
    StoreChangeBatch batch(d->context);
    areas.session().setAccount(std::nullopt);
    // Only a guest store with the privacy terms accepted resumes a saved session; one created with
    // an Account source skips this.
    if (source == SessionSource::Guest && areas.session().privacyAccepted())
        areas.persistence().resume();
    areas.taskList().rebuildDerivedCaches();
    // A store just made has changed nothing anyone saw.
    d->context.dropPendingChange();
}

SessionStore::~SessionStore()
{
    // Work that outlives a sign-out (the logout call) ends with the store.
    d->context.endLifetime();
    // The members are destroyed after this body, so the areas are still there to be stopped.
    d->areas->refresh().cancelRun();
    d->areas->writes().cancelAll();
    d->areas->watches().stopWatches();
}

void SessionStore::clearSession()
{
    const StoreAreas &areas = *d->areas;
    StoreChangeBatch batch(d->context);
    areas.registrationConsent().invalidate();
    areas.profile().discardDeletionPlan();
    // Copied before the token is cleared, because forget() at the end still takes the old one.
    const std::optional<QString> token = areas.session().token();
    areas.session().setToken(std::nullopt);

    areas.refresh().cancelRun();
    areas.writes().cancelPull();

    TaskCaches &taskList = areas.taskList();
    taskList.beginFoldUpdate();
    areas.refresh().forgetApplied();
    taskList.clear();
    areas.watches().clearNotices();
    areas.projects().clear();
    areas.directory().clear();
    areas.customers().setCustomerTypesAvailable(true);
    areas.session().clearSignedOut();
    areas.session().setAccount(std::nullopt);
    taskList.endFoldUpdate();

    areas.watches().stopWatches();
    areas.refresh().forgetRun();
    d->context.markChanged();

    areas.persistence().forget(token);
}

QCoro::Task<void> SessionStore::requestRefresh(bool silent, bool related)
{
    return d->areas->refresh().requestRefresh(silent, related);
}

QCoro::Task<void> SessionStore::requestFullRefresh()
{
    // Cleared before the refresh is requested, so that the run finds no cursor to continue from.
    d->areas->refresh().setTaskCursor(std::nullopt);
    return requestRefresh(true, true);
}

qint64 SessionStore::millisecondsUntilMidnightWake(const Clock &clock)
{
    return SessionWatches::millisecondsUntilMidnightWake(clock);
}

void SessionStore::appendUniquePeople(const KelvraPerson &person, QSet<QString> &seen,
                                      QList<ProjectPerson> &people)
{
    const QString id = person.id.value_or(QString()).trimmed();
    const QString name = person.name.trimmed();
    if (id.isEmpty() || name.isEmpty() || seen.contains(id))
        return;
    // Only accepted people are recorded: an entry with id "7" and a blank name does not block a
    // later "7" that has one. Ids are compared trimmed, so " 7 " and "7" are one person and the
    // first accepted wins.
    seen.insert(id);
    people << ProjectPerson {name, person.avatarUrl, id, person.avatarColor};
}
