#pragma once

#include "ProjectFilterEntry.h"
#include "TodayTask.h"

#include <QPointer>
#include <QWidget>

class EmptyValueMark;
class LazyTileGrid;
class OverviewMetric;
class PressScaleButton;
class QLabel;
class QScrollArea;
class QStackedWidget;
class ScrollColumnWidth;
class SectionHeading;
class TaskPageModel;
class WeekDateStrip;

// The task centre: the header card with the member's figures, the calendar and the project
// chips on the left; the stage chips and the board of task cards on the right. Draws its model
// and forwards every click to it.
class TaskPage : public QWidget
{
    Q_OBJECT
public:
    TaskPage(TaskPageModel *model, QWidget *parent = nullptr);
    ~TaskPage() override;

    TaskPageModel *model() const { return m_model; }
    WeekDateStrip *strip() const { return m_strip; }
    SectionHeading *stageChips() const { return m_heading; }
    // The keys of the cards and chips the grids hold now (built or not).
    QStringList boardIds() const;
    QStringList projectChipIds() const;
    LazyTileGrid *board() const { return m_board; }
    LazyTileGrid *projectGrid() const { return m_projectGrid; }
    bool showsPlaceholders() const;

private:
    QWidget *buildLeft(QWidget *parent);
    QWidget *buildRight(QWidget *parent);
    QWidget *buildHeaderCard(QWidget *parent);
    QWidget *buildProjectCard(QWidget *parent);
    void render();

    QPointer<TaskPageModel> m_model;
    QStackedWidget *m_body;
    PressScaleButton *m_plus = nullptr;
    QScrollArea *m_leftScroll = nullptr;
    ScrollColumnWidth *m_leftWidth = nullptr;
    QScrollArea *m_boardScroll = nullptr;
    QStackedWidget *m_leftStack = nullptr;
    QStackedWidget *m_boardStack = nullptr;
    QLabel *m_myCount = nullptr;
    QLabel *m_myUnit = nullptr;
    QWidget *m_allColumn = nullptr;
    QLabel *m_allCount = nullptr;
    OverviewMetric *m_today = nullptr;
    OverviewMetric *m_overdue = nullptr;
    WeekDateStrip *m_strip = nullptr;
    QStackedWidget *m_projectStack = nullptr;
    LazyTileGrid *m_projectGrid = nullptr;
    SectionHeading *m_heading = nullptr;
    EmptyValueMark *m_boardEmpty = nullptr;
    LazyTileGrid *m_board = nullptr;
    // The model's board tasks (shared, not copied) and the positions the board shows.
    QList<TodayTask> m_boardSource;
    QList<qsizetype> m_boardRows;
    QList<ProjectFilterEntry> m_entries;
    QStringList m_chipKeys;
    // The rules' revision the lists above were drawn from, and whether the board shows them.
    quint64 m_drawnRevision = 0;
    bool m_boardShown = false;
};
