/*
 * Answers the film study requests by checking the call and then changing the shelf held in the
 * service state. A change to an existing record runs through the same gates in order: the record
 * must be found, the caller must be its creator or a super admin, and the sent version must match.
 * After a change the handler bumps the collaboration stamp. Records leave through forViewer(),
 * which adds the one field that depends on who asks.
 */
#include "FilmStudyRoutes.h"

#include "FilmStudyShelf.h"
#include "LocalCall.h"
#include "LocalService.h"
#include "RouteHelpers.h"
#include "ServiceState.h"

#include <QJsonArray>

namespace {

// The fields a client may write. The checks and the copying both loop over this list, so other
// body fields, such as a creator or a version, never reach the stored record through it.
const QStringList textKeys {"videoUrl", "coreTheme", "explanation"};

bool mayEdit(const LocalCall &call, const QJsonObject &study)
{
    return study.value("creatorId").toString() == call.memberId
        || call.state->member(call.memberId).value("isSuper").toBool();
}

// Takes the study by value, so "canEdit" goes into a copy and not into the record that create() or
// update() has stored.
QJsonObject forViewer(const LocalCall &call, QJsonObject study)
{
    study.insert("canEdit", mayEdit(call, study));
    return study;
}

// Null when the body's "version" is the record's; else the answer to send.
std::optional<LocalReply> versionProblem(const LocalCall &call, const QJsonObject &study)
{
    const QJsonValue version = call.jsonBody().value("version");
    if (!version.isDouble())
        return LocalReply::error(400, QStringLiteral("缺少版本号，请刷新后重试"));
    // A number that isn't whole, such as 2.5, falls back to -1. Versions start at 1 and only rise,
    // so it ends as a conflict rather than matching a record.
    if (version.toInteger(-1) != study.value("version").toInteger())
        return LocalReply::error(409, FilmStudyRoutes::conflictMessage());
    return std::nullopt;
}

// Null when the text fields are acceptable. On create all three must be strings; on update an
// absent field passes and keeps its old value, while an explicit null is refused. Blank text is
// refused for the link and the theme, but the explanation may be empty.
std::optional<LocalReply> textProblem(const QJsonObject &body, bool creating)
{
    for (const QString &key : textKeys) {
        const QJsonValue value = body.value(key);
        if ((creating || !value.isUndefined()) && !value.isString())
            return LocalReply::error(400, QStringLiteral("拉片内容格式不正确"));
    }
    if (body.contains("videoUrl") && body.value("videoUrl").toString().trimmed().isEmpty())
        return LocalReply::error(400, QStringLiteral("请填写视频链接"));
    if (body.contains("coreTheme") && body.value("coreTheme").toString().trimmed().isEmpty())
        return LocalReply::error(400, QStringLiteral("请填写核心主题"));
    return std::nullopt;
}

const QString missingMessage = QStringLiteral("拉片不存在或已删除");

} // namespace

QString FilmStudyRoutes::conflictMessage()
{
    return QStringLiteral("拉片已更新，请刷新后重试");
}

void FilmStudyRoutes::install(LocalService &service)
{
    // The handlers below read the part matched by "*" as their first argument, the study's id.
    service.addRoute("GET", "app/film-studies", &FilmStudyRoutes::list);
    service.addRoute("POST", "app/film-studies", &FilmStudyRoutes::create);
    service.addRoute("PATCH", "app/film-studies/*", &FilmStudyRoutes::update);
    service.addRoute("DELETE", "app/film-studies/*", &FilmStudyRoutes::remove);
    service.addRoute("POST", "app/film-studies/*/restore", &FilmStudyRoutes::restore);
}

LocalReply FilmStudyRoutes::list(const LocalCall &call)
{
    // A member reads only their own film studies; a super admin reads everyone's.
    const bool everyone = isSuper(call);
    QJsonArray items;
    for (const QJsonObject &study : call.state->filmStudies().studies()) {
        if (everyone || study.value("creatorId").toString() == call.memberId)
            items.append(forViewer(call, study));
    }
    return LocalReply::json({{"items", items}});
}

