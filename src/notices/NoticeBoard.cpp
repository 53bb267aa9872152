#include "NoticeBoard.h"

#include "AccountProject.h"
#include "Clock.h"
#include "FixedClock.h"
#include "HandleNotices.h"
#include "NoticeModel.h"
#include "NoticeSettingsKeys.h"
#include "OffThread.h"
#include "SessionStore.h"
#include "ShanghaiCalendar.h"
#include "TaskReads.h"

#include <QCoro/QCoroSignal>

#include <algorithm>
#include <exception>

namespace {

constexpr auto clearedReading = NoticeMemory::Texts::AllOrNothing;

} // namespace

// What the notice list is derived from. The project lists name the projects of screen notices;
// the day decides which tasks are due soon or overdue. Lists compare at once while they are
// still the store's own.
struct NoticeBoard::TaskListInputs
{
    QPointer<const SessionStore> store;
    quint64 taskRevision = 0;
    quint64 generation = 0;
    bool signedIn = false;
    QString accountKey;
    QList<ScreenNotice> screenNotices;
    QList<AccountProject> catalogProjects;
    QList<AccountProject> projectChoices;
    QList<AccountProject> remoteProjects;
    quint64 clearedRevision = 0;
    QString day;

    bool operator==(const TaskListInputs &other) const
    {
        return store == other.store && taskRevision == other.taskRevision
            && generation == other.generation && signedIn == other.signedIn
            && accountKey == other.accountKey && clearedRevision == other.clearedRevision
            && day == other.day && screenNotices == other.screenNotices
            && HandleNotices::sameAsRead(remoteProjects, other.remoteProjects)
            && HandleNotices::sameAsRead(catalogProjects, other.catalogProjects)
            && HandleNotices::sameAsRead(projectChoices, other.projectChoices);
    }
};

struct NoticeBoard::TaskList
{
    TaskListInputs inputs;
    QList<NoticeItem> items;
    quint64 digest = 0;
};

NoticeBoard::NoticeBoard(const Clock &clock, QObject *parent, NoticeMemory::Writer writer)
    : QObject(parent)
    , m_clock(clock)
    , m_memory(std::move(writer))
{ }

NoticeBoard::~NoticeBoard() = default;

NoticeBoard &NoticeBoard::shared()
{
    static NoticeBoard *board = new NoticeBoard(Clock::system());
    return *board;
}

void NoticeBoard::useAccount(const QString &accountKey)
{
    if (accountKey == m_accountKey)
        return;
    m_memory.flush();
    m_accountKey = accountKey;
}

QSet<QString> NoticeBoard::clearedNoticeIds(const QString &accountKey)
{
    useAccount(accountKey);
    return m_memory.textSet(NoticeSettingsKeys::clearedNotices(accountKey), clearedReading);
}

QDateTime NoticeBoard::firstSeenDate(const QString &noticeId, const QString &accountKey)
{
    useAccount(accountKey);
    return firstSeen(noticeId, NoticeSettingsKeys::noticeDates(accountKey));
}

QDateTime NoticeBoard::firstSeen(const QString &noticeId, const QString &datesKey)
{
    // A stored time of 0 or less counts as absent and is replaced.
    const QVariantMap &dates = m_memory.numbers(datesKey);
    const auto stored = dates.constFind(noticeId);
    if (stored != dates.cend() && stored->toDouble() > 0)
        return QDateTime::fromMSecsSinceEpoch(qint64(stored->toDouble()), Qt::UTC);
    const QDateTime now = m_clock.now();
    m_memory.setNumber(datesKey, noticeId, double(now.toMSecsSinceEpoch()));
    return now;
}

