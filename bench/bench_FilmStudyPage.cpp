// The film-study page with 2,000 and with 10,000 film studies of twelve creators spread over
// two years, offscreen at 1280 × 840, signed in as the super admin: building the page to its
// first paint, and a keystroke in the search (re-filter, re-section, re-render) through to the
// next paint.
//
// Each figure runs a fixed number of rounds; the first is reported as cold, the mean of the
// others as warm, and every round is set against the paint of an empty window of the same size
// timed right before it (the yardstick).

#include "AllocatorTuning.h"
#include "BenchScreenshot.h"
#include "BenchSession.h"
#include "BenchTiming.h"
#include "FilmStudyFilters.h"
#include "FilmStudyPage.h"
#include "FilmStudyPageModel.h"
#include "FixedClock.h"
#include "KelvraStyle.h"
#include "ManualScheduler.h"
#include "Motion.h"
#include "PageContext.h"
#include "SessionStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimeZone>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QSize windowSize(1280, 840);

using BenchTiming::measure;
using BenchTiming::paintNow;

void report(int count, const char *name, const BenchTiming::Figure &figure)
{
    BenchTiming::report(QString::asprintf("%6d film studies  ", count), name, 24, figure);
}

QList<FilmStudyRecord> filmStudies(int count, const QDateTime &now)
{
    static const QStringList themes {
        QStringLiteral("三秒钩子：先给结果再讲过程"), QStringLiteral("口播节奏与字幕卡点"),
        QStringLiteral("逆光人像的布光思路"), QStringLiteral("Café 探店的色彩统一"),
        QStringLiteral("转场跟着动作走")};
    QList<FilmStudyRecord> records;
    records.reserve(count);
    const qint64 newest = now.toMSecsSinceEpoch();
    const qint64 spread = qint64(730) * 24 * 3600 * 1000 / count;
    for (int index = 0; index < count; ++index) {
        FilmStudyRecord record;
        record.id = QStringLiteral("fs-%1").arg(index, 6, 10, QLatin1Char('0'));
        record.creatorId = QStringLiteral("m-%1").arg(index % 12);
        record.creatorName = QStringLiteral("成员%1").arg(index % 12);
        record.createdAt = newest - index * spread;
        record.videoUrl = QStringLiteral("https://v.douyin.com/bench%1/").arg(index);
        record.coreTheme = themes.at(index % themes.size()) + QString::number(index);
        record.explanation = QStringLiteral("第一行说明\n第二行说明 %1").arg(index);
        record.version = 1;
        record.canEdit = true;
        records.append(record);
    }
    return records;
}

void run(int count, QWidget *yardstick)
{
    const QDateTime now(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai"));
    BenchSession session(
        now, [](ServiceState &) {}, false);
    ManualScheduler scheduler;
    PageContext context;
    context.store = &session.store();
    context.clock = &session.clock();
    context.scheduler = &scheduler;
    FilmStudyPageModel model(context);
    const QList<FilmStudyRecord> records = filmStudies(count, now);

    // The page's scope entered as on its first show (no window in front: nothing is read),
    // then the rows as a load hands them over.
    model.pageAppeared();
    model.setLoadedRows(records);

    std::unique_ptr<FilmStudyPage> page;
    report(count, "page built and painted", measure(yardstick, [&] {
               page.reset();
               page = std::make_unique<FilmStudyPage>(&model);
               page->resize(windowSize);
               page->show();
               paintNow(page.get());
           }));
    std::printf("%d film studies: %lld visible in %lld sections\n", count,
                qlonglong(model.visibleRows().size()), qlonglong(model.sections().size()));
    BenchScreenshot::save(page.get(),
                          count == 2000 ? "filmstudy-page-2000" : "filmstudy-page-10000");
    bool typed = false;
    report(count, "search keystroke and paint", measure(yardstick, [&] {
               typed = !typed;
               model.filters().setQuery(typed ? QStringLiteral("口播") : QStringLiteral("口"));
               paintNow(page.get());
           }));
    report(count, "keystroke, model alone", measure(yardstick, [&] {
               typed = !typed;
               model.filters().setQuery(typed ? QStringLiteral("口播") : QStringLiteral("口"));
               (void)model.sections();
           }));
    report(count, "paint alone", measure(yardstick, [&] { paintNow(page.get()); }));
    page.reset();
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
    run(2000, &yardstick);
    run(10000, &yardstick);
    return 0;
}
