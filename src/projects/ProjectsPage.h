#pragma once

#include "AccountProject.h"
#include "OverlaySlot.h"

#include <QPointer>
#include <QWidget>

class BlockingBusyCover;
class KelvraFeedback;
class LazyTileGrid;
class MacOverlayHost;
class PendingItemConfirmation;
class ProjectCycleSection;
class ProjectOverviewSection;
class ProjectsPageModel;
class PressScaleButton;
class QMenu;
class QScrollArea;
class QStackedWidget;
class ScrollColumnWidth;
class SectionHeading;

// The projects board: the archive and create buttons over the overview on the left; the
// filter chips, the failure line and the grid of project cards on the right. Draws its model
// and forwards every click to it.
class ProjectsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectsPage(ProjectsPageModel *model, QWidget *parent = nullptr);
    ~ProjectsPage() override;

    ProjectsPageModel *model() const { return m_model; }
    SectionHeading *filterChips() const { return m_heading; }
    LazyTileGrid *board() const { return m_board; }
    // The keys the grid holds now (built or not); empty while placeholders or "无" show.
    QStringList boardIds() const;
    bool showsPlaceholders() const;
    PressScaleButton *archiveButton() const { return m_archiveButton; }
    PressScaleButton *createButton() const { return m_createButton; }
    KelvraFeedback *hint() const { return m_hint; }
    BlockingBusyCover *busyCover() const { return m_cover; }
    PendingItemConfirmation *confirmation() const { return m_confirmation; }
    MacOverlayHost *archivePanel() const;
    ProjectOverviewSection *overviewSection() const { return m_overview; }
    ProjectCycleSection *cycleSection() const { return m_cycles; }
    QMenu *contextMenuFor(const AccountProject &project);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildLeft(QWidget *parent);
    QWidget *buildRight(QWidget *parent);
    void render();
    void renderArchive();

    QPointer<ProjectsPageModel> m_model;
    QStackedWidget *m_body;
    PressScaleButton *m_archiveButton = nullptr;
    PressScaleButton *m_createButton = nullptr;
    QStackedWidget *m_leftStack = nullptr;
    ScrollColumnWidth *m_leftWidth = nullptr;
    ProjectOverviewSection *m_overview = nullptr;
    ProjectCycleSection *m_cycles = nullptr;
    SectionHeading *m_heading = nullptr;
    KelvraFeedback *m_hint = nullptr;
    QScrollArea *m_boardScroll = nullptr;
    QStackedWidget *m_boardStack = nullptr;
    LazyTileGrid *m_board = nullptr;
    BlockingBusyCover *m_cover = nullptr;
    PendingItemConfirmation *m_confirmation = nullptr;
    PendingItemConfirmation *m_batchConfirmation = nullptr;
    OverlaySlot<MacOverlayHost> m_archiveHost;
    QList<AccountProject> m_listed;
};
