#pragma once

#include "AccountProject.h"
#include "AppCustomerRecord.h"
#include "AppStaffRecord.h"
#include "PermissionField.h"
#include "ProjectOptions.h"
#include "ProjectPerson.h"
#include "ProjectRequest.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Clock;

// What the project sheet edits: the form's fields as typed or chosen, the member's own choices
// (which the defaults never overwrite) and the lists loaded for its pickers.
struct ProjectSheetForm
{
    static inline const QString selfOperated = QStringLiteral("自运营");
    static inline const QString agency = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "代运营"));
    static inline const QString noBilling = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "不设结算"));

    QString accountName;
    QString operationMode = agency;
    QString level = QStringLiteral("月度");
    bool didPickCategory = false;
    QString billingType = noBilling;
    QString cooperationStatus = QStringLiteral("待合作");
    QString quotaText;
    QString publicationTargetText;
    bool didPickStatus = false;
    QString amountText;
    std::optional<ProjectPerson> selectedProducer;
    bool didPickProducer = false;
    QList<AppCustomerRecord> customers;
    std::optional<QString> selectedCustomerId;
    bool didLoadCustomers = false;
    bool didPickCustomer = false;
    QDateTime signedOn;
    std::optional<qint64> initialSignedMillis;
    QList<ProjectPerson> staffPeople;

    bool isSelfOperated() const { return operationMode == selfOperated; }
};

// What the sheet's rules read of the session: the option catalogue, the signed-in member and
// the member's field rights.
struct ProjectSheetSession
{
    ProjectOptions options = ProjectOptions::defaults();
    std::optional<ProjectPerson> accountPerson;
    QString accountOpenId;
    bool isSuper = false;
    bool canSeeCustomers = false;
    std::function<bool(PermissionField)> showsField;
    std::function<bool(PermissionField)> canEditField;

    bool shows(PermissionField field) const { return showsField && showsField(field); }
    bool edits(PermissionField field) const { return canEditField && canEditField(field); }
};

// The sheet's list pickers; at most one is open.
enum class CreateProjectPicker { Operation, Level, Billing, Status, Customer };

// The rules of the project sheet, pure over the form, the edited project (none while creating)
// and the session: the prefill and defaults, the choices, the validation, the request body and
// the difference an edit sends.
namespace ProjectSheetRules {

inline const QStringList operationModes {ProjectSheetForm::selfOperated, ProjectSheetForm::agency};
inline const QStringList projectStatuses {QStringLiteral("待开始"), QStringLiteral("进行中"),
                                          QStringLiteral("已结束")};

// Prefill and defaults.
void fillFromProject(ProjectSheetForm &form, const std::optional<AccountProject> &project,
                     const ProjectSheetSession &session, const Clock &clock);
qint64 signedOnMillis(const QDateTime &signedOn);
void applyDefaultProducer(ProjectSheetForm &form, const std::optional<AccountProject> &project,
                          const QList<AppStaffRecord> &staff, const ProjectSheetSession &session);
void applyDefaultCustomer(ProjectSheetForm &form, const std::optional<AccountProject> &project);
void operationModeChanged(ProjectSheetForm &form, const std::optional<AccountProject> &project,
                          const ProjectSheetSession &session);
void followOptionCatalogue(ProjectSheetForm &form, const std::optional<AccountProject> &project,
                           const ProjectOptions &before, const ProjectOptions &after);
void reconcileCategoryChoice(ProjectSheetForm &form, const std::optional<AccountProject> &project,
                             const QList<ProjectOption> &categories);
// Names ordered by the Unicode scalars of their composed forms, stably.
void sortStaffByName(QList<AppStaffRecord> &staff);
ProjectPerson personOf(const AppStaffRecord &record);

// Choices.
QStringList enabledOptionNames(const QList<ProjectOption> &options,
                               const std::optional<QString> &keptId,
                               const std::optional<QString> &fallback);
QStringList categoryChoices(const std::optional<AccountProject> &project,
                            const ProjectOptions &options);
QStringList contractChoices(const std::optional<AccountProject> &project,
                            const ProjectOptions &options);
QStringList choicesOf(CreateProjectPicker picker, const ProjectSheetForm &form,
                      const std::optional<AccountProject> &project, const ProjectOptions &options);
QString shownChoice(CreateProjectPicker picker, const ProjectSheetForm &form);
void applyChoice(ProjectSheetForm &form, CreateProjectPicker picker, const QString &choice);
bool isChosenProducer(const ProjectSheetForm &form, const ProjectPerson &person);
QString statusChoice(const ProjectSheetForm &form);
QStringList customerChoices(const ProjectSheetForm &form);
QString customerDisplayName(const ProjectSheetForm &form);
std::optional<ProjectOption> selectedContractOption(const ProjectSheetForm &form,
                                                    const ProjectOptions &options);
bool keepsLegacyContract(const ProjectSheetForm &form,
                         const std::optional<AccountProject> &project);
bool showsContractTerms(const ProjectSheetForm &form, const std::optional<AccountProject> &project,
                        const ProjectOptions &options);
std::optional<AccountProject> endedProjectPreview(const ProjectSheetForm &form,
                                                  const std::optional<AccountProject> &project);

// Validation, body and difference.
std::optional<qint64> readNumber(const QString &text);
// The first message that blocks a save, a key or the failed write's own text.
std::optional<QString> blockingMessage(const ProjectSheetForm &form,
                                       const std::optional<QString> &writeHint,
                                       const std::optional<AccountProject> &project,
                                       const ProjectSheetSession &session);
bool isComplete(const ProjectSheetForm &form, const std::optional<AccountProject> &project,
                const ProjectSheetSession &session);
ProjectRequest requestBody(const ProjectSheetForm &form,
                           const std::optional<AccountProject> &project,
                           const ProjectSheetSession &session);
ProjectRequest changedFields(ProjectRequest body, const ProjectSheetForm &form,
                             const AccountProject &project, const ProjectOptions &options);
bool isEmpty(const ProjectRequest &request);

} // namespace ProjectSheetRules
