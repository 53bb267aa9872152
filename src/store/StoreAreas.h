/*
 * Holds one object of each area of the store and hands them out by reference, so an area finds its
 * neighbours here instead of keeping pointers to them. The constructor takes the shared context,
 * the store and the session's source; from then on the accessors only dereference. They are const
 * yet return mutable references, so a caller with a const list can still change an area's state.
 */
#pragma once

#include <memory>

// Forward declarations are enough for the pointers and references below; a file that calls into an
// area includes that area's own header.
class AccountOperations;
class ArchiveOperations;
class CustomerOperations;
class FilmStudyOperations;
class FinanceOperations;
class OrganisationOperations;
class ProjectOperations;
class RegistrationConsent;
class SessionAccount;
class SessionDirectory;
class SessionPersistence;
class SessionRefresh;
class SessionStore;
class SessionWatches;
class SignInOperations;
class StoreContext;
class TaskCaches;
class TaskOperations;
class TaskReads;
class TaskStageOperations;
class WriteStatus;
enum class SessionSource;

// The store's areas, made and wired once. Each holds its own state and says what changed in it;
// the areas reach one another through this list, by their public functions only.
class StoreAreas
{
public:
    StoreAreas(StoreContext &context, SessionStore &store, SessionSource source);
    // Defined out of line because deleting through the unique_ptr members needs the complete area
    // types, which this header does not have.
    ~StoreAreas();

    SessionAccount &session() const { return *m_session; }
    WriteStatus &writes() const { return *m_writes; }
    SessionRefresh &refresh() const { return *m_refresh; }
    SessionWatches &watches() const { return *m_watches; }
    TaskCaches &taskList() const { return *m_taskList; }
    TaskReads &taskReads() const { return *m_taskReads; }
    TaskOperations &tasks() const { return *m_tasks; }
    TaskStageOperations &taskStages() const { return *m_taskStages; }
    ArchiveOperations &archive() const { return *m_archive; }
    ProjectOperations &projects() const { return *m_projects; }
    CustomerOperations &customers() const { return *m_customers; }
    FinanceOperations &finance() const { return *m_finance; }
    FilmStudyOperations &filmStudies() const { return *m_filmStudies; }
    OrganisationOperations &organisation() const { return *m_organisation; }
    SessionDirectory &directory() const { return *m_directory; }
    SessionPersistence &persistence() const { return *m_persistence; }
    SignInOperations &signIn() const { return *m_signIn; }
    AccountOperations &profile() const { return *m_profile; }
    RegistrationConsent &registrationConsent() const { return *m_registrationConsent; }

private:
    // Members are destroyed in reverse order of declaration: m_profile goes first and m_session
    // last. Reordering these lines changes which areas still stand while another is being
    // destroyed.
    std::unique_ptr<SessionAccount> m_session;
    std::unique_ptr<WriteStatus> m_writes;
    std::unique_ptr<SessionRefresh> m_refresh;
    std::unique_ptr<SessionWatches> m_watches;
    std::unique_ptr<TaskCaches> m_taskList;
    std::unique_ptr<TaskReads> m_taskReads;
    std::unique_ptr<TaskOperations> m_tasks;
    std::unique_ptr<TaskStageOperations> m_taskStages;
    std::unique_ptr<ArchiveOperations> m_archive;
    std::unique_ptr<ProjectOperations> m_projects;
    std::unique_ptr<CustomerOperations> m_customers;
    std::unique_ptr<FinanceOperations> m_finance;
    std::unique_ptr<FilmStudyOperations> m_filmStudies;
    std::unique_ptr<OrganisationOperations> m_organisation;
    std::unique_ptr<SessionDirectory> m_directory;
    std::unique_ptr<SessionPersistence> m_persistence;
    std::unique_ptr<SignInOperations> m_signIn;
    std::unique_ptr<AccountOperations> m_profile;
    RegistrationConsent *m_registrationConsent; // a child of the store
};