NoticeBoard::TaskListInputs NoticeBoard::taskListInputs(const SessionStore &store, const QString &accountKey)
{
    // The projects are read only for the screen notices' project names: without screen
    // notices a change of the projects changes no notice, and with them only a change of
    // what the names are matched by (the inputs compare the projects by that alone).
    const bool readsProjects = !store.screenNotices().isEmpty();
    const auto projects = [readsProjects](const QList<AccountProject> &list) {
        return readsProjects ? list : QList<AccountProject>();
    };
    return TaskListInputs {&store,
                           store.taskCacheRevision(),
                           store.authenticationGeneration(),
                           store.isSignedIn(),
                           accountKey,
                           store.screenNotices(),
                           projects(store.catalogProjects()),
                           projects(store.taskProjectChoices()),
                           projects(store.remoteProjects()),
                           m_memory.revision(NoticeSettingsKeys::clearedNotices(accountKey)),
                           ShanghaiCalendar::dayKey(store.clock().now())};
}

NoticeBoard::TaskListBuild NoticeBoard::buildTaskList(QList<NoticeItem> candidates,
                                                      const QSet<QString> &cleared,
                                                      const QVariantMap &dates,
                                                      const QDateTime &now)
{
    // A stored time of 0 or less counts as absent and is replaced.
    TaskListBuild built;
    // Sized for a first sign-in, where every notice is new: the set does not grow by steps.
    QSet<QString> unseen;
    unseen.reserve(candidates.size());
    built.items.reserve(candidates.size());
    for (NoticeItem &item : candidates) {
        if (isHandleKind(item.kind))
            continue;
        const QString id = item.id();
        if (cleared.contains(id))
            continue;
        const auto stored = dates.constFind(id);
        if (stored != dates.cend() && stored->toDouble() > 0) {
            item.markedAt = QDateTime::fromMSecsSinceEpoch(qint64(stored->toDouble()), Qt::UTC);
        } else {
            item.markedAt = now;
            if (!unseen.contains(id)) {
                unseen.insert(id);
                built.firstSeen << id;
            }
        }
        built.items << std::move(item);
    }
    NoticeModel::sortNotices(built.items);
    built.digest = NoticeItem::listDigest(built.items);
    return built;
}

const NoticeBoard::TaskList &NoticeBoard::taskList(const SessionStore &store)
{
    const QString accountKey = NoticeModel::noticeAccountKey(store);
    useAccount(accountKey);
    // A key read for the first time gives revision 0 as one never read does: the inputs are the
    // same before the read and after it.
    TaskListInputs inputs = taskListInputs(store, accountKey);
    if (m_taskList && m_taskList->inputs == inputs) {
        // The store's current lists from now on, so that the next read compares at once.
        m_taskList->inputs = std::move(inputs);
        return *m_taskList;
    }

    QList<NoticeItem> candidates
        = NoticeModel::buildTaskNotices(store) + NoticeModel::buildScreenNotices(store);
    // Without notices the memory is not read: at a sign-in the list is made before any task is
    // there, while the session's own settings write may still hold the settings file.
    QSet<QString> cleared;
    QVariantMap dates;
    const QString datesKey = NoticeSettingsKeys::noticeDates(accountKey);
    if (!candidates.isEmpty()) {
        // Copied: the memory may grow while the list is built.
        cleared = m_memory.textSet(NoticeSettingsKeys::clearedNotices(accountKey), clearedReading);
        dates = m_memory.numbers(datesKey);
    }
    const QDateTime now = m_clock.now();
    TaskListBuild built = buildTaskList(std::move(candidates), cleared, dates, now);
    keepFirstSeen(datesKey, built.firstSeen, now);
    m_taskList.reset(
        new TaskList {std::move(inputs), std::move(built.items), built.digest});
    return *m_taskList;
}

void NoticeBoard::keepFirstSeen(const QString &datesKey, const QStringList &ids,
                                const QDateTime &at)
{
    for (const QString &id : ids)
        m_memory.setNumber(datesKey, id, double(at.toMSecsSinceEpoch()));
}

