#pragma once

#include "AppCustomerRecord.h"
#include "AppFinanceTaskChoice.h"
#include "ReceiptFormRules.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class Clock;
class SessionStore;

// The record sheet: a new record, an existing one, or a planned instalment to confirm. Holds the
// form, the choices it loads (categories, customers, task choices), the open pickers and the
// confirmations, and runs the save, reload and delete. While it works the sheet may not close.
// Emits `changed` once per change.
class ReceiptFormModel : public QObject
{
    Q_OBJECT
public:
    enum class Picker { None, Date, Allocation };
    struct Hooks
    {
        // The page's reload after a save or delete; awaited before the sheet closes.
        std::function<QCoro::Task<void>()> onSaved;
        std::function<void(bool working)> onWorkingChanged;
        std::function<void()> close;
    };

    ReceiptFormModel(SessionStore *store, const Clock &clock,
                     const std::optional<AppReceiptRecord> &row, const QString &direction,
                     bool collected, Hooks hooks, QObject *parent = nullptr);
    ~ReceiptFormModel() override;

    const ReceiptFormState &state() const { return m_state; }
    const ReceiptFormRights &rights() const { return m_rights; }
    const QString &requestId() const { return m_requestId; }
    // A key or the service's own text; empty for none.
    const QString &hint() const { return m_hint; }
    bool isWorking() const { return m_isWorking; }
    bool hasChanges() const;
    bool canSave() const;
    const QStringList &categories() const { return m_categories; }
    const QList<AppCustomerRecord> &payerCustomers() const { return m_payerCustomers; }
    const QList<AppFinanceTaskChoice> &taskChoices() const { return m_taskChoices; }
    const QList<AccountProject> &projects() const;
    bool addingCategory() const { return m_addingCategory; }
    const QString &categoryName() const { return m_categoryName; }
    Picker openPicker() const { return m_picker; }
    const Clock &clock() const { return m_clock; }

    void pickDirection(const QString &option);
    void setAmountText(const QString &text);
    void setNote(const QString &note);
    void pickStatus(const QString &option);
    // The date button: opening a new record's picker moves an unchosen date to now.
    void toggleDatePicker();
    void setPicker(Picker picker);
    void setOccurredOn(const QDateTime &date);
    void setAllocationOn(bool on);
    void setAllocationPeriod(const FinanceReportSelection &period);
    void setProjectId(const QString &projectId);
    void setTaskId(const QString &taskId);
    // "新增分类…" opens the entry; any other option becomes the category.
    void pickCategory(const QString &option);
    void setCategoryName(const QString &name);
    void cancelCategory();
    QCoro::Task<void> addCategory();
    // Typed by the member: marks the counterparty as touched.
    void setCounterparty(const QString &counterparty);
    void pickPayer(const QString &id);
    void pickPaymentMethod(const QString &option);

    // Categories, then customers, then the payer from the project; task choices of an expense.
    QCoro::Task<void> loadChoices();
    QCoro::Task<void> loadTaskChoices();
    QCoro::Task<void> save();
    QCoro::Task<void> reloadRecord();
    QCoro::Task<void> deleteRecord();
    // Closes unless a save, reload or delete runs.
    void close();

signals:
    void changed();
    // A save ended with its hint (the form's refusal or the service's), after the `changed`
    // that shows it.
    void refused();

private:
    void setWorking(bool working);
    // Follows the member's delete right, which the sheet draws from as it is now; the other
    // rights stay as the form was opened with.
    void storeChanged();
    void fillPayerFromProject();
    void directionChanged();

    QPointer<SessionStore> m_store;
    const Clock &m_clock;
    Hooks m_hooks;
    ReceiptFormState m_state;
    ReceiptFormRights m_rights;
    QString m_requestId;
    QString m_hint;
    bool m_isWorking = false;
    QStringList m_categories;
    QList<AppCustomerRecord> m_payerCustomers;
    QList<AppFinanceTaskChoice> m_taskChoices;
    bool m_addingCategory = false;
    QString m_categoryName;
    Picker m_picker = Picker::None;
    quint64 m_taskChoiceLoads = 0;
};
