/*
 * Times work against a repaint taken just before it in the same round, so that machine speed
 * largely cancels out of the ratios. The hooks run outside both timed spans.
 */
#include "BenchTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdio>

namespace BenchTiming {

void paintNow(QWidget *window)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    window->repaint();
}

Figure measure(QWidget *yardstick, const std::function<void()> &work, const Rounds &rounds)
{
    Figure figure;
    double warmMs = 0, warmYard = 0;
    for (int round = 0; round < rounds.count; ++round) {
        if (rounds.before)
            rounds.before();
        QElapsedTimer timer;
        timer.start();
        yardstick->repaint();
        const double yardMs = timer.nsecsElapsed() / 1e6;
        timer.restart();
        work();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (round == 0) {
            figure.coldMs = ms;
            figure.coldRatio = yardMs > 0 ? ms / yardMs : 0;
        } else {
            warmMs += ms;
            warmYard += yardMs;
        }
        if (rounds.after)
            rounds.after();
    }
    // A single round has no warm figures; they stay zero.
    if (rounds.count > 1) {
        figure.warmMs = warmMs / (rounds.count - 1);
        // A ratio of sums, not a mean of ratios: work of 4 and 6 ms over yardsticks of 1 and 4 ms
        // gives 10 / 5 = 2.
        figure.warmRatio = warmYard > 0 ? warmMs / warmYard : 0;
    }
    return figure;
}

void report(const QString &prefix, const char *name, int nameWidth, const Figure &figure)
{
    // The padding counts bytes, so names line up only in ASCII.
    std::printf("%s%-*s cold %8.2f ms (%6.1f× yardstick)   warm %8.2f ms (%6.1f× yardstick)\n",
                prefix.toUtf8().constData(), nameWidth, name, figure.coldMs, figure.coldRatio,
                figure.warmMs, figure.warmRatio);
}

} // namespace BenchTiming
