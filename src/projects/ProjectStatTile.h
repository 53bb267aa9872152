#pragma once

#include <QWidget>

class QVBoxLayout;
class ShrinkToFitLabel;

// A figure tile of the project detail: its content stacked on a faint ink rounded rectangle,
// 16 points inside. The three contents are the compact one (small title over a value of up to
// two lines), the metric block (caption over a large value and its unit) and the large one.
class ProjectStatTile : public QWidget
{
    Q_OBJECT
public:
    enum class Content { Compact, Metric, Large };

    ProjectStatTile(Content content, const QString &title, const QString &value,
                    const QString &unit, double fillOpacity, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString value() const;
    void setValue(const QString &value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    double m_fillOpacity;
    ShrinkToFitLabel *m_value;
};
