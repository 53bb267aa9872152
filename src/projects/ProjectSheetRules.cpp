/*
 * Holds the project sheet's logic as free functions over a form, the optional stored project and
 * the session. A stored project is first read into the form, defaults and picker choices then
 * alter it, and the checks decide whether it can be saved. requestBody turns the form into a full
 * request, and changedFields strips from that what the stored project already has. The didPick
 * flags in the form link these stages: they stop later defaults from replacing a user's choice and
 * tell changedFields which values were really chosen.
 */
#include "ProjectSheetRules.h"

#include "Clock.h"
#include "DateTexts.h"
#include "ShanghaiCalendar.h"
#include "TextOrder.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace ProjectSheetRules {

namespace {

const QString selfWord = QStringLiteral("self");
// Serves both as the first customer choice and as the word applyChoice takes to mean no customer,
// so both uses must share it.
const QString noneWord = QStringLiteral("无");

// A project without a stored mode counts as not self-operated, so fillFromProject shows it as
// agency.
bool isSelfProject(const AccountProject &project)
{
    return project.operationMode && *project.operationMode == selfWord;
}

// Folds the various status words into the three the form works with. For example, "待启动" becomes
// "待合作" and "终止"-style endings such as "已终止" become "已结束"; a word not listed here, the empty one
// included, becomes "合作中".
QString serverStatusOf(const QString &word)
{
    if (word == QStringLiteral("已结束") || word == QStringLiteral("结束")
        || word == QStringLiteral("已终止"))
        return QStringLiteral("已结束");
    if (word == QStringLiteral("待合作") || word == QStringLiteral("待启动")
        || word == QStringLiteral("待开始"))
        return QStringLiteral("待合作");
    return QStringLiteral("合作中");
}

// The result points into the given list, so it must not be kept after that list changes or goes
// away. Null means no match, and among duplicates the first wins.
const ProjectOption *firstNamed(const QList<ProjectOption> &options, const QString &name)
{
    const auto found = std::find_if(options.cbegin(), options.cend(),
                                    [&name](const ProjectOption &o) { return o.name == name; });
    return found == options.cend() ? nullptr : &*found;
}

const ProjectOption *firstWithId(const QList<ProjectOption> &options, const QString &id)
{
    const auto found = std::find_if(options.cbegin(), options.cend(),
                                    [&id](const ProjectOption &o) { return o.id == id; });
    return found == options.cend() ? nullptr : &*found;
}

// The sheet leaves the mode out for a project stored before operation modes, kept as it was.
bool leavesOperationModeUnset(const ProjectSheetForm &form,
                              const std::optional<AccountProject> &project)
{
    return keepsLegacyContract(form, project);
}

} // namespace

// Reduces a moment to the start of its Shanghai day, so two times on the same day compare equal in
// changedFields. For example, 20:00 UTC is 04:00 the next day in Shanghai, and the result is that
// next day's midnight, 16:00 UTC.
qint64 signedOnMillis(const QDateTime &signedOn)
{
    const QTimeZone zone = ShanghaiCalendar::timeZone();
    const QDateTime start = signedOn.toTimeZone(zone).date().startOfDay(zone);
    return qint64(std::llround(double(start.toMSecsSinceEpoch())));
}

// Without a project the form keeps its presets. With one, the stored values are turned into the
// names and texts the sheet shows, and empty level, billing type and producer leave the form's own
// values in place.
void fillFromProject(ProjectSheetForm &form, const std::optional<AccountProject> &project,
                     const ProjectSheetSession &session, const Clock &clock)
{
    if (!project)
        return;
    const AccountProject &p = *project;
    form.accountName = p.name;
    form.operationMode
        = isSelfProject(p) ? ProjectSheetForm::selfOperated : ProjectSheetForm::agency;
    if (!p.level.isEmpty())
        form.level = p.level;
    if (!p.billingType.isEmpty()) {
        const auto &contracts = session.options.contracts;
        // Matching by option id gives the name the catalogue uses now. A stored type that matches
        // no option keeps its own text.
        const auto match
            = std::find_if(contracts.cbegin(), contracts.cend(),
                           [&p](const ProjectOption &o) { return p.hasContractType(o.id); });
        form.billingType = match != contracts.cend() ? match->name : p.billingType;
    }
    // A project with no stored status takes its word from the cycle health label, which then
    // passes through the same folding.
    form.cooperationStatus = serverStatusOf(
        p.cooperationStatus.isEmpty() ? p.cycleHealthLabel(clock) : p.cooperationStatus);
    form.publicationTargetText
        = p.publicationTarget ? QString::number(*p.publicationTarget) : QString();
    // A quota of zero or less counts as not set and leaves the preset text, whereas the amount
    // below is written even when it is 0.
    if (p.quotaCount > 0)
        form.quotaText = QString::number(p.quotaCount);
    form.amountText = QString::number(p.cycleAmount);
    // Read as a Shanghai day, as the row shows it and the save sends it.
    if (const std::optional<QDateTime> signedOn
        = DateTexts::parseDateText(p.signedOn, ShanghaiCalendar::timeZone(), clock))
        form.signedOn = *signedOn;
    // Must follow the parsing above, since changedFields compares against this baseline. If the
    // stored date can't be parsed, the baseline is the form's preset day, so an untouched date
    // still counts as unchanged.
    form.initialSignedMillis = signedOnMillis(form.signedOn);
    applyDefaultCustomer(form, project);
    if (!p.producer.isEmpty())
        form.selectedProducer
            = ProjectPerson {p.producer, p.producerAvatarUrl, p.producerId, p.producerAvatarColor};
}

