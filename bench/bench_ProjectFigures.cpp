// The local service's figures for a list of projects (one pass over the tasks for the whole
// list) against a bare walk over the same tasks, timed right before it in every iteration;
// and, for comparison, a walk over all tasks for each project. "ratio" is the work over the
// walk. Warm runs reuse one task list; cold runs build fresh lists before each iteration.

#include "ProjectFigures.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

constexpr int projectCount = 300;

struct Fixture
{
    QList<QJsonObject> tasks;
    QList<QJsonObject> projects;
};

QDateTime benchNow()
{
    return QDateTime(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai"));
}

// Tasks spread over the projects, every fifth completed, due around now; read back from JSON
// text so that each fixture has memory of its own.
Fixture makeFixture(int taskCount)
{
    const qint64 now = benchNow().toMSecsSinceEpoch();
    QJsonArray tasks;
    for (int i = 0; i < taskCount; ++i) {
        tasks.append(
            QJsonObject {{"id", QStringLiteral("t-%1").arg(i)},
                         {"projectIds", QJsonArray {QStringLiteral("p-%1").arg(i % projectCount)}},
                         {"completed", i % 5 == 0},
                         {"dueAt", now + qint64(i % 200 - 100) * 3600000}});
    }
    const QJsonArray parsed
        = QJsonDocument::fromJson(QJsonDocument(tasks).toJson(QJsonDocument::Compact)).array();
    Fixture fixture;
    for (const QJsonValue &task : parsed)
        fixture.tasks.append(task.toObject());
    for (int p = 0; p < projectCount; ++p)
        fixture.projects.append({{"id", QStringLiteral("p-%1").arg(p)}, {"quotaCount", 8}});
    return fixture;
}

double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

Q_NEVER_INLINE void bareWalk(const Fixture &fixture)
{
    qint64 linked = 0;
    for (const QJsonObject &task : fixture.tasks)
        linked += task.value("projectIds").toArray().size() + task.value("completed").toBool();
    benchmark::DoNotOptimize(linked);
}

Q_NEVER_INLINE void figuresInOnePass(const Fixture &fixture)
{
    const ProjectFigures figures(fixture.tasks, benchNow());
    for (const QJsonObject &project : fixture.projects)
        benchmark::DoNotOptimize(figures.withFigures(project));
}

Q_NEVER_INLINE void figuresProjectByProject(const Fixture &fixture)
{
    for (const QJsonObject &project : fixture.projects)
        benchmark::DoNotOptimize(ProjectFigures::withFigures(project, fixture.tasks, benchNow()));
}

template<void (*work)(const Fixture &), bool cold> void BM_Figures(benchmark::State &state)
{
    const int taskCount = int(state.range(0));
    Fixture warm = makeFixture(taskCount);
    Fixture walked;
    Fixture worked;
    double walkSeconds = 0;
    double workSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) {
            walked = makeFixture(taskCount);
            worked = makeFixture(taskCount);
        }
        const double beforeWalk = threadSeconds();
        bareWalk(cold ? walked : warm);
        walkSeconds += threadSeconds() - beforeWalk;
        state.ResumeTiming();
        const double beforeWork = threadSeconds();
        work(cold ? worked : warm);
        workSeconds += threadSeconds() - beforeWork;
    }
    state.counters["ratio"] = walkSeconds > 0 ? workSeconds / walkSeconds : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const int tasks : {10000, 50000}) {
        benchmark::RegisterBenchmark("BM_OnePass/warm", BM_Figures<figuresInOnePass, false>)
            ->Arg(tasks)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_OnePass/cold", BM_Figures<figuresInOnePass, true>)
            ->Arg(tasks)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark("BM_ProjectByProject/warm",
                                     BM_Figures<figuresProjectByProject, false>)
            ->Arg(tasks)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
