#pragma once

#include "AppTrashRecord.h"
#include "TodayTask.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class ArchiveFilterBar;
class BlockingBusyCover;
class EmptyValueMark;
class KelvraFeedback;
class PendingItemConfirmation;
class ProfilePaneIcon;
class ProfilePaneList;
class ProfilePaneSourceRow;
class ProfileSelectAction;
class ProfileSelectBar;
class ProgressSpinner;
class QStackedWidget;
class TrashPageModel;

// The archive pane: the header with the purge and select icons, the failure line, the kind
// column with its counts, the filters, the rows with the batch bar, the busy cover and the
// confirmations. Draws its model and forwards every click to it.
class TrashPage : public QWidget
{
    Q_OBJECT
public:
    explicit TrashPage(TrashPageModel *model, QWidget *parent = nullptr);
    ~TrashPage() override;

    TrashPageModel *model() const { return m_model; }
    ProfilePaneIcon *purgeIcon() const { return m_purgeIcon; }
    ProfilePaneIcon *selectIcon() const { return m_selectIcon; }
    KelvraFeedback *hint() const { return m_hint; }
    const QList<ProfilePaneSourceRow *> &kindRows() const { return m_kindRows; }
    ArchiveFilterBar *filters() const { return m_filters; }
    ProfilePaneList *list() const { return m_list; }
    EmptyValueMark *emptyMark() const { return m_empty; }
    bool showsSpinner() const;
    bool showsList() const;
    ProfileSelectBar *selectBar() const { return m_selectBar; }
    ProfileSelectAction *restoreAction() const { return m_restoreAction; }
    ProfileSelectAction *deleteAction() const { return m_deleteAction; }
    BlockingBusyCover *busyCover() const { return m_cover; }
    // The confirmation on screen, if any.
    QWidget *confirmationDialog() const;
    // The actions of a row's context menu, built as the menu would be.
    QList<QAction *> rowMenuActions(const QString &key, QObject *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildKinds(QWidget *parent);
    QWidget *buildItems(QWidget *parent);
    QWidget *makeRow(QWidget *parent);
    void bindRow(QWidget *widget, int index);
    void buildConfirmations();
    void render();
    void renderConfirmations();

    QPointer<TrashPageModel> m_model;
    ProfilePaneIcon *m_purgeIcon;
    ProfilePaneIcon *m_selectIcon;
    KelvraFeedback *m_hint;
    QStackedWidget *m_stack;
    ProgressSpinner *m_spinner = nullptr;
    QList<ProfilePaneSourceRow *> m_kindRows;
    ArchiveFilterBar *m_filters = nullptr;
    QStackedWidget *m_listStack = nullptr;
    ProfilePaneList *m_list = nullptr;
    EmptyValueMark *m_empty = nullptr;
    QWidget *m_barHolder = nullptr;
    ProfileSelectBar *m_selectBar = nullptr;
    ProfileSelectAction *m_restoreAction = nullptr;
    ProfileSelectAction *m_deleteAction = nullptr;
    BlockingBusyCover *m_cover;
    QList<PendingItemConfirmation *> m_confirmations;
    // The pending items as last shown, handed to the flows by the dialogs.
    std::optional<AppTrashRecord> m_shownRecord;
    std::optional<TodayTask> m_shownTask;
    std::optional<AppTrashRecord> m_shownPurge;
    std::optional<TodayTask> m_shownRestoreTask;
    QStringList m_keys;
};