ProjectPerson personOf(const AppStaffRecord &record)
{
    return ProjectPerson {record.name, record.avatarUrl, record.id, record.avatarColor};
}

// The stable sort keeps people with equal names in their incoming order, which makes the default
// producer taken from the front of the list predictable.
void sortStaffByName(QList<AppStaffRecord> &staff)
{
    std::stable_sort(staff.begin(), staff.end(),
                     [](const AppStaffRecord &a, const AppStaffRecord &b) {
                         return TextOrder::scalarLess(a.name, b.name);
                     });
}

// Applies to new projects only, and only until a producer is picked by hand. A self-operated
// project takes the account's person if there is one. Otherwise the candidates are staff, not
// marked super, whose title contains "编导": the account's own record wins, else the first by name.
// With candidates B and A and the account holder not among them, A is selected.
void applyDefaultProducer(ProjectSheetForm &form, const std::optional<AccountProject> &project,
                          const QList<AppStaffRecord> &staff, const ProjectSheetSession &session)
{
    if (project || form.didPickProducer)
        return;
    if (form.isSelfOperated() && session.accountPerson) {
        form.selectedProducer = session.accountPerson;
        return;
    }
    QList<AppStaffRecord> candidates;
    for (const AppStaffRecord &record : staff) {
        if (!record.isSuper && record.title.contains(QStringLiteral("编导")))
            candidates << record;
    }
    sortStaffByName(candidates);
    if (!candidates.isEmpty()) {
        const auto own = std::find_if(
            candidates.cbegin(), candidates.cend(), [&session](const AppStaffRecord &record) {
                return session.accountPerson && record.id == session.accountOpenId;
            });
        form.selectedProducer = personOf(own != candidates.cend() ? *own : candidates.first());
        return;
    }
    // With no candidates an earlier selection stays, and the account's person only fills an empty
    // one.
    if (!form.selectedProducer && session.accountPerson)
        form.selectedProducer = session.accountPerson;
}

// A customer that lists the project's id takes precedence over one that merely has the stored
// customer name. It depends on form.customers, so it finds nothing until that list is filled, and
// can be called again afterwards as long as no customer was picked by hand.
void applyDefaultCustomer(ProjectSheetForm &form, const std::optional<AccountProject> &project)
{
    if (!project || form.didPickCustomer)
        return;
    for (const AppCustomerRecord &customer : std::as_const(form.customers)) {
        if (customer.projectIds.contains(project->id)) {
            form.selectedCustomerId = customer.id;
            return;
        }
    }
    const QString named = project->customer.trimmed();
    if (named.isEmpty())
        return;
    // Cleared before the search, so a stored name that no listed customer bears ends as no
    // selection rather than a leftover one.
    form.selectedCustomerId.reset();
    for (const AppCustomerRecord &customer : std::as_const(form.customers)) {
        if (customer.name == named) {
            form.selectedCustomerId = customer.id;
            return;
        }
    }
}

// Resets the status only for a new project whose status was not picked by hand. The producer
// default runs with an empty staff list, so a switch to agency finds no candidates here and keeps
// the producer already selected.
void operationModeChanged(ProjectSheetForm &form, const std::optional<AccountProject> &project,
                          const ProjectSheetSession &session)
{
    if (!project && !form.didPickStatus)
        form.cooperationStatus
            = form.isSelfOperated() ? QStringLiteral("合作中") : QStringLiteral("待合作");
    applyDefaultProducer(form, project, {}, session);
}

