#pragma once

#include "AppCustomerRecord.h"
#include "OverlaySlot.h"

#include <QPointer>
#include <QWidget>

class BlockingBusyCover;
class CustomerFormModel;
class CustomersPageModel;
class EmptyValueMark;
class KelvraFeedback;
class MacOverlayHost;
class PendingItemConfirmation;
class ProfilePaneIcon;
class ProfilePaneList;
class ProfilePaneSourceRow;
class ProfileSelectAction;
class ProfileSelectBar;
class QMenu;
class QStackedWidget;

// The customers pane: the header with the select and add icons, the failure line, the filter
// column with its counts, and the list with the select bar; the create and edit panels over it.
// Draws its model and forwards every click to it.
class CustomersPage : public QWidget
{
    Q_OBJECT
public:
    explicit CustomersPage(CustomersPageModel *model, QWidget *parent = nullptr);
    ~CustomersPage() override;

    CustomersPageModel *model() const { return m_model; }
    ProfilePaneIcon *selectIcon() const { return m_selectIcon; }
    ProfilePaneIcon *addIcon() const { return m_addIcon; }
    KelvraFeedback *hint() const { return m_hint; }
    QList<ProfilePaneSourceRow *> filterRows() const { return m_filterRows; }
    ProfilePaneList *list() const { return m_list; }
    // The ids the list holds now (built or not); empty while "无" shows.
    QStringList listedIds() const;
    EmptyValueMark *emptyMark() const { return m_empty; }
    ProfileSelectBar *selectBar() const { return m_selectBar; }
    ProfileSelectAction *batchDeleteAction() const { return m_batchDelete; }
    BlockingBusyCover *busyCover() const { return m_cover; }
    PendingItemConfirmation *confirmation() const { return m_confirmation; }
    PendingItemConfirmation *batchConfirmation() const { return m_batchConfirmation; }
    MacOverlayHost *formPanel() const;
    // The row's context menu; null when it offers nothing.
    QMenu *contextMenuFor(const AppCustomerRecord &customer);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildFilters(QWidget *parent);
    QWidget *buildList(QWidget *parent);
    QWidget *makeRow(QWidget *parent);
    void render();
    void renderForm();

    QPointer<CustomersPageModel> m_model;
    ProfilePaneIcon *m_selectIcon;
    ProfilePaneIcon *m_addIcon;
    KelvraFeedback *m_hint;
    QList<ProfilePaneSourceRow *> m_filterRows;
    QStackedWidget *m_listStack = nullptr;
    EmptyValueMark *m_empty = nullptr;
    ProfilePaneList *m_list = nullptr;
    QWidget *m_barHolder = nullptr;
    ProfileSelectBar *m_selectBar = nullptr;
    ProfileSelectAction *m_batchDelete = nullptr;
    BlockingBusyCover *m_cover;
    PendingItemConfirmation *m_confirmation;
    PendingItemConfirmation *m_batchConfirmation;
    OverlaySlot<MacOverlayHost> m_formHost;
    QPointer<CustomerFormModel> m_shownForm;
    QList<AppCustomerRecord> m_listed;
};
