/*
 * Answers GET requests under updates/linux/ with the bytes the service holds for the requested
 * name, or a 404 when it holds none.
 */
#include "UpdateHostRoutes.h"

#include "LocalService.h"

namespace UpdateHostRoutes {

void install(LocalService &service)
{
    service.addRoute("GET", QStringLiteral("updates/linux/*"), [&service](const LocalCall &call) {
        const std::optional<QByteArray> content = service.updateFile(call.arguments.value(0));
        if (!content)
            return LocalReply::error(404, QStringLiteral("文件不存在"));
        LocalReply reply {200, *content, "application/octet-stream"};
        // The match is case-sensitive: latest.json goes out as JSON, latest.JSON as plain bytes.
        if (call.arguments.value(0).endsWith(QLatin1String(".json")))
            reply.contentType = "application/json";
        return reply;
    });
}

} // namespace UpdateHostRoutes