// The form stores names, so a rename in the catalogue would orphan them. The old name is looked up
// in the previous catalogue and its id in the new one: if the option with id 7 goes from "A" to
// "S", a form showing "A" moves to "S".
void followOptionCatalogue(ProjectSheetForm &form, const std::optional<AccountProject> &project,
                           const ProjectOptions &before, const ProjectOptions &after)
{
    if (const ProjectOption *old = firstNamed(before.categories, form.level)) {
        if (const ProjectOption *renamed = firstWithId(after.categories, old->id))
            form.level = renamed->name;
    }
    if (const ProjectOption *old = firstNamed(before.contracts, form.billingType)) {
        if (const ProjectOption *renamed = firstWithId(after.contracts, old->id))
            form.billingType = renamed->name;
    }
    // Runs after the renames, because a name still in its old form would not be among the new
    // choices and would be replaced.
    reconcileCategoryChoice(form, project, after.categories);
    if (!contractChoices(project, after).contains(form.billingType))
        form.billingType = ProjectSheetForm::noBilling;
}

// Makes form.level a name that is actually offered. The key is the project's category id or,
// lacking that, the level text itself, which may hold an id. With level "A" and an option of id
// "A" named "Alpha", the level becomes "Alpha". A level that is already an offered name and
// differs from the key stays, so a choice made in the sheet survives.
void reconcileCategoryChoice(ProjectSheetForm &form, const std::optional<AccountProject> &project,
                             const QList<ProjectOption> &categories)
{
    const QString key
        = project && project->projectCategoryId ? *project->projectCategoryId : form.level;
    ProjectOptions offered;
    offered.categories = categories;
    const QStringList choices = categoryChoices(project, offered);
    if (const ProjectOption *found = firstWithId(categories, key)) {
        if (!(choices.contains(form.level) && form.level != key))
            form.level = found->name;
    }
    // Falls back to the first offered name, or to an empty string when nothing is offered.
    if (!choices.contains(form.level))
        form.level = choices.value(0);
}

// Lists the enabled options plus a disabled one the project already uses, so editing doesn't lose
// it. The fallback name counts only when there is no kept id. With X enabled and Y disabled,
// keeping Y's id gives X, Y; no id and the fallback Z gives X, Z.
QStringList enabledOptionNames(const QList<ProjectOption> &options,
                               const std::optional<QString> &keptId,
                               const std::optional<QString> &fallback)
{
    QStringList names;
    for (const ProjectOption &option : options) {
        if (option.enabled || (keptId && option.id == *keptId))
            names << option.name;
    }
    if (!keptId && fallback && !fallback->isEmpty() && !names.contains(*fallback))
        names << *fallback;
    return names;
}

QStringList categoryChoices(const std::optional<AccountProject> &project,
                            const ProjectOptions &options)
{
    return enabledOptionNames(options.categories,
                              project ? project->projectCategoryId : std::nullopt,
                              project ? std::optional<QString>(project->level) : std::nullopt);
}

// The no-billing entry always comes first. No fallback name is passed, so a stored type that has
// no id is offered only if an enabled option bears its name.
QStringList contractChoices(const std::optional<AccountProject> &project,
                            const ProjectOptions &options)
{
    return QStringList {ProjectSheetForm::noBilling}
    + enabledOptionNames(options.contracts, project ? project->contractTypeId : std::nullopt,
                         std::nullopt);
}

// Translates the form's status into the picker's wording; applyChoice does the reverse, so the two
// mappings must be changed together. A status other than the two tested is shown as "待开始".
QString statusChoice(const ProjectSheetForm &form)
{
    if (form.cooperationStatus == QStringLiteral("合作中"))
        return QStringLiteral("进行中");
    if (form.cooperationStatus == QStringLiteral("已结束"))
        return QStringLiteral("已结束");
    return QStringLiteral("待开始");
}

// Customers with blank names are skipped. The others go in untrimmed, because applyChoice looks
// for the exact name.
QStringList customerChoices(const ProjectSheetForm &form)
{
    QStringList choices {noneWord};
    for (const AppCustomerRecord &customer : form.customers) {
        if (!customer.name.trimmed().isEmpty())
            choices << customer.name;
    }
    return choices;
}

// A selected id that is missing from the loaded customers, or whose name is blank, is shown as "无"
// while the selection itself stays.
QString customerDisplayName(const ProjectSheetForm &form)
{
    if (form.selectedCustomerId) {
        for (const AppCustomerRecord &customer : form.customers) {
            if (customer.id == *form.selectedCustomerId && !customer.name.trimmed().isEmpty())
                return customer.name.trimmed();
        }
    }
    return noneWord;
}

