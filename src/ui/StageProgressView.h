#pragma once

#include <QStringList>
#include <QWidget>

// Stage dots on a track with the stage names (localizable keys) under it.
class StageProgressView : public QWidget
{
    Q_OBJECT
public:
    explicit StageProgressView(const QStringList &stages = {}, int currentIndex = 0,
                               QWidget *parent = nullptr);

    void setStages(const QStringList &stages);
    void setCurrentIndex(int index);
    QStringList stages() const { return m_stages; }
    int currentIndex() const { return m_current; }

    // c / (n - 1) clamped to 0...1; 0 for fewer than two stages.
    double progressFraction() const;
    // Geometry of the track row for a width; empty for no stages.
    QRectF dotRect(int index, double width) const;
    double progressWidth(double width) const;
    double baseTrackWidth(double width) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_stages;
    int m_current;
};
