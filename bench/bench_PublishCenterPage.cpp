// The publish centre with 10,000 publish records spread over the sample accounts (some inline
// covers, some web links), offscreen at 1180 × 760: building the pane to its first paint, a
// change of account group through to the next paint, and one record selected in select mode
// through to the next paint.
//
// Each figure runs a fixed number of rounds; the first is reported as cold, the mean of the
// others as warm, and every round is set against the paint of an empty window of the same size
// timed right before it (the yardstick). The reads the pane sends as it shows are kept waiting
// by the service until its first paint is timed, then answered and let finish between rounds,
// outside the timing.

#include "AllocatorTuning.h"
#include "AwaitOutcome.h"
#include "BenchScreenshot.h"
#include "BenchSession.h"
#include "BenchTiming.h"
#include "KelvraStyle.h"
#include "LocalService.h"
#include "Motion.h"
#include "PublishCenterModel.h"
#include "PublishCenterPage.h"
#include "Scheduler.h"
#include "ServiceState.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QTimeZone>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QSize windowSize(1180, 760);

using BenchTiming::measure;
using BenchTiming::paintNow;

void report(int count, const char *name, const BenchTiming::Figure &figure)
{
    BenchTiming::report(QString::asprintf("%6d records  ", count), name, 26, figure);
}

// Runs the event loop until the model has been quiet for a while, so that the answer to a load
// the pane started on showing lands outside the timed work.
void settle(PublishCenterModel &model)
{
    QElapsedTimer quiet;
    quiet.start();
    QElapsedTimer total;
    total.start();
    const QMetaObject::Connection connection
        = QObject::connect(&model, &PublishCenterModel::changed, [&quiet] { quiet.restart(); });
    while (quiet.elapsed() < 600 && total.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QObject::disconnect(connection);
}

QString inlineCover()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(32, 148, 120));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

void seedVideos(ServiceState &state, int count, qint64 now)
{
    const QList<QJsonObject> projects = state.projects();
    const QString cover = inlineCover();
    QList<QJsonArray> videos(projects.size());
    for (int i = 0; i < count; ++i) {
        const qsizetype at = i % projects.size();
        const QJsonObject &project = projects.at(at);
        QJsonObject video {{"id", QStringLiteral("bench-v%1").arg(i, 5, 10, QLatin1Char('0'))},
                           {"publishedAt", now - qint64(i) * 3600 * 1000},
                           {"caption", QStringLiteral("发布 %1").arg(i)},
                           {"url", QStringLiteral("https://v.example/%1").arg(i)},
                           {"status", "已发布"},
                           {"gift", i % 7 == 0},
                           {"seq", i + 1},
                           {"project", project.value("name")},
                           {"projectId", project.value("id")}};
        if (i % 3 == 0)
            video.insert("coverURL", cover);
        else if (i % 3 == 1)
            video.insert("coverURL", QStringLiteral("https://img.example/%1.jpg").arg(i));
        videos[at].append(video);
    }
    for (qsizetype i = 0; i < projects.size(); ++i)
        state.updateProject(projects.at(i).value("id").toString(), {{"videos", videos.at(i)}});
}

void run(int recordCount, QWidget *yardstick)
{
    const QDateTime now(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai"));
    BenchSession session(
        now, [&](ServiceState &state) { seedVideos(state, recordCount, now.toMSecsSinceEpoch()); },
        false);
    PublishCenterModel model(&session.store(), Scheduler::system());
    if (!awaitOutcome(model.loadRecords()).succeeded || model.rows().size() != recordCount) {
        std::printf("the publish records did not load\n");
        return;
    }

    std::unique_ptr<PublishCenterPage> page;
    report(recordCount, "pane built and painted",
           measure(yardstick,
                   [&] {
                       page = std::make_unique<PublishCenterPage>(&model);
                       page->resize(windowSize);
                       page->show();
                       paintNow(page.get());
                   },
                   {21,
                    [&] {
                        page.reset();
                        settle(model);
                        session.holdReads();
                    },
                    [&] {
                        session.releaseReads();
                        settle(model);
                    }}));
    settle(model);
    BenchScreenshot::save(page.get(), "publish-center-10000");
    const QList<PublishAccountGroup> groups = model.accountGroups();
    int next = 0;
    report(recordCount, "account change and paint", measure(yardstick, [&] {
               next = (next + 1) % int(groups.size());
               model.chooseAccount(groups.at(next).name);
               paintNow(page.get());
           }));
    model.toggleSelecting();
    paintNow(page.get());
    report(recordCount, "row selection and paint", measure(yardstick, [&] {
               model.toggleRowSelection(model.visibleRows().first().id);
               paintNow(page.get());
           }));
    report(recordCount, "paint alone", measure(yardstick, [&] { paintNow(page.get()); }));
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
