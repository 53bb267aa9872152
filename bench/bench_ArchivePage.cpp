// The archive pane with 10,000 completed tasks in the store (eight projects, five phases and a
// blank one, a dozen assignees), offscreen at 1180 × 760: building the model and the pane to
// its first paint, a keystroke in the search through to the next paint, and a change of phase
// through to the next paint.
//
// Each figure runs a fixed number of rounds; the first is reported as cold, the mean of the
// others as warm, and every round is set against the paint of an empty window of the same size
// timed right before it (the yardstick). Loads the pane starts on showing are let finish between
// rounds, outside the timing.

#include "AllocatorTuning.h"
#include "ArchiveRules.h"
#include "BenchScreenshot.h"
#include "BenchSession.h"
#include "BenchTiming.h"
#include "KelvraStyle.h"
#include "Motion.h"
#include "SampleOrganisation.h"
#include "ServiceState.h"
#include "SessionStore.h"
#include "TaskReads.h"
#include "TrashPage.h"
#include "TrashPageModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTimeZone>

#include <cstdio>
#include <memory>

namespace {

const QSize windowSize(1180, 760);

using BenchTiming::measure;
using BenchTiming::paintNow;

void report(int count, const char *name, const BenchTiming::Figure &figure)
{
    BenchTiming::report(QString::asprintf("%6d tasks  ", count), name, 26, figure);
}

// Runs the event loop until the model has been quiet for a while, so that the answer to a load
// the pane started on showing lands outside the timed work.
void settle(TrashPageModel &model)
{
    QElapsedTimer quiet;
    quiet.start();
    QElapsedTimer total;
    total.start();
    const QMetaObject::Connection connection
        = QObject::connect(&model, &TrashPageModel::changed, [&quiet] { quiet.restart(); });
    while (quiet.elapsed() < 600 && total.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QObject::disconnect(connection);
}

void seedArchive(ServiceState &state, int count, qint64 now)
{
    static const QStringList phases {"选题", "脚本", "拍摄", "剪辑", "发布", ""};
    const QList<QJsonObject> projects = state.projects();
    const QStringList members = SampleOrganisation::memberIds();
    for (int i = 0; i < count; ++i) {
        const QJsonObject &project = projects.at(i % projects.size());
        const QString phase = phases.at(i % phases.size());
        const qint64 completedAt = now - qint64(i) * 1800 * 1000;
        QJsonObject task {{"id", QStringLiteral("bench-a%1").arg(i, 5, 10, QLatin1Char('0'))},
                          {"title", QStringLiteral("归档任务 %1").arg(i)},
                          {"project", project.value("name")},
                          {"projectIds", QJsonArray {project.value("id")}},
                          {"assignees", QJsonArray {state.person(members.at(i % members.size()))}},
                          {"createdAt", completedAt - 4LL * 24 * 3600 * 1000},
                          {"dueAt", completedAt},
                          {"completed", true},
                          {"completedAt", completedAt},
                          {"terminated", false},
                          {"dispatchHold", false},
                          {"version", 1}};
        if (!phase.isEmpty())
            task.insert("kind", phase);
        state.putArchivedTask(task);
    }
}

void run(int taskCount, QWidget *yardstick)
{
    const QDateTime now(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai"));
    BenchSession session(
        now, [&](ServiceState &state) { seedArchive(state, taskCount, now.toMSecsSinceEpoch()); },
        false);
    const qsizetype completed = session.store().taskReads().completedArchiveTasks().size();
    if (completed < taskCount) {
        std::printf("the archived tasks did not load (%lld)\n", qlonglong(completed));
        return;
    }

    // The model alone: the archive read from the store and the lists derived from it.
    std::unique_ptr<TrashPageModel> alone;
    report(taskCount, "model built", measure(yardstick, [&] {
               alone
                   = std::make_unique<TrashPageModel>(&session.store(), TrashPageModel::OpenTask());
           }));
    alone.reset();

    std::unique_ptr<TrashPage> page;
    TrashPageModel *model = nullptr;
    report(taskCount, "pane built and painted",
           measure(yardstick,
                   [&] {
                       model = new TrashPageModel(&session.store(), {});
                       page = std::make_unique<TrashPage>(model);
                       model->setParent(page.get());
                       page->resize(windowSize);
                       page->show();
                       paintNow(page.get());
                   },
                   {21,
                    [&] {
                        settle(*model);
                        page.reset();
                    },
                    {}}));
    settle(*model);
    BenchScreenshot::save(page.get(), "archive-10000");

    // Typing and taking back one letter of an assignee's name.
    const QStringList typed {"林", "林晓", "林", ""};
    int next = 0;
    report(taskCount, "search keystroke and paint", measure(yardstick, [&] {
               model->setNameQuery(typed.at(next++ % typed.size()));
               paintNow(page.get());
           }));
    QStringList phases {QString()};
    for (const ArchiveTypeStat &stat : model->phaseStats())
        phases << stat.id;
    next = 0;
    report(taskCount, "phase change and paint", measure(yardstick, [&] {
               next = (next + 1) % int(phases.size());
               model->setPhaseFilter(phases.at(next));
               paintNow(page.get());
           }));
    report(taskCount, "paint alone", measure(yardstick, [&] { paintNow(page.get()); }));
}

} // namespace

int main(int argc, char **argv)
{
    AllocatorTuning::keepFreedMemoryUntilTrimmed(); // as the client does
    QApplication app(argc, argv);
    KelvraStyle::install();
    Motion::overrideReduceMotion(true);
    QWidget yardstick;
    yardstick.resize(windowSize);
    yardstick.show();
    QCoreApplication::processEvents();
    run(10000, &yardstick);
    return 0;
}
