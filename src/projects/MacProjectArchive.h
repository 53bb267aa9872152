#pragma once

#include "AccountProject.h"

#include <QPointer>
#include <QWidget>

class EmptyValueMark;
class KelvraFeedback;
class LazyTileGrid;
class PendingItemConfirmation;
class ProjectsPageModel;
class QLabel;
class QMenu;
class QScrollArea;
class QStackedWidget;
class SheetCircleButton;

// The archive of ended projects: its count, the close button, the failure line and the grid of
// ended projects, each with "恢复合作" and "删除项目" in its context menu.
class MacProjectArchive : public QWidget
{
    Q_OBJECT
public:
    explicit MacProjectArchive(ProjectsPageModel *model, QWidget *parent = nullptr);
    ~MacProjectArchive() override;

    LazyTileGrid *grid() const { return m_grid; }
    QStringList projectIds() const;
    PendingItemConfirmation *confirmation() const { return m_confirmation; }
    QMenu *contextMenuFor(const AccountProject &project);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void fitGrid();

    QPointer<ProjectsPageModel> m_model;
    QLabel *m_count;
    SheetCircleButton *m_close;
    KelvraFeedback *m_hint;
    QScrollArea *m_scroll;
    QStackedWidget *m_stack;
    EmptyValueMark *m_empty;
    LazyTileGrid *m_grid;
    PendingItemConfirmation *m_confirmation;
    QList<AccountProject> m_projects;
};
