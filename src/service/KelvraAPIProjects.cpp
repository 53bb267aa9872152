/*
 * Fetches the project list through getTree and has ProjectsReply read it from the root of the
 * parsed tree.
 */
#include "KelvraAPI.h"
#include "ProjectsReply.h"

namespace {
constexpr int projectsTimeoutSeconds = 45;
}

QCoro::Task<ProjectsReply> KelvraAPI::fetchProjects(QString token, bool related,
                                                    CancelToken cancel) const
{
    QMap<QString, QString> query {{QStringLiteral("compact"), QStringLiteral("1")}};
    // The compact flag goes with every call. For related, presence is the signal: false leaves the
    // key out and does not send "0".
    if (related)
        query.insert(QStringLiteral("related"), QStringLiteral("1"));
    const JsonTree answer = co_await getTree(QStringLiteral("app/projects"), token, query,
                                             projectsTimeoutSeconds, cancel);
    co_return ProjectsReply::fromJson(answer.root());
}
