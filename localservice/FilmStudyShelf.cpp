/*
 * Keeps the live studies in a list and the deleted ones in a map by id, with a counter for new ids
 * and a map from request ids to studies. A study moves between the two containers on removal and
 * restore, gaining one version each time, so the version a client held before is out of date. The
 * whole state can be written to JSON and read back under the same four keys. Callers check
 * permissions and versions themselves.
 */
#include "FilmStudyShelf.h"

#include "SampleOrganisation.h"
#include "ServiceState.h"
#include "StateReader.h"

#include <QTimeZone>

#include <algorithm>

// Resets the counter too, so the next study is "fs-001" again.
void FilmStudyShelf::clear()
{
    m_live.clear();
    m_deleted.clear();
    m_requests.clear();
    m_next = 1;
}

QJsonObject FilmStudyShelf::toJson() const
{
    return {{"live", StateReader::arrayOf(m_live)},
            {"deleted", StateReader::objectOf(m_deleted)},
            {"requests", StateReader::objectOf(m_requests)},
            {"next", m_next}};
}

// Replaces the whole shelf. The counter is saved along with the studies, since restarting it at 1
// would hand out ids that stored studies already have.
void FilmStudyShelf::restore(const StateReader &saved)
{
    m_live = saved.objects("live");
    m_deleted = saved.objectMap("deleted");
    m_requests = saved.stringMap("requests");
    m_next = int(saved.integer("next"));
}

// Adds to what is already there and takes ids from the shared counter. The members must exist in
// the state beforehand, as their names and avatar colours are copied from it.
void FilmStudyShelf::seedSample(const ServiceState &state, const QDateTime &now)
{
    const QTimeZone zone("Asia/Shanghai");
    // The day is taken in Shanghai time: 20:00 UTC on 1 May is already 2 May there, so a seed with
    // day -1 falls on 1 May.
    const QDate today = now.toTimeZone(zone).date();
    struct Seed
    {
        QString creatorId;
        int day;
        int hour;
        const char *videoUrl;
        const char *coreTheme;
        const char *explanation;
    };
    const QList<Seed> seeds {
        {SampleOrganisation::directorId, -1, 10, "https://v.douyin.com/iRk3Tea1/",
         "三秒钩子：先给结果再讲过程", "开头直接展示冲好的茶汤，再倒叙讲选茶，完播率明显更高。"},
        {SampleOrganisation::directorId, -3, 15, "https://v.douyin.com/iRk3Tea2/",
         "口播节奏与字幕卡点", "每句口播不超过十二个字，字幕随重音弹出，信息密度高但不累。"},
        {SampleOrganisation::cameraId, -4, 20, "https://www.xiaohongshu.com/explore/64a1c2",
         "逆光人像的布光思路", "主光放在人物后侧，正面用白板补光，发丝边缘有光晕。"},
        {SampleOrganisation::editorId, -6, 11, "https://v.douyin.com/iRk3Cut1/", "转场跟着动作走",
         "手部动作接同方向的物体运动，剪辑点藏在动作中间，观感顺滑。"},
        {SampleOrganisation::superAdminId, -9, 9, "https://www.bilibili.com/video/BV1xK4y1C7Tq",
         "品牌故事的三幕结构", "困境、转折、回报三段式，每段不超过二十秒，结尾留品牌口号。"},
        {SampleOrganisation::managerId, -12, 14, "https://v.douyin.com/iRk3Plan/",
         "系列选题如何做连续性", "同一人物、同一开场句式，观众形成期待，账号粉丝粘性更高。"},
        {SampleOrganisation::editorId, -15, 16, "https://v.douyin.com/iRk3Cafe/",
         "Café 探店的色彩统一", "整片统一暖色调，咖啡的棕色作为主色，画面干净不杂乱。"},
        {SampleOrganisation::cameraId, -19, 10, "https://v.douyin.com/iRk3Hike/",
         "户外运镜：稳定器低机位", "低机位跟拍脚步，配合环境声，代入感强。"},
        {SampleOrganisation::directorId, -24, 13, "https://www.xiaohongshu.com/explore/64b7d9",
         "母婴内容的信任感", "真实妈妈出镜，不用滤镜，口语化讲解，评论区互动多。"},
        {SampleOrganisation::internId, -31, 17, "https://v.douyin.com/iRk3Bake/",
         "烘焙过程的 ASMR 声音设计", "保留揉面、切割的原声，音乐压低，声音成为卖点。"},
        {SampleOrganisation::superAdminId, -42, 11, "https://v.douyin.com/iRk3Home/",
         "家居改造的前后对比", "同机位拍改造前后，中间用快剪过渡，对比冲击强。"},
        {SampleOrganisation::managerId, -58, 9, "https://www.bilibili.com/video/BV1aB4y1Z7Pk",
         "评论区运营带动二次传播", "置顶提问式评论，引导用户分享经历，视频被多次推荐。"},
    };
    for (const Seed &seed : seeds) {
        const QJsonObject creator = state.member(seed.creatorId);
        QJsonObject study {
            {"id", nextId()},
            {"creatorId", seed.creatorId},
            {"creatorName", creator.value("name")},
            {"createdAt",
             QDateTime(today.addDays(seed.day), QTime(seed.hour, 0), zone).toMSecsSinceEpoch()},
            {"videoUrl", QString::fromUtf8(seed.videoUrl)},
            {"coreTheme", QString::fromUtf8(seed.coreTheme)},
            {"explanation", QString::fromUtf8(seed.explanation)},
            {"version", 1},
            {"creatorAvatarUrl", QJsonValue::Null},
            {"creatorAvatarColor", creator.value("avatarColor")},
        };
        put(study);
    }
}

