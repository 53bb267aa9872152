#pragma once

#include "AccountRights.h"
#include "KelvraVideoRecord.h"
#include "PublishRules.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class DirectoryReload;
class PublishEditModel;
class Scheduler;
class SessionStore;

// The publish centre: the records of the last applied load grouped by account, the chosen
// account, the select mode with its counted-or-gift batch, the failure line and the open record
// sheet. Only the newest load applies its answer, and none after an account change. The groups
// and visible rows are derived once per change of the records or the store's projects. Emits
// `changed` once per change.
class PublishCenterModel : public QObject
{
    Q_OBJECT
public:
    PublishCenterModel(SessionStore *store, Scheduler &scheduler, QObject *parent = nullptr);
    ~PublishCenterModel() override;

    const QList<KelvraVideoRecord> &rows() const { return m_rows; }
    const QString &hint() const { return m_hint; }
    const QList<PublishAccountGroup> &accountGroups() const { return m_groups; }
    const QString &selectedProject() const { return m_selectedProject; }
    const QString &selectedAccountKey() const { return m_selectedKey; }
    const QList<KelvraVideoRecord> &visibleRows() const { return m_visible; }
    const QStringList &selectedVisibleIds() const { return m_selectedVisible; }
    const QSet<QString> &selectedIds() const { return m_selectedIds; }
    bool allVisibleSelected() const;
    bool isSelecting() const { return m_selecting; }
    bool isWorking() const { return m_isWorking; }

    bool canEdit() const;
    bool showsGift() const;
    bool canToggleSelecting() const;
    bool canApplyGift() const;

    // The row's date line and accessibility label in the interface language.
    QString dateLine(const KelvraVideoRecord &record) const;
    QString accessibilityLabel(const KelvraVideoRecord &record) const;

    QCoro::Task<void> loadRecords();
    // The pane came on screen.
    void appeared();

    void toggleSelecting();
    void chooseAccount(const QString &name);
    void toggleSelectAll();
    void openOrToggleRow(const KelvraVideoRecord &record);
    void toggleRowSelection(const QString &id);
    QCoro::Task<void> applyGiftToSelection(bool gift);

    // The open record sheet; null without one.
    PublishEditModel *editing() const { return m_editing; }
    void closeEditing();

signals:
    void changed();

private:
    void setRows(QList<KelvraVideoRecord> rows);
    void regroup();
    void relist();
    void countSelection();
    void setWorking(bool working);
    void storeChanged();
    // Another account: its rows are loaded afresh, and nothing of the former one stays open.
    void resetForAccountChange();
    QString projectsSignature() const;

    QPointer<SessionStore> m_store;
    Scheduler &m_scheduler;
    QList<KelvraVideoRecord> m_rows;
    QString m_hint;
    QString m_selectedProject;
    bool m_selecting = false;
    QSet<QString> m_selectedIds;
    bool m_isWorking = false;
    quint64 m_loadRequest = 0;
    QList<PublishAccountGroup> m_groups;
    QString m_selectedKey;
    QList<KelvraVideoRecord> m_visible;
    QStringList m_selectedVisible;
    QString m_projectsSignature;
    // The rights the pane was last drawn with.
    std::optional<AccountRights> m_rights;
    quint64 m_accountGeneration = 0;
    PublishEditModel *m_editing = nullptr;
    DirectoryReload *m_reload = nullptr;
};
