/*
 * Builds the working areas of one store and keeps them together, so that an area reaches its
 * siblings through the shared StoreContext instead of holding them itself.
 */
#include "StoreAreas.h"
#include "StoreInternals.h"

#include "AccountOperations.h"
#include "ArchiveOperations.h"
#include "CustomerOperations.h"
#include "FilmStudyOperations.h"
#include "FinanceOperations.h"
#include "OrganisationOperations.h"
#include "ProjectOperations.h"
#include "RegistrationConsent.h"
#include "SessionAccount.h"
#include "SessionDirectory.h"
#include "SessionPersistence.h"
#include "SessionRefresh.h"
#include "SessionStore.h"
#include "SessionWatches.h"
#include "SignInOperations.h"
#include "StoreContext.h"
#include "TaskCaches.h"
#include "TaskOperations.h"
#include "TaskReads.h"
#include "TaskStageOperations.h"
#include "WriteStatus.h"

// The areas come into being one after another, in the order their members are declared, whatever
// the order of this list. A constructor here may keep the context but must not call a sibling
// through it, as that one may not exist yet. RegistrationConsent is handed the store itself rather
// than the context.
StoreAreas::StoreAreas(StoreContext &context, SessionStore &store, SessionSource source)
    : m_session(std::make_unique<SessionAccount>(context, source))
    , m_writes(std::make_unique<WriteStatus>(context))
    , m_refresh(std::make_unique<SessionRefresh>(context))
    , m_watches(std::make_unique<SessionWatches>(context))
    , m_taskList(std::make_unique<TaskCaches>(context))
    , m_taskReads(std::make_unique<TaskReads>(context))
    , m_tasks(std::make_unique<TaskOperations>(context))
    , m_taskStages(std::make_unique<TaskStageOperations>(context))
    , m_archive(std::make_unique<ArchiveOperations>(context))
    , m_projects(std::make_unique<ProjectOperations>(context))
    , m_customers(std::make_unique<CustomerOperations>(context))
    , m_finance(std::make_unique<FinanceOperations>(context))
    , m_filmStudies(std::make_unique<FilmStudyOperations>(context))
    , m_organisation(std::make_unique<OrganisationOperations>(context))
    , m_directory(std::make_unique<SessionDirectory>(context))
    , m_persistence(std::make_unique<SessionPersistence>(context))
    , m_signIn(std::make_unique<SignInOperations>(context))
    , m_profile(std::make_unique<AccountOperations>(context))
    , m_registrationConsent(new RegistrationConsent(&store))
{ }

// Defined here, where the headers above make the area types complete, as destroying them through
// their smart pointers requires.
StoreAreas::~StoreAreas() = default;
