#pragma once

#include "ProjectSheetRules.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class Clock;
class ProjectOptionAdd;
class ProjectOptionsEditorModel;
class ProjectSheetPickers;
class SessionStore;

// Which option list an editor or the add panel works on, and the catalogue revision when the
// route was made.
struct ProjectOptionEditorRoute
{
    QString kind; // "categories" or "contracts"
    qint64 revision = 0;
    bool isCategories() const { return kind == QStringLiteral("categories"); }
    bool operator==(const ProjectOptionEditorRoute &) const = default;
};

// The project sheet without widgets: the form (prefilled from the edited project, defaults
// chosen for a new one), the rows the member may see, the loads of staff and customers, the
// validation and the save. Its pickers and the add of an option value are objects of their own.
class CreateProjectModel : public QObject
{
    Q_OBJECT
public:
    // The sheet's two reads, made by the store; none gives an empty list.
    struct Loads
    {
        std::function<QCoro::Task<QList<AppStaffRecord>>()> staff;
        std::function<QCoro::Task<QList<AppCustomerRecord>>()> customers;
    };

    // Without loads of its own the sheet reads through the store.
    CreateProjectModel(SessionStore *store, const Clock &clock,
                       std::optional<AccountProject> existing, QObject *parent = nullptr,
                       Loads loads = {});
    ~CreateProjectModel() override;

    const ProjectSheetForm &form() const { return m_form; }
    const std::optional<AccountProject> &project() const { return m_project; }
    bool isCreating() const { return !m_project; }
    QString sheetTitle() const;
    const ProjectSheetSession &session() const { return m_session; }
    const Clock &clock() const { return m_clock; }

    // The first appearance fills the form once; each appearance reads staff and customers.
    void prepareOnce();
    QCoro::Task<void> loadStaffAndCustomers();

    // What the member types and picks.
    void setAccountName(const QString &text);
    void setQuotaText(const QString &text);
    void setAmountText(const QString &text);
    void setPublicationTargetText(const QString &text);
    void setSignedOn(const QDateTime &date);
    void choose(CreateProjectPicker picker, const QString &choice);
    void chooseProducer(const ProjectPerson &person);
    QList<ProjectPerson> pickablePeople() const;

    // Rows the member sees.
    bool showsCustomerRow() const;
    bool showsBillingRow() const;
    bool showsSignedOnRow() const;
    bool showsQuotaRow() const;
    bool showsAmountRow() const;
    std::optional<AccountProject> endedProjectPreview() const;

    // Save.
    bool isWorking() const { return m_isWorking; }
    bool showsBlockingHint() const { return m_showsBlockingHint; }
    std::optional<QString> blockingMessage() const;
    bool isComplete() const;
    bool didSave() const { return m_didSave; }
    void startSave();
    QCoro::Task<void> save();

    ProjectSheetPickers &pickers() const { return *m_pickers; }
    ProjectOptionAdd &optionAdd() const { return *m_optionAdd; }
    // The option editor shown over the sheet, when one is.
    const std::optional<ProjectOptionEditorRoute> &optionEditor() const { return m_optionEditor; }
    void openOptionEditor(const QString &kind, bool adding);
    void closeOptionEditor();
    // The model of the open option editor, made for the view that shows it.
    ProjectOptionsEditorModel *makeOptionEditorModel(QObject *parent) const;
    bool canManageOptions() const { return m_session.isSuper; }
    ProjectOptions currentOptions() const;

signals:
    void changed();
    // The sheet asks its host to close it.
    void closeRequested();

private:
    void readSession();
    void storeChanged();
    quint64 accountGeneration() const;

    QPointer<SessionStore> m_store;
    const Clock &m_clock;
    Loads m_loads;
    std::optional<AccountProject> m_project;
    bool m_initialized = false;
    ProjectSheetForm m_form;
    ProjectSheetSession m_session;
    bool m_isWorking = false;
    bool m_showsBlockingHint = false;
    std::optional<QString> m_writeHint;
    bool m_didSave = false;
    std::optional<ProjectOptionEditorRoute> m_optionEditor;
    ProjectSheetPickers *m_pickers;
    ProjectOptionAdd *m_optionAdd;

    friend class ProjectOptionAdd;
};
