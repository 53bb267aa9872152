/*
 * Edits and trashes single video records, which are entries of the "videos" array inside each
 * project's JSON. Both handlers check the caller's permission, find the video by scanning the
 * projects, change a copy of the array and write the whole array back through updateProject.
 * Nothing is stored before that call, so a request refused earlier leaves the state as it was.
 */
#include "VideoRoutes.h"

#include "LocalCall.h"
#include "LocalService.h"
#include "ServiceState.h"

#include <QJsonArray>

namespace {

bool mayEditPublish(const LocalCall &call)
{
    // A missing object or key reads as empty and then as false, so a member without these entries
    // is refused.
    const QJsonObject member = call.state->member(call.memberId);
    return member.value("isSuper").toBool()
        || member.value("permissions")
               .toObject()
               .value("edit")
               .toObject()
               .value("publish")
               .toBool();
}

// The project holding the video and the video's index in its list; an empty project when none.
std::pair<QJsonObject, qsizetype> findVideo(const ServiceState &state, const QString &videoId)
{
    for (const QJsonObject &project : state.projects()) {
        const QJsonArray videos = project.value("videos").toArray();
        for (qsizetype i = 0; i < videos.size(); ++i) {
            if (videos.at(i).toObject().value("id").toString() == videoId)
                return {project, i};
        }
    }
    // Callers test the index, not the project: -1 means that no project holds the id.
    return {{}, -1};
}

LocalReply missingVideo()
{
    return LocalReply::error(404, QStringLiteral("发布记录不存在"));
}

} // namespace

void VideoRoutes::install(LocalService &service)
{
    service.addRoute("PATCH", "app/videos/*", &VideoRoutes::update);
    service.addRoute("DELETE", "app/videos/*/trash", &VideoRoutes::trash);
}

LocalReply VideoRoutes::update(const LocalCall &call)
{
    if (!mayEditPublish(call))
        return LocalReply::error(403, QStringLiteral("没有编辑发布记录的权限"));
    // Any of "gift", "url" and "publishedAt"; the fields not sent stay as they are.
    const QJsonObject body = call.jsonBody();
    // Presence is kept apart from the value: a field sent as null counts as sent and is refused
    // below, not ignored.
    const bool hasGift = body.contains("gift");
    const bool hasURL = body.contains("url");
    const bool hasTime = body.contains("publishedAt");
    if (!hasGift && !hasURL && !hasTime)
        return LocalReply::error(400, QStringLiteral("没有要修改的内容"));
    const QString gift = body.value("gift").toString();
    // A gift that is not a string reads as empty and is refused here too.
    if (hasGift && gift != QStringLiteral("是") && gift != QStringLiteral("否"))
        return LocalReply::error(400, QStringLiteral("赠送标记无效"));
    const QString url = body.value("url").toString().trimmed();
    if (hasURL && (!body.value("url").isString() || url.isEmpty()))
        return LocalReply::error(400, QStringLiteral("请填写发布链接"));
    const QJsonValue time = body.value("publishedAt");
    if (hasTime && !time.isDouble())
        return LocalReply::error(400, QStringLiteral("发布时间无效"));
    ServiceState &state = *call.state;
    const auto [project, index] = findVideo(state, call.arguments.value(0));
    if (index < 0)
        return missingVideo();
    // Qt's JSON values are copies, so the edits reach the project only through replace and
    // updateProject.
    QJsonArray videos = project.value("videos").toArray();
    QJsonObject video = videos.at(index).toObject();
    if (hasGift)
        video.insert("gift", gift == QStringLiteral("是"));
    if (hasURL)
        video.insert("url", url);
    // The cast drops a fraction: 1500.7 is stored as 1500.
    if (hasTime)
        video.insert("publishedAt", qint64(time.toDouble()));
    videos.replace(index, video);
    state.updateProject(project.value("id").toString(), {{"videos", videos}});
    return LocalReply::json(video);
}

LocalReply VideoRoutes::trash(const LocalCall &call)
{
    ServiceState &state = *call.state;
    // Tested before the permission, so without the capability even a member who may not edit gets
    // the 404.
    if (!state.trashCapability())
        return LocalReply::error(404, QStringLiteral("接口不存在"));
    if (!mayEditPublish(call))
        return LocalReply::error(403, QStringLiteral("没有删除发布记录的权限"));
    const auto [project, index] = findVideo(state, call.arguments.value(0));
    if (index < 0)
        return missingVideo();
    QJsonArray videos = project.value("videos").toArray();
    QJsonObject video = videos.at(index).toObject();
    videos.removeAt(index);
    state.updateProject(project.value("id").toString(), {{"videos", videos}});
    // Once out of its project's array, the record needs the project's id to tell where it
    // belonged.
    video.insert("projectId", project.value("id"));
    state.organisation().putTrashedRecord("video", video, state.clock().now().toMSecsSinceEpoch(),
                                          state.person(call.memberId));
    return LocalReply::json({{"ok", true}});
}