QStringList choicesOf(CreateProjectPicker picker, const ProjectSheetForm &form,
                      const std::optional<AccountProject> &project, const ProjectOptions &options)
{
    switch (picker) {
    case CreateProjectPicker::Operation:
        return operationModes;
    case CreateProjectPicker::Level:
        return categoryChoices(project, options);
    case CreateProjectPicker::Billing:
        return contractChoices(project, options);
    case CreateProjectPicker::Status:
        return projectStatuses;
    case CreateProjectPicker::Customer:
        return customerChoices(form);
    }
    // The switch has no default, which lets a compiler warn about an enumerator without a case;
    // this return covers values outside the enumeration.
    return {};
}

QString shownChoice(CreateProjectPicker picker, const ProjectSheetForm &form)
{
    switch (picker) {
    case CreateProjectPicker::Operation:
        return form.operationMode;
    case CreateProjectPicker::Level:
        return form.level;
    case CreateProjectPicker::Billing:
        return form.billingType;
    case CreateProjectPicker::Status:
        return statusChoice(form);
    case CreateProjectPicker::Customer:
        return customerDisplayName(form);
    }
    return {};
}

// Writes a picker's text back into the form. Level, status and customer also set their didPick
// flag, which changedFields requires before it sends most such changes and which holds back later
// status and customer defaults.
void applyChoice(ProjectSheetForm &form, CreateProjectPicker picker, const QString &choice)
{
    switch (picker) {
    case CreateProjectPicker::Operation:
        form.operationMode = choice;
        break;
    case CreateProjectPicker::Level:
        form.level = choice;
        form.didPickCategory = true;
        break;
    case CreateProjectPicker::Billing:
        form.billingType = choice;
        break;
    case CreateProjectPicker::Status:
        form.didPickStatus = true;
        form.cooperationStatus = choice == QStringLiteral("进行中") ? QStringLiteral("合作中")
            : choice == QStringLiteral("已结束")                    ? QStringLiteral("已结束")
                                                                    : QStringLiteral("待合作");
        break;
    case CreateProjectPicker::Customer:
        form.didPickCustomer = true;
        // Cleared first, so "无" and a name found in no record both end as no customer. Of several
        // records with the name, the first is taken.
        form.selectedCustomerId.reset();
        if (choice != noneWord) {
            for (const AppCustomerRecord &customer : std::as_const(form.customers)) {
                if (customer.name == choice) {
                    form.selectedCustomerId = customer.id;
                    break;
                }
            }
        }
        break;
    }
}

// Ids decide when both sides have one, so two people with the same name stay distinct. The name is
// compared only when an id is missing, and an empty name never matches.
bool isChosenProducer(const ProjectSheetForm &form, const ProjectPerson &person)
{
    if (!form.selectedProducer)
        return false;
    if (person.id && form.selectedProducer->id)
        return *person.id == *form.selectedProducer->id;
    return !person.name.isEmpty() && person.name == form.selectedProducer->name;
}

std::optional<ProjectOption> selectedContractOption(const ProjectSheetForm &form,
                                                    const ProjectOptions &options)
{
    if (const ProjectOption *option = firstNamed(options.contracts, form.billingType))
        return *option;
    return std::nullopt;
}

// True for a stored project that has no operation mode while the form stays on agency. If the
// project never had a billing type that is enough; if it had one, it holds until the form is set
// to no billing. requestBody then leaves the operation mode out.
bool keepsLegacyContract(const ProjectSheetForm &form, const std::optional<AccountProject> &project)
{
    if (!project || project->operationMode || form.isSelfOperated())
        return false;
    if (project->billingType.isEmpty())
        return true;
    return form.billingType != ProjectSheetForm::noBilling;
}

// A catalogue option decides by its billing rule alone. Only without one does the old contract
// count, and then just with an amount above 0. Reading project here is valid because
// keepsLegacyContract returns false when there is no project.
bool showsContractTerms(const ProjectSheetForm &form, const std::optional<AccountProject> &project,
                        const ProjectOptions &options)
{
    if (const std::optional<ProjectOption> option = selectedContractOption(form, options))
        return option->billingRule && !option->billingRule->isEmpty();
    return keepsLegacyContract(form, project) && project->cycleAmount > 0;
}

