#pragma once

#include "ProjectCard.h"
#include "TodayTask.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class EmptyValueMark;
class HomeAccountCapsule;
class HomeListsCache;
class HomeSearchCapsule;
class LazyTileGrid;
class MacHomeProjectCarousel;
class ProjectTile;
class QLabel;
class ShrinkToFitLabel;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QuietBusyMark;
class SectionHeading;
class StatusChip;
class TaskTile;
class HomePageModel;

// The home page: title, info bar with the member and the task search, the greeting with the
// three counters, the project row and the grid of today's tasks. Everything it shows comes
// from its model; it re-renders on the model's changes. Both lists build only the tiles in view.
class HomePage : public QWidget
{
    Q_OBJECT
public:
    explicit HomePage(HomePageModel *model, QWidget *parent = nullptr);
    ~HomePage() override;

    // The content width W: the scroll area's width less the two page margins.
    double contentWidth() const;
    // The ids of the tasks listed, in order, and the tiles now built for them.
    QStringList taskIds() const;
    QList<TaskTile *> taskTiles() const;
    // The ids of the projects in the row, in order, and the tiles now built for them.
    QStringList projectIds() const;
    QList<ProjectTile *> projectTiles() const;
    ShrinkToFitLabel *greetingLine() const { return m_greetingLine; }
    QList<StatusChip *> counters() const { return m_counters; }
    HomeSearchCapsule *searchField() const { return m_search; }
    QWidget *projectSection() const { return m_projectSection; }
    QWidget *infoBar() const { return m_infoBar; }
    void render();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSignedIn(QWidget *body);
    void renderProjects();
    void renderTasks();
    void renderGreeting();
    void showGreeting();
    // Shows the loading stand-in, the empty mark or the tiles of one list, at its height.
    void showList(QStackedWidget *body, QWidget *empty, QWidget *tiles, bool loading, bool isEmpty);
    void layoutWidths();
    QWidget *placeholder(QWidget *parent);
    // The task the grid lists at `index`; null while the session's list is not the one of the
    // last render (the render that follows binds the tile).
    const TodayTask *listedTask(qsizetype index) const;

    QPointer<HomePageModel> m_model;
    QStackedWidget *m_body;
    EmptyValueMark *m_signedOut;
    QWidget *m_signedIn;
    QWidget *m_infoBar = nullptr;
    HomeAccountCapsule *m_account = nullptr;
    QuietBusyMark *m_busy = nullptr;
    HomeSearchCapsule *m_search = nullptr;
    QScrollArea *m_scroll = nullptr;
    ShrinkToFitLabel *m_greetingLine = nullptr;
    QList<StatusChip *> m_counters;
    QWidget *m_projectSection = nullptr;
    SectionHeading *m_projectHeading = nullptr;
    QStackedWidget *m_projectBody = nullptr;
    EmptyValueMark *m_projectEmpty = nullptr;
    MacHomeProjectCarousel *m_carousel = nullptr;
    LazyTileGrid *m_projectGrid = nullptr;
    QList<ProjectCard> m_projectCards;
    QString m_activeProjectId;
    SectionHeading *m_taskHeading = nullptr;
    QStackedWidget *m_taskBody = nullptr;
    EmptyValueMark *m_taskEmpty = nullptr;
    LazyTileGrid *m_taskGrid = nullptr;
    // The tasks the grid shows: positions in the session's list of today's tasks at the revision
    // of the last render. No copy of the list is kept: the store would copy it to change a row.
    QList<qsizetype> m_taskRows;
    quint64 m_taskRevision = 0;
    std::unique_ptr<HomeListsCache> m_lists;
    QTimer *m_greetingTimer = nullptr;
};
