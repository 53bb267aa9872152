/*
 * Drives the add panel of the project sheet from the moment it opens until its value is written.
 * open takes a route and starts with an empty name, setName follows the typing, and confirm writes
 * through the store of the create model. A successful write puts the name into that model's form
 * and hides the panel; a failed one leaves the panel up with its error.
 */
#include "ProjectOptionAdd.h"

#include "ProjectOperations.h"
#include "ProjectOptionRequest.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

ProjectOptionAdd::ProjectOptionAdd(CreateProjectModel &model)
    : QObject(&model)
    , m_model(model)
{ }

QString ProjectOptionAdd::kindTitle() const
{
    if (!m_route)
        return QString();
    return m_route->isCategories() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目分类"))
                                   : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "签约类型"));
}

void ProjectOptionAdd::setName(const QString &name)
{
    m_name = name;
    emit changed();
}

void ProjectOptionAdd::open(const ProjectOptionEditorRoute &route)
{
    m_route = route;
    m_name.clear();
    m_error.clear();
    m_shown = true;
    emit changed();
}

void ProjectOptionAdd::close()
{
    // While a write runs the panel stays, so its outcome still has a place to show.
    if (!m_shown || m_inProgress)
        return;
    m_shown = false;
    emit changed();
}

QCoro::Task<void> ProjectOptionAdd::confirm()
{
    const QString name = m_name.trimmed();
    if (!m_route || m_inProgress || name.isEmpty() || !m_model.m_store)
        co_return;
    // Panel and store can both go while the write is awaited, so each is held weakly. The route is
    // copied too, because open can replace m_route meanwhile.
    QPointer<ProjectOptionAdd> self(this);
    QPointer<SessionStore> store = m_model.m_store;
    const quint64 generation = store->authenticationGeneration();
    const ProjectOptionEditorRoute route = *m_route;
    m_inProgress = true;
    m_error.clear();
    emit changed();
    ProjectOptionRequest request;
    request.kind = route.kind;
    request.revision = route.revision;
    request.name = name;
    const Outcome<void> outcome = co_await settle(store->projects().saveProjectOption(request));
    if (!self)
        co_return;
    m_inProgress = false;
    // A write that ended for another account chooses nothing in this form.
    if (!store || store->authenticationGeneration() != generation) {
        emit changed();
        co_return;
    }
    if (!outcome.succeeded()) {
        m_error = failureText(outcome.failure(), StoreFailure::defaultMessage());
        emit changed();
        co_return;
    }
    // The local route decides the field, so the name lands in the list it was written to.
    if (route.isCategories()) {
        m_model.m_form.level = name;
        m_model.m_form.didPickCategory = true;
    } else {
        m_model.m_form.billingType = name;
    }
    m_shown = false;
    emit changed();
    emit m_model.changed();
}
