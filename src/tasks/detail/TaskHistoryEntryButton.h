#pragma once

#include <QAbstractButton>

// The entry to a task's history: the person symbol and "查看操作历史" in faded ink on a faint
// ink capsule; no press feedback of its own.
class TaskHistoryEntryButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 6;

    explicit TaskHistoryEntryButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int symbolGap = 4;

    int symbolSide() const;
};
