#pragma once

#include <QString>

#include <functional>

class QWidget;

// Timing of the page benchmarks. Each round repaints an empty window (the yardstick) and then
// times the work; the first round is reported as cold, the mean of the others as warm, each with
// its ratio to the yardstick's paints of the same rounds.
namespace BenchTiming {

struct Figure
{
    double coldMs = 0;
    double coldRatio = 0;
    double warmMs = 0;
    double warmRatio = 0;
};

struct Rounds
{
    int count = 21;
    // Run untimed ahead of and after every round.
    std::function<void()> before;
    std::function<void()> after;
};

// Posted events, then pending events, then a synchronous repaint of `window`.
void paintNow(QWidget *window);
Figure measure(QWidget *yardstick, const std::function<void()> &work, const Rounds &rounds = {});
// One line: `prefix`, `name` left-aligned in `nameWidth` columns, then the cold and warm figures.
void report(const QString &prefix, const char *name, int nameWidth, const Figure &figure);

} // namespace BenchTiming
