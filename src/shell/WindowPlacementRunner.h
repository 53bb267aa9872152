#pragma once

#include <QObject>

class QTimer;

// Makes sure the window is on a screen at a usable size at launch, on activation and on
// reopening: one pass at once, then a pass every 0.1 s until one finds a window and a screen,
// at most 30 times per run.
class WindowPlacementRunner : public QObject
{
    Q_OBJECT
public:
    static constexpr int intervalMilliseconds = 100;
    static constexpr int maximumTicks = 30;

    explicit WindowPlacementRunner(QObject *parent = nullptr);

    void startWindowPlacement();
    // True when the pass ran with at least one window and one screen.
    bool placeMainWindows();
    bool isRunning() const;
    int ticks() const { return m_ticks; }

private:
    void tick();

    QTimer *m_timer;
    int m_ticks = 0;
};
