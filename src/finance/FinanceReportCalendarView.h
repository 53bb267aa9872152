#pragma once

#include "FinanceReportCalendarModel.h"

#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class MacSegmentedControl;
class MenuFieldLabel;
class PlainSymbolButton;
class QAbstractButton;

// The report-period panel: the unit switch, the year and month bar, the cells of the unit, the
// draft's label and the "全部日期" and "应用" buttons. It reports a period only when one is
// applied (or all dates are chosen).
class FinanceReportCalendarView : public QWidget
{
    Q_OBJECT
public:
    FinanceReportCalendarView(const FinanceReportSelection &selection,
                              FinanceReportCalendarModel::Settings settings, const QDateTime &now,
                              QWidget *parent = nullptr);

    const FinanceReportCalendarModel &model() const { return m_model; }
    // The cell of a day, month or the year ("day-5", "month-3", "year"), for tests.
    QAbstractButton *cell(const QString &name) const;
    QAbstractButton *applyButton() const { return m_apply; }
    QAbstractButton *allDatesButton() const { return m_allDates; }
    QAbstractButton *backButton() const;
    QAbstractButton *forwardButton() const;
    // The unit switch; none when a single unit is allowed.
    MacSegmentedControl *unitSwitch() const { return m_unitSwitch; }
    // The panel's background is clipped to continuous corners of this radius; square (0) unless
    // the host sets one.
    void setCornerRadius(double radius);
    // An open panel follows the page's history start as loads move it.
    void setHistoryStart(const std::optional<QDateTime> &start);
    double cornerRadius() const { return m_cornerRadius; }

signals:
    void selected(const FinanceReportSelection &selection);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void render();
    void rebuildCells();
    QAbstractButton *makeCell(const QString &title, int height, bool highlighted, bool enabled);

    FinanceReportCalendarModel m_model;
    MacSegmentedControl *m_unitSwitch = nullptr;
    PlainSymbolButton *m_back;
    PlainSymbolButton *m_forward;
    MenuFieldLabel *m_yearMenu;
    QWidget *m_cells;
    QGridLayout *m_grid;
    QLabel *m_draftLine;
    QAbstractButton *m_allDates = nullptr;
    QAbstractButton *m_apply;
    double m_cornerRadius = 0;
};
