#pragma once

#include "ProjectBoardRules.h"

#include <QWidget>

class EmptyValueMark;
class IndicatorLight;
class QLabel;
class ShrinkToFitLabel;

// The board's overview panel "项目总览": the number of projects, then running, at risk and not
// started. Drawn in the board's card chrome.
class ProjectOverviewSection : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectOverviewSection(QWidget *parent = nullptr);
    void setOverview(const ProjectBoardRules::Overview &overview);
    QString totalText() const;
    QString statText(int index) const;
    QColor atRiskColor() const;

private:
    // "个账号", in the form for the total.
    static QString unitFor(qint64 total);

    QLabel *m_total;
    QLabel *m_unit;
    ShrinkToFitLabel *m_values[3];
    IndicatorLight *m_atRiskLight;
};

// The board's panel "当前周期": one progress row per project with a cycle, or "无".
class ProjectCycleSection : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectCycleSection(QWidget *parent = nullptr);
    void setRows(const QList<ProjectBoardRules::CycleRow> &rows);
    const QList<ProjectBoardRules::CycleRow> &rows() const { return m_rows; }

private:
    QList<ProjectBoardRules::CycleRow> m_rows;
    EmptyValueMark *m_empty;
    QWidget *m_list;
};
