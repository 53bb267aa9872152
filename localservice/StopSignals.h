#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a signal of the event loop, so that the program ends through
// its usual path (and saves its state) when it is killed. The handler only writes a byte to a
// socket pair; the notifier reads it on the event loop. One instance at a time.
class StopSignals : public QObject
{
    Q_OBJECT

public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override; // puts the default handlers back

    bool install();

signals:
    void stopRequested(int signalNumber);

private:
    static void handle(int signalNumber);

    QSocketNotifier *m_notifier = nullptr;
    bool m_installed = false;
};