// Works on a copy, so the stored project keeps its status while the sheet shows what ending it
// would look like.
std::optional<AccountProject> endedProjectPreview(const ProjectSheetForm &form,
                                                  const std::optional<AccountProject> &project)
{
    if (form.isSelfOperated() || !project || form.cooperationStatus != QStringLiteral("已结束"))
        return std::nullopt;
    AccountProject preview = *project;
    preview.cooperationStatus = QStringLiteral("已结束");
    return preview;
}

// Accepts an optional sign and ASCII digits, with spaces around them: " +12 " gives 12, while
// "1.5" and an empty text give nothing. The pattern doesn't limit length, so the conversion's own
// flag catches values too large for 64 bits.
std::optional<qint64> readNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

namespace {

// Checks 2 to 6, the producer's id trimmed or not.
std::optional<QString> formProblem(const ProjectSheetForm &form,
                                   const std::optional<AccountProject> &project,
                                   const ProjectSheetSession &session, bool trimProducerId)
{
    // The order of the checks sets which message appears when several things are wrong, as the
    // first failure returns.
    if (form.accountName.trimmed().isEmpty())
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先写下账号名"));
    if (form.isSelfOperated() && !readNumber(form.publicationTargetText))
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请填写有效的目标条数"));
    // An empty quota passes and goes out unset; text that is there must be a number of at least 1.
    if (!form.isSelfOperated() && session.shows(PermissionField::QuotaCount)
        && !form.quotaText.isEmpty()) {
        const std::optional<qint64> quota = readNumber(form.quotaText);
        if (!quota || *quota < 1)
            return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请填写周期条数"));
    }
    // Checked only when the user may edit the amount and the terms are shown, so nobody is blocked
    // by a field out of reach. Here 0 is accepted but an empty text is not.
    if (!form.isSelfOperated() && session.edits(PermissionField::CycleAmount)
        && showsContractTerms(form, project, session.options)) {
        const std::optional<qint64> amount = readNumber(form.amountText);
        if (!amount || *amount < 0)
            return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请填写合同金额"));
    }
    // A selected producer without an id counts as none, since the request identifies the producer
    // by id.
    const QString producerId
        = form.selectedProducer ? form.selectedProducer->id.value_or(QString()) : QString();
    if (!form.selectedProducer || (trimProducerId ? producerId.trimmed() : producerId).isEmpty())
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先选项目负责人"));
    return std::nullopt;
}

} // namespace

std::optional<QString> blockingMessage(const ProjectSheetForm &form,
                                       const std::optional<QString> &writeHint,
                                       const std::optional<AccountProject> &project,
                                       const ProjectSheetSession &session)
{
    // The write hint comes before the form's own problems, and an empty hint counts as no hint.
    if (writeHint && !writeHint->isEmpty())
        return writeHint;
    return formProblem(form, project, session, true);
}

bool isComplete(const ProjectSheetForm &form, const std::optional<AccountProject> &project,
                const ProjectSheetSession &session)
{
    return !formProblem(form, project, session, false);
}

// Builds the request for the whole form. An unset field means the request says nothing about it,
// while a field set to an empty string states "none"; the contract and customer fields below rely
// on that difference.
ProjectRequest requestBody(const ProjectSheetForm &form,
                           const std::optional<AccountProject> &project,
                           const ProjectSheetSession &session)
{
    ProjectRequest body;
    body.name = form.accountName.trimmed();
    body.status = form.cooperationStatus;
    body.producerId
        = form.selectedProducer ? form.selectedProducer->id.value_or(QString()) : QString();
    const bool legacy = leavesOperationModeUnset(form, project);
    if (!legacy)
        body.operationMode = form.isSelfOperated() ? selfWord : QStringLiteral("agency");
    // Self-operated projects return here, so category, contract, quota, terms and customer stay
    // unset even if the form still holds values from an earlier agency choice.
    if (form.isSelfOperated()) {
        body.publicationTarget = readNumber(form.publicationTargetText);
        return body;
    }
    if (const ProjectOption *category = firstNamed(session.options.categories, form.level)) {
        body.projectCategoryId = category->id;
        // The level is sent only for ids found in the default catalogue; other categories go by
        // projectCategoryId alone. The pointer is merely tested for null and not kept.
        if (firstWithId(ProjectOptions::defaults().categories, category->id))
            body.level = category->id;
    }
    if (session.shows(PermissionField::BillingType)) {
        if (const ProjectOption *contract
            = firstNamed(session.options.contracts, form.billingType)) {
            body.contractTypeId = contract->id;
            if (contract->billingRule)
                body.billingType = *contract->billingRule;
        } else if (form.billingType == ProjectSheetForm::noBilling && !legacy) {
            // No billing is stated explicitly with empty strings, except for a project kept in its
            // old form, where both fields stay unset.
            body.contractTypeId = QString();
            body.billingType = QString();
        }
    }
    if (session.shows(PermissionField::QuotaCount))
        body.quotaCount = readNumber(form.quotaText);
    const bool terms = showsContractTerms(form, project, session.options);
    if (terms && session.edits(PermissionField::CycleAmount))
        body.cycleAmount = readNumber(form.amountText);
    if (terms && session.shows(PermissionField::SignedOn))
        body.signedOn = signedOnMillis(form.signedOn);
    // Without the loaded list an unset selection may only mean that the customer isn't known yet,
    // and sending it as empty would state that there is none.
    if (session.canSeeCustomers && form.didLoadCustomers)
        body.customerId = form.selectedCustomerId.value_or(QString());
    return body;
}

