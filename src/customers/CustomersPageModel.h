#pragma once

#include "AccountRights.h"
#include "AppCustomerRecord.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class CustomerDeletion;
class CustomerFormModel;
class CustomerSelection;
class DirectoryReload;
class Scheduler;
class SessionStore;

// The customers pane: the customers as last read (with the pane's own insertions and
// removals), the filter by cooperation state with its counts, the failure line, the create and
// edit forms, and the two flows over the list (select mode, deletion). The list is read again
// when the people directory changed and once more when a deletion ends. Answers for another
// account, and loads overtaken by a later one, change nothing. Emits `changed` once per change.
class CustomersPageModel : public QObject
{
    Q_OBJECT
public:
    CustomersPageModel(SessionStore *store, Scheduler &scheduler, QObject *parent = nullptr);
    ~CustomersPageModel() override;

    const QList<AppCustomerRecord> &rows() const { return m_rows; }
    const QList<AppCustomerRecord> &visibleRows() const { return m_visible; }
    // The normalised state of each visible row, in the same order.
    const QStringList &visibleKinds() const { return m_visibleKinds; }
    const QString &kindFilter() const { return m_kindFilter; }
    // A change ends select mode.
    void setKindFilter(const QString &filter);
    qsizetype kindCount(const QString &filter) const;
    // A key or the service's own text; empty for none.
    const QString &hint() const { return m_hint; }

    bool canDeleteCustomers() const;
    // The header's select icon: with delete rights, enabled while rows show and nothing runs.
    bool showsSelectToggle() const;
    bool canToggleSelecting() const;
    // The row menu's "删除".
    bool offersRowDelete() const;

    // Reads the list.
    QCoro::Task<void> load();
    // The pane came on screen: the list is read unless a load already started.
    void appeared();

    bool isCreatingCustomer() const { return m_isCreatingCustomer; }
    void beginCreatingCustomer();
    const std::optional<AppCustomerRecord> &editingCustomer() const { return m_editingCustomer; }
    // The open form, create or edit; null without one.
    CustomerFormModel *form() const { return m_form; }
    void closeForm();
    void rowTapped(const AppCustomerRecord &customer);
    void customerCreated(const AppCustomerRecord &customer);
    void customerEdited(const AppCustomerRecord &customer);

    CustomerSelection &selection() const { return *m_selection; }
    CustomerDeletion &deletion() const { return *m_deletion; }
    void toggleSelecting();
    void toggleSelection(const QString &id);
    void toggleSelectAll();
    const QStringList &selectedVisibleIds() const { return m_selectedVisible; }
    bool allVisibleSelected() const;
    // The bar's "删除": asks for the batch confirmation.
    void requestBatchDelete();
    void cancelBatchDelete();
    void confirmBatchDelete();

signals:
    void changed();

private:
    void setRows(QList<AppCustomerRecord> rows);
    void relist();
    void countSelection();
    void setHint(const QString &hint);
    void removeTrashed(const QStringList &ids, bool batch);
    void deletionChanged();
    void storeChanged();
    void openForm(const std::optional<AppCustomerRecord> &existing);

    QPointer<SessionStore> m_store;
    QList<AppCustomerRecord> m_rows;
    QStringList m_kinds;
    QHash<QString, qsizetype> m_counts;
    QList<AppCustomerRecord> m_visible;
    QStringList m_visibleKinds;
    QStringList m_selectedVisible;
    QString m_kindFilter;
    QString m_hint;
    bool m_isCreatingCustomer = false;
    std::optional<AppCustomerRecord> m_editingCustomer;
    CustomerFormModel *m_form = nullptr;
    CustomerSelection *m_selection;
    CustomerDeletion *m_deletion;
    DirectoryReload *m_reload;
    bool m_wasDeleting = false;
    quint64 m_accountGeneration = 0;
    // The rights the pane was last drawn with.
    std::optional<AccountRights> m_rights;
    // Loads in the order they started, and the latest that applied its answer.
    quint64 m_loadsStarted = 0;
    quint64 m_loadApplied = 0;
};
