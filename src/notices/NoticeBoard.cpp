#include "NoticeBoard.h"

#include "Clock.h"
#include "HandleNotices.h"
#include "NoticeModel.h"
#include "NoticeSettingsKeys.h"
#include "SessionStore.h"
#include "ShanghaiCalendar.h"

#include <algorithm>

namespace {

constexpr auto clearedReading = NoticeMemory::Texts::AllOrNothing;

// What the notice list is derived from. The project lists name the projects of screen notices;
// the day decides which tasks are due soon or overdue. Lists compare at once while they are
// still the store's own.
struct TaskListInputs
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
            && remoteProjects == other.remoteProjects && catalogProjects == other.catalogProjects
            && projectChoices == other.projectChoices;
    }
};

QString joinedSignatures(const QList<NoticeItem> &items)
{
    QStringList signatures;
    signatures.reserve(items.size());
    for (const NoticeItem &item : items)
        signatures << item.signature();
    return signatures.join(QLatin1Char('|'));
}

} // namespace

struct NoticeBoard::TaskList
{
    TaskListInputs inputs;
    QList<NoticeItem> items;
    QString signatures;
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

const NoticeBoard::TaskList &NoticeBoard::taskList(const SessionStore &store)
{
    const QString accountKey = NoticeModel::noticeAccountKey(store);
    useAccount(accountKey);
    const QString clearedKey = NoticeSettingsKeys::clearedNotices(accountKey);
    // Read before the revision is taken, and copied: the memory may grow while the list is built.
    const QSet<QString> cleared = m_memory.textSet(clearedKey, clearedReading);
    TaskListInputs inputs {&store,
                           store.taskCacheRevision(),
                           store.authenticationGeneration(),
                           store.isSignedIn(),
                           accountKey,
                           store.screenNotices(),
                           store.catalogProjects(),
                           store.taskProjectChoices(),
                           store.remoteProjects(),
                           m_memory.revision(clearedKey),
                           ShanghaiCalendar::dayKey(store.clock().now())};
    if (m_taskList && m_taskList->inputs == inputs)
        return *m_taskList;

    const QString datesKey = NoticeSettingsKeys::noticeDates(accountKey);
    QList<NoticeItem> items;
    for (NoticeItem item :
         NoticeModel::buildTaskNotices(store) + NoticeModel::buildScreenNotices(store)) {
        if (isHandleKind(item.kind))
            continue;
        const QString id = item.id();
        if (cleared.contains(id))
            continue;
        item.markedAt = firstSeen(id, datesKey);
        items << item;
    }
    std::stable_sort(items.begin(), items.end(), NoticeModel::noticeOrder);
    QString signatures = joinedSignatures(items);
    m_taskList.reset(new TaskList {std::move(inputs), std::move(items), std::move(signatures)});
    return *m_taskList;
}

QList<NoticeItem> NoticeBoard::noticeItems(const SessionStore &store, bool taskNotices)
{
    if (!taskNotices)
        return handleNotices(store);
    return taskList(store).items;
}

QString NoticeBoard::noticeSignatures(const SessionStore &store, bool taskNotices)
{
    if (!taskNotices)
        return handleList(store).signatures;
    return taskList(store).signatures;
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
    if (m_handleList && m_handleStore == &store && m_handleList->inputs == inputs)
        return *m_handleList;
    QList<NoticeItem> items = HandleNotices::build(inputs);
    QString signatures = joinedSignatures(items);
    m_handleStore = &store;
    m_handleList = HandleList {std::move(inputs), std::move(items), std::move(signatures)};
    return *m_handleList;
}
