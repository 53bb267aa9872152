// The reading of the refresh's large answers: the tree against QJsonDocument over the same bytes,
// bare and with every value walked into Qt's types, on 10,000 tasks of the sample organisation
// in pages of 1,000 and the projects answer.

#include "JsonTree.h"
#include "LocalClock.h"
#include "ProjectFigures.h"
#include "SampleOrganisation.h"
#include "ServiceState.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

constexpr int taskCount = 10000;
constexpr int pageSize = 1000;
constexpr int projectCount = 300;

QByteArray compact(const QJsonObject &object)
{
    // Compact output has no indentation or line breaks, so the byte totals count content and not
    // layout.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The task pages and the projects answer, laid out as the local service answers them.
QList<QByteArray> makeAnswers()
{
    ServiceState state;
    const QDateTime now(QDate(2026, 3, 18), QTime(10, 30), QTimeZone("Asia/Shanghai"));
    state.clock().set(now);
    state.reset();
    const QList<QJsonObject> sampleTasks = state.tasks();
    const QList<QJsonObject> sampleProjects = state.projects();
    // The copy in sampleTasks outlives the removal and still serves as the set of templates below;
    // without the removal the samples would be paged along with the generated tasks.
    for (const QJsonObject &task : sampleTasks)
        state.removeTask(task.value("id").toString());
    QJsonArray projects;
    for (int i = 0; i < projectCount; ++i) {
        QJsonObject project = sampleProjects.at(i % sampleProjects.size());
        project.insert("id", QStringLiteral("bp-%1").arg(i));
        // The index in front keeps names distinct although the templates repeat.
        project.insert("name",
                       QStringLiteral("项目%1·%2").arg(i).arg(project.value("name").toString()));
        state.putProject(project);
    }
    const QStringList members = SampleOrganisation::memberIds();
    // Read back from the state because the sample projects are still in it beside the generated
    // ones, so the modulo below takes this list's size, not projectCount.
    const QList<QJsonObject> stored = state.projects();
    for (int i = 0; i < taskCount; ++i) {
        QJsonObject task = sampleTasks.at(i % sampleTasks.size());
        const QJsonObject &project = stored.at((i * 7) % stored.size());
        task.insert("id", QStringLiteral("bt-%1").arg(i));
        task.insert("project", project.value("name"));
        task.insert("projectIds", QJsonArray {project.value("id")});
        // Three tasks in a row share an assignee: tasks 0 to 2 get the first member, 3 to 5 the
        // second.
        task.insert("assignees", QJsonArray {state.person(members.at((i / 3) % members.size()))});
        // Due times step by half a day from 60 days before now (i = 0) through now (i = 120) to
        // 59.5 days after (i = 239), then repeat. The qint64 is needed: 120 × 43,200,000 overflows
        // a 32-bit int.
        task.insert("dueAt", now.toMSecsSinceEpoch() + qint64(i % 240 - 120) * 43200000);
        state.putTask(task);
    }

    QList<QByteArray> answers;
    qint64 after = 0;
    for (bool more = true; more;) {
        // The call moves the position on and sets the flag that ends the loop, so it must come
        // before the answer is put together, which sends that flag as hasMore.
        const QList<QJsonObject> page = state.taskPage(after, pageSize, &after, &more);
        QJsonArray items;
        QJsonArray ids;
        for (const QJsonObject &task : page) {
            items.append(task);
            ids.append(task.value("id"));
        }
        answers << compact({{"items", items},
                            {"aliveIds", ids},
                            {"cursor", state.taskCursor()},
                            {"hasMore", more}});
    }
    // Made once all tasks are stored, since the figures are worked out from them.
    const ProjectFigures figures(state.tasks(), now);
    for (const QJsonObject &project : stored)
        projects.append(figures.withFigures(project));
    answers << compact({{"items", projects}, {"customerTypesAvailable", true}});
    return answers;
}

const QList<QByteArray> &answers()
{
    // Built on the first call and kept until exit, so both parsers read the same bytes.
    static const QList<QByteArray> all = makeAnswers();
    return all;
}

qint64 answerBytes()
{
    qint64 bytes = 0;
    for (const QByteArray &answer : answers())
        bytes += answer.size();
    return bytes;
}

// Every value read as the record readers read it: strings into QString, numbers into doubles.
qint64 walk(const QJsonValue &value)
{
    // The sum gives the caller a result that depends on the values read. For {"a": "xy", "b": [1,
    // 2.5]} it is 2 + 1 + 2 = 5; booleans and nulls add 0, and keys are not counted.
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString().size();
    case QJsonValue::Double:
        return qint64(value.toDouble());
    case QJsonValue::Array: {
        qint64 sum = 0;
        for (const QJsonValue element : value.toArray())
            sum += walk(element);
        return sum;
    }
    case QJsonValue::Object: {
        qint64 sum = 0;
        // Held in a variable so that begin and end belong to the same object.
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            sum += walk(it.value());
        return sum;
    }
    default:
        return 0;
    }
}

// Has to read the same kinds of value as the overload above, or the two walked timings would not
// compare like work.
qint64 walk(const JsonNode &node)
{
    switch (node.type()) {
    case QJsonValue::String:
        return node.toString().size();
    case QJsonValue::Double:
        return qint64(node.toDouble());
    case QJsonValue::Array:
    case QJsonValue::Object: {
        qint64 sum = 0;
        for (const JsonNode element : node)
            sum += walk(element);
        return sum;
    }
    default:
        return 0;
    }
}

void BM_QtParse(benchmark::State &state)
{
    const bool walked = state.range(0) != 0;
    for (auto _ : state) {
        for (const QByteArray &answer : answers()) {
            const QJsonDocument document = QJsonDocument::fromJson(answer);
            // Handing over the result keeps the compiler from dropping the parse or the walk. The
            // document is also destroyed within the loop, so freeing it is part of the time.
            benchmark::DoNotOptimize(walked ? walk(document.object()) : document.isObject());
        }
    }
    // One iteration parses the whole set of answers, hence the product.
    state.SetBytesProcessed(state.iterations() * answerBytes());
}

void BM_TreeParse(benchmark::State &state)
{
    const bool walked = state.range(0) != 0;
    for (auto _ : state) {
        for (const QByteArray &answer : answers()) {
            const JsonTree tree = JsonTree::fromJson(answer);
            // Without the walk only the root's size is asked for, so argument 0 stays close to the
            // bare parse.
            benchmark::DoNotOptimize(walked ? walk(tree.root()) : tree.root().size());
        }
    }
    state.SetBytesProcessed(state.iterations() * answerBytes());
}

} // namespace

// Argument 0: parse only; 1: parse and walk every value.
BENCHMARK(BM_QtParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The macros above register the benchmarks before main starts; here they are only run.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
