/*
 * Holds the typed fields apart from the record being edited, so typing never alters that record
 * and `save` builds a fresh one. A setter that alters something emits `changed`, and listeners
 * read the getters again. Store changes arrive through `storeChanged`, which compares them with
 * the state seen last and emits only for a difference. The constructor leaves an edited customer's
 * fields blank, so `loadExisting` has to run before they mean anything. `save` suspends while the
 * service answers, and afterwards checks that the form, the store and the session are still the
 * ones it began with.
 */
#include "CustomerFormModel.h"
#include "SuccessCue.h"

#include "Clock.h"
#include "CustomerKind.h"
#include "CustomerOperations.h"
#include "PermissionField.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

namespace {

const char *const formNoneMark = QT_TRANSLATE_NOOP("Kelvra", "无");

} // namespace

CustomerFormModel::CustomerFormModel(SessionStore *store, std::optional<AppCustomerRecord> existing,
                                     Saved onSaved, Close onClose, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_existing(std::move(existing))
    , m_onSaved(std::move(onSaved))
    , m_onClose(std::move(onClose))
    , m_kind(customerKinds().constFirst())
{
    // The starting values are taken before connecting, so the first store change is measured
    // against what the form could show at construction.
    if (m_store) {
        m_projectsKey = projectsKey();
        m_showedPhone = showsPhone();
        connect(m_store, &SessionStore::changed, this, &CustomerFormModel::storeChanged);
    }
}

QString CustomerFormModel::title() const
{
    return m_existing ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "编辑客户"))
                      : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "新建客户"));
}

void CustomerFormModel::setName(const QString &name)
{
    // Equal text emits nothing, which ends the round trip when a listener writes the same text
    // back.
    if (m_name == name)
        return;
    m_name = name;
    emit changed();
}

void CustomerFormModel::setPhone(const QString &phone)
{
    if (m_phone == phone)
        return;
    m_phone = phone;
    emit changed();
}

bool CustomerFormModel::showsPhone() const
{
    return m_store && m_store->permissions().showsField(PermissionField::CustomerPhone);
}

bool CustomerFormModel::canReadSignedOn() const
{
    return m_store && m_store->permissions().showsField(PermissionField::SignedOn);
}

bool CustomerFormModel::canSave() const
{
    return !m_isWorking && m_store && m_store->permissions().canEditCustomers();
}

bool CustomerFormModel::isKindLocked() const
{
    // Only `loadExisting` fills `m_projectIds`, so even an edited customer's kind is unlocked
    // before that call.
    return m_existing && !m_projectIds.isEmpty();
}

QStringList CustomerFormModel::kindChoices()
{
    return customerKinds();
}

const Clock &CustomerFormModel::clock() const
{
    return m_store ? m_store->clock() : Clock::system();
}

// Projects p1 and p2 give, for example, "p1:合作中,p2:已结束". Needs a live store; both callers check
// for one first.
QString CustomerFormModel::projectsKey() const
{
    QStringList parts;
    for (const AccountProject &project : m_store->remoteProjects())
        parts << project.id + QLatin1Char(':') + project.cooperationStatus;
    return parts.join(QLatin1Char(','));
}

void CustomerFormModel::storeChanged()
{
    if (!m_store)
        return;
    // The phone row comes and goes with the member's right to see the field.
    bool moved = false;
    if (showsPhone() != m_showedPhone) {
        // The two answers differ here, so flipping the old one stores the new one.
        m_showedPhone = !m_showedPhone;
        moved = true;
    }
    // A new customer has no linked projects, so only the phone row can have moved.
    if (!m_existing) {
        if (moved)
            emit changed();
        return;
    }
    // The key covers every project of the store, linked or not, but only its id and status. Other
    // fields of linked projects are caught by the list comparison further down.
    const QString key = projectsKey();
    if (key != m_projectsKey) {
        m_projectsKey = key;
        syncKindWithLinkedProjects();
        moved = true;
    }
    // The cards show the store's projects as they are now, every field of them (a producer,
    // level or billing type that alone changed too).
    QList<CustomerLinkedProject> linked = linkedProjects();
    if (linked != m_linkedSeen) {
        m_linkedSeen = std::move(linked);
        moved = true;
    }
    if (moved)
        emit changed();
}

// Replaces whatever was typed with the record's values; a new customer's fields are left alone.
// The ids are set before the sync because the sync reads them, and its result takes the place of
// the record's own kind.
void CustomerFormModel::loadExisting()
{
    if (!m_existing)
        return;
    m_name = m_existing->name;
    m_phone = m_existing->phone;
    m_projectIds = m_existing->projectIds;
    m_kind = m_existing->kind.isEmpty() ? customerKinds().constFirst() : m_existing->kind;
    syncKindWithLinkedProjects();
    emit changed();
}

// The kind is "已结束" only when every linked id is found in the store with an ended status. With p1
// and p2 both "已结束" it is "已结束"; if p2 is "合作中", or the store lacks p2, it is "合作中". Without links
// or a store the kind stays as it is.
void CustomerFormModel::syncKindWithLinkedProjects()
{
    if (!m_store || m_projectIds.isEmpty())
        return;
    const QList<AccountProject> &projects = m_store->remoteProjects();
    QList<const AccountProject *> known;
    for (const AccountProject &project : projects) {
        if (m_projectIds.contains(project.id))
            known << &project;
    }
    bool missing = false;
    for (const QString &id : std::as_const(m_projectIds)) {
        missing = std::none_of(projects.cbegin(), projects.cend(),
                               [&id](const AccountProject &project) { return project.id == id; });
        if (missing)
            break;
    }
    // `all_of` also holds for an empty list, but then `missing` is true, since at least one id is
    // linked, and the kind does not turn ended.
    const bool allEnded = std::all_of(known.cbegin(), known.cend(), [](const AccountProject *p) {
        return isEndedCooperationStatus(p->cooperationStatus);
    });
    const QStringList kinds = customerKinds();
    const QString kind = !missing && allEnded ? kinds.at(2) : kinds.at(1);
    if (m_kind == kind)
        return;
    m_kind = kind;
    emit changed();
}

