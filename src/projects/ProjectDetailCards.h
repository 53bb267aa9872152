#pragma once

#include "AccountProject.h"
#include "TaskSurfaceCard.h"

#include <QPointer>

class LazyTileGrid;
class ProjectDetailModel;
class QLabel;
class QScrollArea;
class QStackedWidget;

// The cards of a project's detail, each a surface card that rebuilds its content when the
// live project changes.
class ProjectDetailCard : public TaskSurfaceCard
{
    Q_OBJECT
public:
    explicit ProjectDetailCard(ProjectDetailModel *model, QWidget *parent = nullptr);
    // Builds the content again when the project's shown values changed.
    void refresh();

protected:
    virtual void build() = 0;
    void clearContent();
    ProjectDetailModel *model() const { return m_model; }

private:
    QPointer<ProjectDetailModel> m_model;
    std::optional<AccountProject> m_shown;
};

// Producer, name, the cycle's (or publication target's) progress and the headline counts.
class ProjectSummaryCard : public ProjectDetailCard
{
    Q_OBJECT
public:
    using ProjectDetailCard::ProjectDetailCard;

protected:
    void build() override;
};

// "项目信息": ten contract figures, masked where the member may not see them.
class ProjectInfoCard : public ProjectDetailCard
{
    Q_OBJECT
public:
    using ProjectDetailCard::ProjectDetailCard;

protected:
    void build() override;
};

// "回款情况": collected and receivable, then one row per collection entry.
class ProjectCollectionsCard : public ProjectDetailCard
{
    Q_OBJECT
public:
    using ProjectDetailCard::ProjectDetailCard;

protected:
    void build() override;
};

// "已发布视频": the count, then at most five rows in view with the rest scrolling; rows are
// built only in view.
class PublishedVideosCard : public TaskSurfaceCard
{
    Q_OBJECT
public:
    explicit PublishedVideosCard(ProjectDetailModel *model, QWidget *parent = nullptr);
    void refresh();
    LazyTileGrid *list() const { return m_list; }
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    QPointer<ProjectDetailModel> m_model;
    QLabel *m_count;
    QStackedWidget *m_stack;
    QScrollArea *m_scroll;
    LazyTileGrid *m_list;
    QList<PublishedVideo> m_videos;
};