// Sorts a copy, leaving the stored order alone. Studies with equal creation times stay in the
// order of the list.
QList<QJsonObject> FilmStudyShelf::studies() const
{
    QList<QJsonObject> result = m_live;
    std::stable_sort(result.begin(), result.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("createdAt").toInteger() > b.value("createdAt").toInteger();
    });
    return result;
}

QJsonObject FilmStudyShelf::study(const QString &id) const
{
    for (const QJsonObject &study : m_live) {
        if (study.value("id").toString() == id)
            return study;
    }
    return {};
}

QJsonObject FilmStudyShelf::deletedStudy(const QString &id) const
{
    return m_deleted.value(id);
}

// A known id is replaced in place and keeps its position. Otherwise a deleted record with that id
// is dropped before the study is appended, so the id isn't both live and deleted. The version is
// stored as given; raising it is the caller's part.
void FilmStudyShelf::put(const QJsonObject &study)
{
    const QString id = study.value("id").toString();
    for (QJsonObject &existing : m_live) {
        if (existing.value("id").toString() == id) {
            existing = study;
            return;
        }
    }
    m_deleted.remove(id);
    m_live.append(study);
}

// Returns an empty object when no live study has the id. Taking an element out shifts the list,
// which is harmless here because the loop ends at once.
QJsonObject FilmStudyShelf::remove(const QString &id)
{
    for (qsizetype i = 0; i < m_live.size(); ++i) {
        if (m_live.at(i).value("id").toString() != id)
            continue;
        QJsonObject study = m_live.takeAt(i);
        study.insert("version", study.value("version").toInteger() + 1);
        m_deleted.insert(id, study);
        return study;
    }
    return {};
}

QJsonObject FilmStudyShelf::restore(const QString &id)
{
    // take() removes the entry as it reads it, so a second restore of the same id finds nothing
    // and returns an empty object.
    QJsonObject study = m_deleted.take(id);
    if (study.isEmpty())
        return {};
    study.insert("version", study.value("version").toInteger() + 1);
    m_live.append(study);
    return study;
}

QString FilmStudyShelf::nextId()
{
    // Pads to three digits without cutting longer numbers: 7 gives "fs-007" and 1000 gives
    // "fs-1000".
    return QStringLiteral("fs-%1").arg(m_next++, 3, 10, QLatin1Char('0'));
}

QString FilmStudyShelf::studyForRequest(const QString &requestId) const
{
    return requestId.isEmpty() ? QString() : m_requests.value(requestId);
}

// An empty request id is not stored, otherwise all creates sent without one would count as the
// same request.
void FilmStudyShelf::rememberRequest(const QString &requestId, const QString &studyId)
{
    if (!requestId.isEmpty())
        m_requests.insert(requestId, studyId);
}