// A preparation under way: the calls that come while it runs name the store it prepares next
// and wait for it to finish. Shared with them, so that it outlives the board for them.
class NoticeBoardFlight : public QObject
{
    Q_OBJECT

public:
    QPointer<const SessionStore> again;

signals:
    void finished();
};

QCoro::Task<void> NoticeBoard::prepare(const SessionStore &store)
{
    if (m_flight) {
        m_flight->again = &store;
        const std::shared_ptr<NoticeBoardFlight> flight = m_flight;
        co_await qCoro(flight.get(), &NoticeBoardFlight::finished);
        co_return;
    }
    const auto flight = std::make_shared<NoticeBoardFlight>();
    m_flight = flight;
    QPointer<NoticeBoard> self(this);
    QPointer<const SessionStore> next(&store);
    std::exception_ptr failure;
    for (int round = 0; next && round < maxPrepareRounds; ++round) {
        flight->again = nullptr;
        try {
            co_await prepareOnce(*next);
        } catch (...) {
            failure = std::current_exception();
            break;
        }
        if (!self)
            break;
        next = flight->again;
    }
    if (self)
        m_flight.reset();
    emit flight->finished();
    if (failure)
        std::rethrow_exception(failure);
}

QList<NoticeItem> NoticeBoard::shownHandleNotices(const SessionStore &store)
{
    if (m_flight && m_handleList && m_handleStore == &store && !handleListStands(store))
        return m_handleList->items;
    return handleNotices(store);
}

bool NoticeBoard::handleListStands(const SessionStore &store)
{
    if (store.source() != SessionSource::Account)
        return true;
    return m_handleList && m_handleStore == &store
        && m_handleList->inputs == HandleNotices::inputsOf(store);
}

