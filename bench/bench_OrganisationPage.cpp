// The organisation pane with 2,000 and 10,000 members spread over the sample departments,
// offscreen at 1280 × 840: building the pane to its first paint, a switch of tree node through to
// the next paint, and a selection change in selection mode through to the next paint. The member
// list builds only the rows in view; the figures say how many rows were built.

#include "AllocatorTuning.h"
#include "AwaitOutcome.h"
#include "BenchScreenshot.h"
#include "BenchSession.h"
#include "BenchTiming.h"
#include "CompanyPage.h"
#include "CompanyPageModel.h"
#include "KelvraStyle.h"
#include "LazyTileGrid.h"
#include "LocalService.h"
#include "Motion.h"
#include "Scheduler.h"
#include "ServiceState.h"
#include "StaffSelection.h"

#include <QApplication>
#include <QTimeZone>

#include <cstdio>
#include <memory>

namespace {

using BenchTiming::Figure;
using BenchTiming::measure;
using BenchTiming::paintNow;

// Shared by the pane and the yardstick window, so that each ratio compares paints of equal area.
const QSize windowSize(1280, 840);

void report(int members, const char *name, const Figure &figure, qsizetype built)
{
    // The temporaries behind both strings live until the end of this full expression, so the
    // pointer from constData() stays valid for the whole call.
    BenchTiming::report(
        QString::asprintf("%6d members  ", members),
        QString::asprintf("%s (%lld rows built)", name, static_cast<long long>(built))
            .toUtf8()
            .constData(),
        44, figure);
}

void seedMembers(ServiceState &state, int count)
{
    static const QStringList departments {QStringLiteral("d-content"), QStringLiteral("d-shoot"),
                                          QStringLiteral("d-post"), QStringLiteral("d-biz"),
                                          QStringLiteral("d-finance")};
    // The bound is the state's member count, not i: members already there count towards the total.
    // With 12 present and a count of 2000, 1988 are added, and run() can then expect exactly
    // `count` rows.
    for (int i = 0; state.members().size() < count; ++i) {
        // The id must be new on every pass, or the member count might not grow and the loop would
        // not end. Member 42 goes to d-post (42 % 5 = 2) with the phone 13700000042.
        state.putMember(
            QJsonObject {{"openId", QStringLiteral("m-bench-%1").arg(i)},
                         {"name", QStringLiteral("成员 %1").arg(i)},
                         {"title", QStringLiteral("剪辑师")},
                         {"departmentId", departments.at(i % departments.size())},
                         {"email", QStringLiteral("bench%1@example.com").arg(i)},
                         {"phone", QStringLiteral("137%1").arg(i, 8, 10, QLatin1Char('0'))},
                         {"avatarColor", QStringLiteral("#2F80ED")},
                         {"left", false}});
    }
}

void run(int memberCount, QWidget *yardstick)
{
    const QDateTime now(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai"));
    BenchSession session(
        now, [&](ServiceState &state) { seedMembers(state, memberCount); }, false);
    CompanyPageModel model(&session.store(), Scheduler::system());
    // A failed or partial load ends this size without figures, since they would describe a smaller
    // list; main still goes on to the next size.
    if (!awaitOutcome(model.load()).succeeded || model.rows().size() != memberCount) {
        std::printf("the organisation did not load\n");
        return;
    }

    // Declared after the model it points to, so it is destroyed first. When a round replaces the
    // page, the new one is built before the old one is deleted, and that deletion is timed too.
    std::unique_ptr<CompanyPage> page;
    const Figure opened = measure(yardstick, [&] {
        page = std::make_unique<CompanyPage>(&model);
        page->resize(windowSize);
        page->show();
        paintNow(page.get());
    });
    report(memberCount, "pane built and painted", opened, page->memberGrid()->tiles().size());
    BenchScreenshot::save(
        page.get(), memberCount == 10000 ? "organisation-page-10000" : "organisation-page-2000");
    // Flipped before use, so the rounds go d-post, all, d-post and so on, and each one really
    // changes the node.
    bool toPost = false;
    const Figure switched = measure(yardstick, [&] {
        toPost = !toPost;
        model.selectNode(toPost ? CompanyNode::department(QStringLiteral("d-post"))
                                : CompanyNode::all());
        paintNow(page.get());
    });
    report(memberCount, "tree node switch and paint", switched, page->memberGrid()->tiles().size());
    // The last round may have ended on either node. Going back to all members, and painting
    // selection mode once untimed, keeps both changes out of the next figure.
    model.selectNode(CompanyNode::all());
    model.toggleSelecting();
    paintNow(page.get());
    const QString picked = model.rows().at(5).id;
    const Figure selected = measure(yardstick, [&] {
        model.toggleSelection(picked);
        paintNow(page.get());
    });
    report(memberCount, "selection change and paint", selected, page->memberGrid()->tiles().size());
    // The baseline for the figures above: what they take beyond it is the change itself.
    report(memberCount, "paint alone", measure(yardstick, [&] { paintNow(page.get()); }),
           page->memberGrid()->tiles().size());
}

} // namespace

int main(int argc, char **argv)
{
    AllocatorTuning::keepFreedMemoryUntilTrimmed(); // as the client does
    QApplication app(argc, argv);
    KelvraStyle::install();
    Motion::overrideReduceMotion(true);
    // Created after the application and shown before any timing, so its first show falls outside
    // the figures of both runs.
    QWidget yardstick;
    yardstick.resize(windowSize);
    yardstick.show();
    QCoreApplication::processEvents();
    run(2000, &yardstick);
    run(10000, &yardstick);
    return 0;
}
