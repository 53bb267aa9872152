/*
 * Holds the staff form's edited record as a draft beside the last saved one and sends the draft to
 * the store. Setters change the draft and emit `changed`, and `canSave` compares the two records.
 * `save` runs as a coroutine with `m_working` set, which blocks a second save and closing until
 * the answer is in. On success both records become the one the store returned; on failure the
 * draft stays as sent, with a hint for the user.
 */
#include "StaffFormModel.h"

#include "OrganisationOperations.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

// `showsRegisteredEmail` reads the store and the draft, so `m_store` and `m_draft` must be
// declared before `m_showedRegisteredEmail` in the class; likewise `m_saved` after `m_draft`,
// which it copies.
StaffFormModel::StaffFormModel(SessionStore *store, const AppStaffRecord &member,
                               QList<AppDepartment> departments, Page page, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_departments(std::move(departments))
    , m_page(std::move(page))
    , m_draft(OrganisationRules::staffFormRecord(member))
    , m_saved(m_draft)
    , m_showedRegisteredEmail(showsRegisteredEmail())
{
    if (m_store)
        connect(m_store, &SessionStore::changed, this, &StaffFormModel::storeChanged);
}

// The store's signal is passed on just when it flips whether the registered e-mail is shown; other
// store changes cause no update here.
void StaffFormModel::storeChanged()
{
    if (showsRegisteredEmail() == m_showedRegisteredEmail)
        return;
    m_showedRegisteredEmail = !m_showedRegisteredEmail;
    emit changed();
}

bool StaffFormModel::canEdit() const
{
    return m_store && m_store->permissions().canEditOrganization();
}

bool StaffFormModel::canSave() const
{
    return canEdit() && !m_working && !(m_draft == m_saved);
}

bool StaffFormModel::showsRegisteredEmail() const
{
    return m_store && OrganisationRules::showsRegisteredEmail(m_draft, m_store->account());
}

bool StaffFormModel::showsLeave() const
{
    return m_page.canLeave && m_store && m_store->account() && m_store->account()->isSuper;
}

QList<OrganisationRules::MoveTarget> StaffFormModel::departmentChoices() const
{
    return OrganisationRules::moveTargets(m_departments, CompanyNode::all());
}

// Index 0 means no department, and the department at position i has index i + 1, so the third one
// gives 3. This relies on `moveTargets` listing the choices in that same order. Empty when the
// draft's department is not in the list.
std::optional<qsizetype> StaffFormModel::departmentChoiceIndex() const
{
    if (!m_draft.departmentId)
        return 0;
    for (qsizetype i = 0; i < m_departments.size(); ++i) {
        if (m_departments.at(i).id == *m_draft.departmentId)
            return i + 1;
    }
    return std::nullopt;
}

QString StaffFormModel::departmentLabel() const
{
    const std::optional<qsizetype> index = departmentChoiceIndex();
    if (!index || *index == 0)
        return QStringLiteral("全员");
    return m_departments.at(*index - 1).name;
}

// An index out of range leaves the draft as it is, but the picker closes and `changed` is emitted
// all the same.
void StaffFormModel::pickDepartment(qsizetype index)
{
    const QList<OrganisationRules::MoveTarget> choices = departmentChoices();
    if (index >= 0 && index < choices.size())
        m_draft.departmentId = choices.at(index).departmentId;
    m_pickingDepartment = false;
    emit changed();
}

void StaffFormModel::setPickingDepartment(bool picking)
{
    if (m_pickingDepartment == picking)
        return;
    m_pickingDepartment = picking;
    emit changed();
}

void StaffFormModel::setTitle(const QString &title)
{
    if (m_draft.title == title)
        return;
    m_draft.title = title;
    emit changed();
}

void StaffFormModel::setEmail(const QString &email)
{
    // Filtered before the comparison, so input that comes down to the address already held emits
    // nothing.
    const QString kept = OrganisationRules::asciiOnly(email);
    if (m_draft.email == kept)
        return;
    m_draft.email = kept;
    emit changed();
}

void StaffFormModel::setAllowed(bool allowed)
{
    if (m_draft.allowed == allowed)
        return;
    m_draft.allowed = allowed;
    emit changed();
}

QCoro::Task<void> StaffFormModel::save()
{
    if (!canSave() || !m_store)
        co_return;
    // The form may be destroyed while the request runs, and the coroutine then resumes without it.
    // After the `co_await` no member may be touched before `self` has been checked.
    const QPointer<StaffFormModel> self(this);
    const QPointer<SessionStore> store = m_store;
    // Set before the first suspension, so that a second call meanwhile stops at `canSave`.
    m_working = true;
    m_hint.clear();
    m_draft.title = m_draft.title.trimmed();
    m_draft.email = m_draft.email.trimmed().toLower();
    std::optional<QString> loginEmail;
    // The login address goes along when the registered e-mail is shown and the saved record has no
    // bound login; otherwise it stays empty. It is taken after the trimming above, so it equals
    // the draft's address.
    if (showsRegisteredEmail() && !m_saved.loginBound)
        loginEmail = m_draft.email;
    emit changed();
    const Outcome<AppStaffRecord> outcome = co_await settle(
        store->organisation().updateStaff(m_draft, loginEmail, std::nullopt, true));
    if (!self)
        co_return;
    if (!outcome.succeeded()) {
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
        // Cleared before the signals, so that listeners asking `canSave` can offer another try.
        m_working = false;
        emit changed();
        emit refused();
        co_return;
    }
    // Taking the store's record for both makes them equal, so `canSave` is false until the next
    // edit.
    m_saved = outcome.value();
    m_draft = m_saved;
    m_working = false;
    emit changed();
    // The page closes the sheet, which may end this model.
    if (m_page.onSaved)
        m_page.onSaved(m_saved);
}

void StaffFormModel::leave()
{
    if (m_page.onLeave)
        m_page.onLeave();
}

void StaffFormModel::close()
{
    // While a save runs the sheet stays open, so its result can still be shown.
    if (m_working)
        return;
    if (m_page.close)
        m_page.close();
}
