/*
 * Asks the service for the project list and turns the answer into a ProjectsReply on another
 * thread. A failed answer is turned into a thrown error before that, carrying the "message" text
 * of its body.
 */
#include "KelvraAPI.h"
#include "ProjectsReply.h"

#include "JsonReading.h"
#include "JsonTree.h"
#include "KelvraAPIError.h"
#include "OffThread.h"

namespace {
constexpr int projectsTimeoutSeconds = 45;
}

QCoro::Task<ProjectsReply> KelvraAPI::fetchProjects(QString token, bool related, CancelToken cancel,
                                                    AnswerDigest known) const
{
    QMap<QString, QString> query {{QStringLiteral("compact"), QStringLiteral("1")}};
    if (related)
        query.insert(QStringLiteral("related"), QStringLiteral("1"));
    const Answer answer = co_await exchange(
        getRequest(QStringLiteral("app/projects"), token, query, projectsTimeoutSeconds), cancel);
    if (!answer.isSuccess()) {
        const JsonTree tree = JsonTree::fromJson(answer.body);
        throw answer.failure(jsonText(tree.root().value(QLatin1String("message"))));
    }
    // Read beside the GUI thread.
    co_return co_await OffThread::run(
        [body = answer.body, known] { return ProjectsReply::fromAnswer(body, known); });
}