void CustomerFormModel::toggleKindPicker()
{
    if (isKindLocked())
        return;
    m_isPickingKind = !m_isPickingKind;
    emit changed();
}

void CustomerFormModel::pickKind(const QString &kind)
{
    if (isKindLocked())
        return;
    m_kind = kind;
    m_isPickingKind = false;
    emit changed();
}

void CustomerFormModel::dismissKindPicker()
{
    if (!m_isPickingKind)
        return;
    m_isPickingKind = false;
    emit changed();
}

// Pairs the record's ids and names by position: ids [a, b, c] with names [X, Y] give "Y" for b and
// "无" for c, whose index 2 is past the names.
QString CustomerFormModel::fallbackProjectName(const QString &id) const
{
    if (!m_existing)
        return QString::fromUtf8(formNoneMark);
    const qsizetype position = m_existing->projectIds.indexOf(id);
    if (position >= 0 && position < m_existing->projects.size()) {
        const QString name = m_existing->projects.at(position).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return QString::fromUtf8(formNoneMark);
}

CustomerLinkedProject CustomerFormModel::linkedProject(const QString &id) const
{
    if (m_store) {
        for (const AccountProject &project : m_store->remoteProjects()) {
            if (project.id != id)
                continue;
            const QString name = project.name.trimmed();
            // The store's project wins even when its name is blank: the item then shows "无", and
            // the name kept in the record is not consulted.
            return {id, name.isEmpty() ? QString::fromUtf8(formNoneMark) : name, project};
        }
    }
    return {id, fallbackProjectName(id), std::nullopt};
}

QList<CustomerLinkedProject> CustomerFormModel::linkedProjects() const
{
    QList<CustomerLinkedProject> items;
    for (const QString &id : m_projectIds)
        items << linkedProject(id);
    return items;
}

// Uses `m_existing` and the store unchecked, so both must be present at the call. What is needed
// after the wait is copied into locals first, so the resumed part touches no member of a form that
// may be gone.
QCoro::Task<QStringList> CustomerFormModel::currentProjectIds()
{
    const QString id = m_existing->id;
    const QStringList loaded = m_projectIds;
    const QList<AppCustomerRecord> customers = co_await m_store->customers().loadCustomers();
    for (const AppCustomerRecord &customer : customers) {
        if (customer.id == id)
            co_return customer.projectIds;
    }
    co_return loaded;
}

QCoro::Task<void> CustomerFormModel::save()
{
    const QString name = m_name.trimmed();
    if (name.isEmpty()) {
        m_hint = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先写下客户名"));
        emit changed();
        emit refused();
        co_return;
    }
    if (m_isWorking)
        co_return;
    // Set before the first wait, so a second call made meanwhile returns at the check above.
    m_isWorking = true;
    m_hint.clear();
    emit changed();

    // These copies live in the coroutine, so typing during the wait does not alter what is sent,
    // and the weak pointers turn null if the form or the store is destroyed.
    const QPointer<CustomerFormModel> self(this);
    const QPointer<SessionStore> store = m_store;
    const quint64 generation = store ? store->authenticationGeneration() : 0;
    const std::optional<QString> phone
        = showsPhone() ? std::optional<QString>(m_phone.trimmed()) : std::nullopt;
    const QString kind = m_kind;
    const std::optional<AppCustomerRecord> existing = m_existing;

    // This failure stands when there is no store or the session changed before the update. The
    // session check after the wait then returns before it could become a hint.
    Outcome<AppCustomerRecord> outcome
        = Outcome<AppCustomerRecord>::failed(std::make_exception_ptr(StoreFailure::unauthorized()));
    if (store && !existing) {
        outcome = co_await settle(store->customers().createCustomer(name, kind, phone));
    } else if (store) {
        // The service takes the list as the customer's whole set of links: send what it holds
        // now, so that a project linked meanwhile stays linked.
        const Outcome<QStringList> linked = co_await settle(currentProjectIds());
        if (!self)
            co_return;
        if (!linked.succeeded()) {
            outcome = Outcome<AppCustomerRecord>::failed(linked.failure());
        } else if (store && store->authenticationGeneration() == generation) {
            AppCustomerRecord record;
            record.id = existing->id;
            record.name = name;
            record.kind = kind;
            // A hidden phone is `nullopt`: the record then keeps the number it had, and the update
            // gets false as its second argument.
            record.phone = phone.value_or(existing->phone);
            record.projectIds = linked.value();
            record.projects = existing->projects;
            outcome = co_await settle(store->customers().updateCustomer(record, phone.has_value()));
        }
    }
    if (!self)
        co_return;
    // Cleared ahead of the session check, so a discarded answer still ends the busy state.
    m_isWorking = false;
    // An answer for another account is not this form's.
    if (!store || store->authenticationGeneration() != generation) {
        emit changed();
        co_return;
    }
    if (!outcome.succeeded()) {
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
        emit changed();
        emit refused();
        co_return;
    }
    // The success cue sounds when the form first reports its save.
    if (!m_didSave)
        SuccessCue::play();
    m_didSave = true;
    emit changed();
    if (m_onSaved)
        m_onSaved(outcome.value());
    // The callback may have destroyed the form, hence another look at `self`.
    if (self)
        close();
}

void CustomerFormModel::close()
{
    if (m_onClose)
        m_onClose();
}