LocalReply FilmStudyRoutes::create(const LocalCall &call)
{
    ServiceState &state = *call.state;
    FilmStudyShelf &shelf = state.filmStudies();
    const QJsonObject body = call.jsonBody();
    const QString requestId = body.value("requestId").toString();
    // A resent create is answered here, before its text is checked, with the record as it stands
    // now. An unknown or empty request id gives an empty study id, and the call goes on as a new
    // create.
    const QJsonObject earlier = shelf.study(shelf.studyForRequest(requestId));
    if (!earlier.isEmpty())
        return LocalReply::json(forViewer(call, earlier));
    if (const auto problem = textProblem(body, true))
        return *problem;

    // The creator's name and avatar are copied into the study at this moment. A missing avatar
    // address is written as an explicit null, so the key is present in the record.
    const QJsonObject creator = state.member(call.memberId);
    QJsonObject study {{"id", shelf.nextId()},
                       {"creatorId", call.memberId},
                       {"creatorName", creator.value("name")},
                       {"createdAt", state.clock().now().toMSecsSinceEpoch()},
                       {"version", 1},
                       {"creatorAvatarUrl",
                        creator.value("avatarUrl").isString() ? creator.value("avatarUrl")
                                                              : QJsonValue(QJsonValue::Null)},
                       {"creatorAvatarColor", creator.value("avatarColor")}};
    for (const QString &key : textKeys)
        study.insert(key, body.value(key).toString().trimmed());
    shelf.put(study);
    // Remembered only once the study is stored, so a create refused for its text leaves its
    // request id free for a corrected attempt.
    shelf.rememberRequest(requestId, study.value("id").toString());
    state.bumpCollabStamp();
    return LocalReply::json(forViewer(call, study));
}

LocalReply FilmStudyRoutes::update(const LocalCall &call)
{
    ServiceState &state = *call.state;
    QJsonObject study = state.filmStudies().study(call.arguments.value(0));
    if (study.isEmpty())
        return LocalReply::error(404, missingMessage);
    if (!mayEdit(call, study))
        return LocalReply::error(403, QStringLiteral("只能修改自己写的拉片"));
    // The version is compared before the text is checked, so a stale edit gets 409 even when its
    // text is also invalid.
    if (const auto problem = versionProblem(call, study))
        return *problem;
    const QJsonObject body = call.jsonBody();
    if (const auto problem = textProblem(body, false))
        return *problem;
    // Works on a copy of the record; nothing is stored until put(), which replaces the live one
    // under the same id.
    for (const QString &key : textKeys) {
        if (body.value(key).isString())
            study.insert(key, body.value(key).toString().trimmed());
    }
    study.insert("version", study.value("version").toInteger() + 1);
    state.filmStudies().put(study);
    state.bumpCollabStamp();
    return LocalReply::json(forViewer(call, study));
}

LocalReply FilmStudyRoutes::remove(const LocalCall &call)
{
    ServiceState &state = *call.state;
    const QString id = call.arguments.value(0);
    const QJsonObject study = state.filmStudies().study(id);
    if (study.isEmpty())
        return LocalReply::error(404, missingMessage);
    if (!mayEdit(call, study))
        return LocalReply::error(403, QStringLiteral("只能删除自己写的拉片"));
    if (const auto problem = versionProblem(call, study))
        return *problem;
    // The shelf raises the version on deletion, and the answer carries the raised number because
    // restore() asks for it. A study deleted at version 3 is kept as 4, must be restored with 4
    // and comes back as 5.
    const QJsonObject deleted = state.filmStudies().remove(id);
    state.bumpCollabStamp();
    return LocalReply::json({{"ok", true}, {"id", id}, {"version", deleted.value("version")}});
}

LocalReply FilmStudyRoutes::restore(const LocalCall &call)
{
    ServiceState &state = *call.state;
    const QString id = call.arguments.value(0);
    const QJsonObject deleted = state.filmStudies().deletedStudy(id);
    if (deleted.isEmpty())
        return LocalReply::error(404, QStringLiteral("拉片不存在或已恢复"));
    // The deleted record still holds its creator, so the same permission and version checks work
    // on it.
    if (!mayEdit(call, deleted))
        return LocalReply::error(403, QStringLiteral("只能恢复自己写的拉片"));
    if (const auto problem = versionProblem(call, deleted))
        return *problem;
    const QJsonObject restored = state.filmStudies().restore(id);
    state.bumpCollabStamp();
    return LocalReply::json(forViewer(call, restored));
}