QCoro::Task<void> NoticeBoard::prepareOnce(const SessionStore &store)
{
    QPointer<NoticeBoard> self(this);
    QPointer<const SessionStore> watched(&store);
    // The lists are made on the time when the preparation began.
    const QDateTime now = m_clock.now();
    const FixedClock storeClock(store.clock().now());

    // The account's keys are read from the settings beside the GUI thread the first time: read
    // here, they would wait while another thread writes the settings file, as the session's
    // entry is written at a sign-in and after a refresh.
    if (store.isSignedIn()) {
        const QString account = NoticeModel::noticeAccountKey(store);
        co_await m_memory.readBeside(
            {NoticeSettingsKeys::clearedNotices(account), NoticeSettingsKeys::noticeDates(account)});
        if (!self || !watched)
            co_return;
    }

    const QString accountKey = NoticeModel::noticeAccountKey(store);
    useAccount(accountKey);
    const QString clearedKey = NoticeSettingsKeys::clearedNotices(accountKey);
    const QString datesKey = NoticeSettingsKeys::noticeDates(accountKey);
    const QSet<QString> cleared = m_memory.textSet(clearedKey, clearedReading);
    TaskListInputs taskInputs = taskListInputs(store, accountKey);
    // Lists whose inputs read alike are kept, over the store's current inputs from now on.
    const bool buildTasks = !m_taskList || !(m_taskList->inputs == taskInputs);
    if (!buildTasks)
        m_taskList->inputs = taskInputs;
    std::optional<HandleListInputs> handleInputs;
    if (store.source() == SessionSource::Account) {
        handleInputs = HandleNotices::inputsOf(store);
        if (m_handleList && m_handleStore == &store && m_handleList->inputs == *handleInputs) {
            m_handleList->inputs = std::move(*handleInputs);
            handleInputs.reset();
        }
    }
    if (!buildTasks && !handleInputs)
        co_return;

    // Everything the work reads is a copy or a shared list that its holder replaces rather
    // than changes.
    QList<ScreenNotice> screen;
    QList<AccountProject> known;
    QList<TodayTask> tasks;
    std::optional<KelvraAccount> account;
    if (buildTasks && store.isSignedIn()) {
        screen = store.screenNotices();
        if (!screen.isEmpty())
            known = store.taskReads().knownProjects();
        tasks = store.remoteTasks();
        account = store.account();
    }
    // Moved into the work: the memory's dates it replaces are let go of beside the GUI thread.
    QVariantMap dates = m_memory.numbers(datesKey);
    const quint64 datesRevision = m_memory.revision(datesKey);

    struct Built
    {
        std::optional<TaskListBuild> tasks;
        // The dates with those of the notices first seen now, when there are any.
        std::optional<QVariantMap> dates;
        QList<NoticeItem> handleItems;
        quint64 handleDigest = 0;
    };
    Built built = co_await OffThread::run([buildTasks, screen = std::move(screen),
                                          known = std::move(known), tasks = std::move(tasks),
                                          account = std::move(account), cleared,
                                          dates = std::move(dates), now,
                                          storeClock, handleInputs]() mutable {
        Built out;
        if (buildTasks) {
            QList<NoticeItem> candidates = NoticeModel::buildTaskNotices(
                tasks, account ? &*account : nullptr, storeClock);
            candidates += NoticeModel::buildScreenNotices(screen, tasks, known);
            out.tasks = buildTaskList(std::move(candidates), cleared, dates, now);
            if (!out.tasks->firstSeen.isEmpty()) {
                out.dates = std::move(dates);
                for (const QString &id : std::as_const(out.tasks->firstSeen))
                    out.dates->insert(id, double(now.toMSecsSinceEpoch()));
            }
        }
        if (handleInputs) {
            out.handleItems = HandleNotices::build(*handleInputs);
            out.handleDigest = NoticeItem::listDigest(out.handleItems);
        }
        return out;
    });
    if (!self || !watched)
        co_return;

    // Kept only while what they were made from is still what the store and memory hold.
    if (built.tasks && m_accountKey == accountKey
        && m_memory.revision(datesKey) == datesRevision) {
        TaskListInputs inputs = taskListInputs(store, accountKey);
        if (inputs == taskInputs) {
            // The memory's dates are still those the work read: its dates are theirs and the
            // new ones, as keepFirstSeen would leave them.
            if (built.dates)
                m_memory.setNumbers(datesKey, std::move(*built.dates));
            m_taskList.reset(new TaskList {std::move(inputs), std::move(built.tasks->items),
                                           built.tasks->digest});
        }
    }
    if (handleInputs && store.source() == SessionSource::Account
        && HandleNotices::inputsOf(store) == *handleInputs) {
        m_handleStore = &store;
        if (m_handleList)
            OffThread::release(std::move(*m_handleList));
        m_handleList = HandleList {std::move(*handleInputs), std::move(built.handleItems),
                                   built.handleDigest};
    }
}

QList<NoticeItem> NoticeBoard::noticeItems(const SessionStore &store, bool taskNotices)
{
    if (!taskNotices)
        return handleNotices(store);
    return taskList(store).items;
}

quint64 NoticeBoard::noticeDigest(const SessionStore &store, bool taskNotices)
{
    if (!taskNotices)
        return handleList(store).digest;
    return taskList(store).digest;
}

QList<NoticeItem> NoticeBoard::handleNotices(const SessionStore &store)
{
    return handleList(store).items;
}

const NoticeBoard::HandleList &NoticeBoard::handleList(const SessionStore &store)
{
    static const HandleList none;
    if (store.source() != SessionSource::Account)
        return none;
    HandleListInputs inputs = HandleNotices::inputsOf(store);
    if (m_handleList && m_handleStore == &store && m_handleList->inputs == inputs) {
        m_handleList->inputs = std::move(inputs);
        return *m_handleList;
    }
    QList<NoticeItem> items = HandleNotices::build(inputs);
    const quint64 digest = NoticeItem::listDigest(items);
    m_handleStore = &store;
    m_handleList = HandleList {std::move(inputs), std::move(items), digest};
    return *m_handleList;
}

#include "NoticeBoard.moc"
