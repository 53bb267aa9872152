#pragma once

#include "ProjectCardFigures.h"

#include <QWidget>

// The one-line cycle progress of a project: a capsule track with its fill, then the done-of-
// target text in the bar's colour.
class ProjectCycleBar : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectCycleBar(QWidget *parent = nullptr);

    const ProjectCycleProgress &progress() const { return m_progress; }
    void setProgress(const ProjectCycleProgress &progress);

    // For views that paint the bar themselves: the track and fill in `track`, the text in `text`.
    static void paintBar(QPainter &painter, const QRectF &track, const QRectF &text,
                         const ProjectCycleProgress &progress);
    static constexpr int barHeight = 11;
    static constexpr int textSpacing = 10;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProjectCycleProgress m_progress;
};
