/*
 * Keeps a copy of one project in step with the session store and answers what the member may see
 * and do with it. The store's signal refreshes the copy before `changed` goes out, so a listener
 * that queries the model in response reads current values. The setters for editing, scroll and
 * header height emit the same signal, but only for a new value. Without a store, the permission
 * queries answer no.
 */
#include "ProjectDetailModel.h"

#include "CreateProjectModel.h"
#include "CustomerOperations.h"
#include "DetachedTask.h"
#include "ProjectCardFigures.h"
#include "ProjectDetailFigures.h"
#include "ProjectOperations.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreOutcome.h"

#include <algorithm>

namespace {

constexpr double washDistance = 28;
constexpr double compactTitleShare = 0.45;

} // namespace

ProjectDetailModel::ProjectDetailModel(SessionStore *store, const Clock &clock,
                                       const AccountProject &fallback, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
    , m_projectId(fallback.id)
    , m_fallback(fallback)
    , m_project(fallback)
    , m_isSuperAdmin(store && store->account() && store->account()->isSuper)
{
    if (m_store)
        connect(m_store, &SessionStore::changed, this, [this] {
            readStore();
            emit changed();
        });
    readStore();
}

void ProjectDetailModel::readStore()
{
    if (m_store) {
        // A project that has left the store falls back to the one the detail was opened with, not
        // to the last live copy.
        const QList<AccountProject> &projects = m_store->remoteProjects();
        const auto found
            = std::find_if(projects.cbegin(), projects.cend(),
                           [this](const AccountProject &p) { return p.id == m_projectId; });
        m_project = found != projects.cend() ? *found : m_fallback;
    } else {
        m_project = m_fallback;
    }
}

bool ProjectDetailModel::isSelfOperated() const
{
    return ProjectFigures::isSelfOperated(m_project);
}

bool ProjectDetailModel::canEdit() const
{
    return m_store && !m_project.isPlaceholder && m_store->projects().canEditProject(m_project);
}

bool ProjectDetailModel::showsField(PermissionField field) const
{
    return m_store && m_store->permissions().showsField(field);
}

bool ProjectDetailModel::showsCollections() const
{
    if (isSelfOperated() || !m_store)
        return false;
    // Two conditions must hold together: being super admin or seeing finance, and the right to the
    // ledger field.
    return (m_isSuperAdmin || m_store->permissions().canSeeFinance())
        && showsField(PermissionField::FinanceLedger);
}

bool ProjectDetailModel::canMarkGift(const PublishedVideo &video) const
{
    if (!m_store || !m_store->account())
        return false;
    return ProjectDetailFigures::canMarkGift(m_project, video, m_store->account()->isSuper,
                                             m_store->permissions().canSeeFinance());
}

// Static with its arguments by value, so the coroutine's frame owns what it needs and may outlive
// both the model and the caller's video.
QCoro::Task<void> ProjectDetailModel::sendGift(QPointer<SessionStore> store, QString videoId,
                                               bool gift)
{
    if (!store)
        co_return;
    // The outcome is not shown: the row shows what the next refresh brings.
    co_await settle(store->customers().updatePublishedVideo({videoId}, gift));
}

void ProjectDetailModel::markGift(const PublishedVideo &video, bool gift)
{
    // Asked again at the moment of sending, as the rights may have changed since the row was
    // drawn.
    if (!canMarkGift(video))
        return;
    runDetached(sendGift(m_store, video.id, gift), "ProjectDetail: gift");
}

void ProjectDetailModel::setEditing(bool editing)
{
    if (m_isEditing == editing)
        return;
    m_isEditing = editing;
    emit changed();
}

void ProjectDetailModel::projectSaved()
{
    setEditing(false);
}

void ProjectDetailModel::applyScrollOffset(double offset)
{
    const double clamped = std::max(0.0, offset);
    // qFuzzyCompare is relative and useless near 0, so both sides are shifted by 1.
    if (qFuzzyCompare(1 + clamped, 1 + m_scrollOffset))
        return;
    m_scrollOffset = clamped;
    emit changed();
}

void ProjectDetailModel::setHeaderHeight(double height)
{
    // An unchanged height must stay silent: the page reports it on each placement, and `changed`
    // makes it render, which can cause the next placement.
    if (qFuzzyCompare(height, m_headerHeight))
        return;
    m_headerHeight = height;
    emit changed();
}

double ProjectDetailModel::washOpacity() const
{
    return std::clamp(m_scrollOffset / washDistance, 0.0, 1.0);
}

bool ProjectDetailModel::showsCompactTitle() const
{
    // True above 0.45 × 28 = 12.6 points of scroll, when the wash is a little under half opaque.
    return m_scrollOffset / washDistance > compactTitleShare;
}

CreateProjectModel *ProjectDetailModel::makeEditModel(QObject *parent) const
{
    return new CreateProjectModel(m_store, m_clock, m_project, parent);
}
