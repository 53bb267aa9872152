#pragma once

#include "NoticeItem.h"
#include "OverlaySlot.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QWidget>

class EmptyValueMark;
class LazyTileGrid;
class MacOverlayHost;
class MacReasonPrompt;
class MacTaskTerminationPrompt;
class NoticePageModel;
class NoticeTabBar;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QTimer;

// The handle centre ("处理中心"): the header with its tabs over a grid of notice rows (three
// columns from 1056 points, two below), and the review and dispatch panels of the open item.
class NoticePage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int threeColumnWidth = 1056;

    explicit NoticePage(NoticePageModel *model, QWidget *parent = nullptr);

    NoticePageModel *model() const { return m_model; }
    LazyTileGrid *grid() const { return m_grid; }
    static int columnCount(double width) { return width >= threeColumnWidth ? 3 : 2; }
    // Redraws the rows' ages as of now; the page does it once a minute.
    void refreshAges();
    // The list for the selected tab, as the grid shows it.
    QList<NoticeItem> shownItems() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void renderList();
    void renderPanels();
    void fitGrid();
    QString projectName(const NoticeItem &item);

    QPointer<NoticePageModel> m_model;
    QStackedWidget *m_body;
    EmptyValueMark *m_signedOut;
    NoticeTabBar *m_tabs;
    QScrollArea *m_scroll;
    LazyTileGrid *m_grid;
    EmptyValueMark *m_empty;
    QTimer *m_minute;
    QDateTime m_now;
    QString m_shownTab;
    // A tab's items as positions in the list of all items, so a tab costs no copies of them.
    struct TabList
    {
        QList<qsizetype> positions;
        QStringList keys;
    };
    QList<NoticeItem> m_allItems;
    QStringList m_allKeys;
    QHash<QString, TabList> m_tabLists;
    // Project names by item id, resolved once per list of all items.
    QHash<QString, QString> m_projectNames;
    QList<qsizetype> m_positions;
    OverlaySlot<MacOverlayHost> m_reviewHost;
    OverlaySlot<MacOverlayHost> m_returnHost;
    QPointer<MacReasonPrompt> m_returnPrompt;
    OverlaySlot<MacOverlayHost> m_dispatchHost;
    OverlaySlot<MacTaskTerminationPrompt> m_terminationPrompt;
};
