/*
 * Declares a widget that keeps pointers to its children for redrawing them in place, along with a
 * small record of what was last drawn: account names, listed records and the edit object behind
 * the panel. The accessors hand out the children without giving up their ownership.
 */
#pragma once

#include "KelvraVideoRecord.h"
#include "OverlaySlot.h"

#include <QPointer>
#include <QWidget>

class BlockingBusyCover;
class EmptyValueMark;
class KelvraFeedback;
class MacOverlayHost;
class ProfilePaneIcon;
class ProfilePaneList;
class ProfilePaneSourceRow;
class ProfileSelectAction;
class ProfileSelectBar;
class PublishCenterModel;
class PublishEditModel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The publish centre pane: the header with the select icon, the failure line, the account column
// with its counts, and the record list with the counted-or-gift batch bar; the record sheet over
// it. Draws its model and forwards every click to it.
class PublishCenterPage : public QWidget
{
    Q_OBJECT
public:
    explicit PublishCenterPage(PublishCenterModel *model, QWidget *parent = nullptr);
    ~PublishCenterPage() override;

    PublishCenterModel *model() const { return m_model; }
    ProfilePaneIcon *selectIcon() const { return m_selectIcon; }
    KelvraFeedback *hint() const { return m_hint; }
    EmptyValueMark *emptyMark() const { return m_empty; }
    // The row pointers are replaced when the account names change, so do not keep them across a
    // redraw.
    const QList<ProfilePaneSourceRow *> &accountRows() const { return m_accountRows; }
    ProfilePaneList *list() const { return m_list; }
    ProfileSelectBar *selectBar() const { return m_selectBar; }
    ProfileSelectAction *countAction() const { return m_count; }
    ProfileSelectAction *giftAction() const { return m_gift; }
    BlockingBusyCover *busyCover() const { return m_cover; }
    MacOverlayHost *sheetPanel() const;
    bool showsList() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildAccounts(QWidget *parent);
    QWidget *buildRecords(QWidget *parent);
    QWidget *makeRow(QWidget *parent);
    void render();
    void renderAccounts();
    void renderSheet();

    // Weak and not owned; reads as null once the model is destroyed.
    QPointer<PublishCenterModel> m_model;
    ProfilePaneIcon *m_selectIcon;
    KelvraFeedback *m_hint;
    QStackedWidget *m_stack;
    EmptyValueMark *m_empty = nullptr;
    QWidget *m_accountColumn = nullptr;
    QVBoxLayout *m_accountLayout = nullptr;
    QList<ProfilePaneSourceRow *> m_accountRows;
    // Names in the order last built, compared to decide whether m_accountRows must be made again.
    QStringList m_accountNames;
    ProfilePaneList *m_list = nullptr;
    QWidget *m_barHolder = nullptr;
    ProfileSelectBar *m_selectBar = nullptr;
    QWidget *m_giftActions = nullptr;
    ProfileSelectAction *m_count = nullptr;
    ProfileSelectAction *m_gift = nullptr;
    BlockingBusyCover *m_cover;
    OverlaySlot<MacOverlayHost> m_sheetHost;
    // The edit object the panel was built for, compared by address; weak, so a destroyed one reads
    // as null.
    QPointer<PublishEditModel> m_shownSheet;
    // Records of the last render in list order; index i matches key i given to m_list.
    QList<KelvraVideoRecord> m_listed;
};