// Takes the full request by value and resets what the stored project already holds, leaving the
// difference. Level and billing type are dropped outright, so category and contract changes travel
// by id.
ProjectRequest changedFields(ProjectRequest body, const ProjectSheetForm &form,
                             const AccountProject &project, const ProjectOptions &options)
{
    body.level.reset();
    body.billingType.reset();
    if (body.name && *body.name == project.name)
        body.name.reset();
    // The form's status may be derived by fillFromProject rather than stored, so a difference
    // counts only if the user picked it.
    if (body.status && (!form.didPickStatus || *body.status == project.cooperationStatus))
        body.status.reset();
    if (body.producerId && project.producerId && *body.producerId == *project.producerId)
        body.producerId.reset();
    if (body.operationMode) {
        // With a stored mode, only a real switch is kept. Without one, the mode goes out when the
        // form turns self-operated, or when a project that had a billing type is set to no
        // billing.
        if (project.operationMode) {
            if (isSelfProject(project) == form.isSelfOperated())
                body.operationMode.reset();
        } else if (!form.isSelfOperated()
                   && (form.billingType != ProjectSheetForm::noBilling
                       || project.billingType.isEmpty())) {
            body.operationMode.reset();
        }
    }
    if (body.publicationTarget && project.publicationTarget
        && *body.publicationTarget == *project.publicationTarget)
        body.publicationTarget.reset();
    if (body.projectCategoryId) {
        // A project stored without a category id is compared through the option that bears its
        // level name, so the same category isn't sent as a change.
        std::optional<QString> stored = project.projectCategoryId;
        if (!stored) {
            if (const ProjectOption *named = firstNamed(options.categories, project.level))
                stored = named->id;
        }
        // An unpicked category is normally dropped, but a self-operated project turning agency
        // sends it even unpicked, provided it differs from the stored one.
        if (!form.didPickCategory && !isSelfProject(project))
            body.projectCategoryId.reset();
        else if (stored && *stored == *body.projectCategoryId)
            body.projectCategoryId.reset();
    }
    if (body.contractTypeId) {
        QString stored = project.contractTypeId.value_or(QString());
        if (!project.contractTypeId) {
            if (const ProjectOption *named = firstNamed(options.contracts, project.billingType))
                stored = named->id;
        }
        if (*body.contractTypeId == stored)
            body.contractTypeId.reset();
    }
    if (body.quotaCount && *body.quotaCount == project.quotaCount)
        body.quotaCount.reset();
    // Must come after the contract comparison. When the contract type changes, the amount and
    // signing day go along even if equal to the stored ones; otherwise equal values are dropped.
    if (!body.contractTypeId) {
        if (body.cycleAmount && *body.cycleAmount == project.cycleAmount)
            body.cycleAmount.reset();
        if (body.signedOn && form.initialSignedMillis
            && *body.signedOn == *form.initialSignedMillis)
            body.signedOn.reset();
    }
    if (!form.didPickCustomer)
        body.customerId.reset();
    return body;
}

// Only unset fields count as empty: a customerId holding an empty string is still a change, and
// expectedVersion alone makes a request non-empty.
bool isEmpty(const ProjectRequest &request)
{
    return !request.name && !request.status && !request.producerId && !request.operationMode
        && !request.publicationTarget && !request.projectCategoryId && !request.level
        && !request.contractTypeId && !request.billingType && !request.quotaCount
        && !request.cycleAmount && !request.signedOn && !request.customerId
        && !request.expectedVersion;
}

} // namespace ProjectSheetRules
