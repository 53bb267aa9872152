/*
 * Turns a project or a published video into the localized texts, tiles and cover images of the
 * project's detail. The functions keep no state, so the same input, clock, rights and language
 * give the same result. Tiles share one shape, and their unit stays empty where the value already
 * carries it. A figure that the member may not see becomes "无" in its place rather than dropping
 * out. Covers go from address to bytes to decoded image to rounded square, and a step that fails
 * ends in a null image.
 */
#include "ProjectDetailFigures.h"

#include "AccountProject.h"
#include "AvatarAddress.h"
#include "Clock.h"
#include "DateTexts.h"
#include "KitLocale.h"
#include "KitText.h"
#include "ProjectCardFigures.h"
#include "ShanghaiCalendar.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace ProjectDetailFigures {

namespace {

constexpr double thumbnailSide = 56;
constexpr double thumbnailRadius = 12;
constexpr int videoRowHeight = 56;
constexpr int videoRowSpacing = 12;
constexpr int visibleVideoRows = 5;

QString formatted(const char *key, qint64 value)
{
    return KitLocale::formatted(kitText(key), {QString::number(value)});
}

QString none()
{
    return kitText(QT_TRANSLATE_NOOP("Kelvra", "无"));
}

} // namespace

QString levelCaption(const AccountProject &project)
{
    // Tested before the level, so a level set on a self-operated project is not shown.
    if (ProjectFigures::isSelfOperated(project))
        return kitText(QT_TRANSLATE_NOOP("Kelvra", "自运营"));
    return project.level.isEmpty() ? none() : kitText(project.level);
}

QList<Tile> figureRow(const AccountProject &project, const Clock &clock)
{
    // A figure and its unit, marked as a count then its unit: the unit takes the count's form.
    const auto counted = [](const char *title, qint64 count, const char *unitKey) {
        return Tile {kitText(title), QString::number(count), kitCountUnit(unitKey, count)};
    };
    QList<Tile> tiles;
    tiles.append(counted(QT_TRANSLATE_NOOP("Kelvra", "总条数"), project.videos.size(),
                         QT_TRANSLATE_N_NOOP("Kelvra", "%lld 条")));
    // The second tile depends on the kind of project: posts this month for a self-operated one,
    // where an absent count reads 0, and completed cycles for the others.
    if (ProjectFigures::isSelfOperated(project))
        tiles.append(counted(QT_TRANSLATE_NOOP("Kelvra", "本月已发"),
                             project.monthlyPublishedCount.value_or(0),
                             QT_TRANSLATE_N_NOOP("Kelvra", "%lld 条")));
    else
        tiles.append(counted(QT_TRANSLATE_NOOP("Kelvra", "完成周期数"),
                             ProjectFigures::completedCycles(project),
                             QT_TRANSLATE_N_NOOP("Kelvra", "%lld 个")));
    // Whole months from the first one on, days before that: 0 months and 17 days gives "17" with
    // the day unit.
    const qint64 months = project.cooperationMonths(clock);
    if (months >= 1)
        tiles.append(counted(QT_TRANSLATE_NOOP("Kelvra", "总时间"), months,
                             QT_TRANSLATE_N_NOOP("Kelvra", "%lld 月")));
    else
        tiles.append(counted(QT_TRANSLATE_NOOP("Kelvra", "总时间"), project.cooperationDays(clock),
                             QT_TRANSLATE_N_NOOP("Kelvra", "%lld 天")));
    return tiles;
}

QString lastPublicationValue(const AccountProject &project)
{
    if (!project.daysSinceLastPublish)
        return none();
    return kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "%lld 天"), *project.daysSinceLastPublish);
}

std::optional<QString> targetValue(const AccountProject &project)
{
    // Only an absent target gives nothing; a target of 0 still yields a text.
    if (!project.publicationTarget)
        return std::nullopt;
    return kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "%lld 条"), *project.publicationTarget);
}

QString signedOnText(const QString &signedOn, const Clock &clock)
{
    // Read in Shanghai's time zone, not in the machine's.
    const std::optional<QDateTime> date
        = DateTexts::parseDateText(signedOn, ShanghaiCalendar::timeZone(), clock);
    if (!date)
        return signedOn;
    return DateTexts::formatLocalizedDate(
        *date, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yyyy年M月d日")), KitLocale::current());
}

// The number and order of tiles do not depend on the rights. Four of them ask for a field: the
// quota, the billing type, the signing date and the amount. Without the right they keep their
// title and show "无", so the others do not move.
QList<Tile> infoTiles(const AccountProject &project, const ShowsField &showsField,
                      const Clock &clock)
{
    // Calling an empty std::function throws, so a missing predicate is tested first and counts as
    // no right to the field.
    const auto shows
        = [&showsField](PermissionField field) { return showsField && showsField(field); };
    QList<Tile> tiles;
    tiles.append({kitText(QT_TRANSLATE_NOOP("Kelvra", "当前周期")),
                  AccountProject::countWithUnit(project.currentCycleIndex(), QString()),
                  QString()});
    tiles.append({kitText(QT_TRANSLATE_NOOP("Kelvra", "当前周期进度")), project.cycleProgressText(),
                  QString()});
    tiles.append({kitText(QT_TRANSLATE_NOOP("Kelvra", "本周期已过")),
                  kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "%lld 天"),
                               project.cycleSchedule(clock.now()).elapsedDays()),
                  QString()});
    tiles.append(
        {kitText(QT_TRANSLATE_NOOP("Kelvra", "距离上条发布")),
         kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "%lld 天"), project.publicationSpanDays(clock)),
         QString()});
    tiles.append({kitText(QT_TRANSLATE_NOOP("Kelvra", "签约条数")),
                  shows(PermissionField::QuotaCount)
                      ? kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "%lld条"), project.quotaCount)
                      : none(),
                  QString()});
    tiles.append({kitText(QT_TRANSLATE_NOOP("Kelvra", "签约类型")),
                  shows(PermissionField::BillingType) && !project.billingType.isEmpty()
                      ? kitText(project.billingType)
                      : none(),
                  QString()});
    // An empty date and a hidden one look the same here; both read "无".
    tiles.append({kitText(QT_TRANSLATE_NOOP("Kelvra", "签约时间")),
                  shows(PermissionField::SignedOn) && !project.signedOn.isEmpty()
                      ? signedOnText(project.signedOn, clock)
                      : none(),
                  QString()});
    const qint64 days = project.cooperationDays(clock);
    // A cooperation that has begun counts as at least one month: 12 days with 0 full months reads
    // 1, where `figureRow` would show 12 days. Only 0 days reads 0.
    const qint64 months = days == 0 ? 0 : std::max<qint64>(1, project.cooperationMonths(clock));
    tiles.append({kitText(QT_TRANSLATE_NOOP("Kelvra", "合作时长")),
                  formatted(QT_TRANSLATE_NOOP("Kelvra", "%lld月"), months), QString()});
    tiles.append({kitText(QT_TRANSLATE_NOOP("Kelvra", "已核销期数")),
                  kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "%lld 期"), project.settledCount),
                  QString()});
    tiles.append({kitText(QT_TRANSLATE_NOOP("Kelvra", "合同金额")),
                  shows(PermissionField::CycleAmount)
                      ? AccountProject::yuanAmountText(project.cycleAmount)
                      : none(),
                  QString()});
    return tiles;
}

QString videoCountText(const AccountProject &project)
{
    return kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "%lld 条"), project.videos.size());
}

QString videoMetaLine(const PublishedVideo &video, const Clock &clock)
{
    QStringList parts;
    if (video.seq)
        parts << formatted(QT_TRANSLATE_NOOP("Kelvra", "第%lld条"), *video.seq);
    const std::optional<QDateTime> date
        = DateTexts::parseDateText(video.publishedAt, ShanghaiCalendar::timeZone(), clock);
    // A date that cannot be read is shown as it was stored.
    parts << (date ? DateTexts::relativeDateTimeText(*date, KitLocale::current(), false, clock)
                   : video.publishedAt);
    // Empty parts go before the join, so no separator stands alone: number 3 with an empty,
    // unreadable date gives just the number's text.
    parts.removeAll(QString());
    return parts.join(QStringLiteral("  ·  "));
}

QString videoStatusWord(const PublishedVideo &video)
{
    // Only the exact stored word counts as deleted; any other status, even an empty one, reads as
    // published.
    return video.status == QStringLiteral("删除") ? kitText(QT_TRANSLATE_NOOP("Kelvra", "删除"))
                                                  : kitText(QT_TRANSLATE_NOOP("Kelvra", "已发布"));
}

QString videoAccessibleLabel(const PublishedVideo &video)
{
    // Takes the date as stored, not the relative form of the meta line.
    return video.caption + QStringLiteral("，") + videoStatusWord(video) + QStringLiteral("，")
        + video.publishedAt;
}

int videoListHeight(qsizetype count)
{
    const int rows = int(std::min<qsizetype>(count, visibleVideoRows));
    // Gaps lie only between rows: 3 videos give 3 × 56 + 2 × 12 = 192, and from 5 on the height
    // stays at 5 × 56 + 4 × 12 = 328. Without the test, an empty list would give -12.
    return rows <= 0 ? 0 : rows * videoRowHeight + (rows - 1) * videoRowSpacing;
}

bool canMarkGift(const AccountProject &project, const PublishedVideo &video, bool accountIsSuper,
                 bool canSeeFinance)
{
    // Either flag, the project's or the video's own, rules the mark out before any right is looked
    // at.
    if (ProjectFigures::isSelfOperated(project) || video.selfOperated)
        return false;
    return accountIsSuper || canSeeFinance;
}

QList<Tile> collectionTiles(const AccountProject &project, const ShowsField &showsField)
{
    const auto shows
        = [&showsField](PermissionField field) { return showsField && showsField(field); };
    // An absent amount with the right to see it reads as 0 yuan, while a missing right reads "无".
    return {{kitText(QT_TRANSLATE_NOOP("Kelvra", "累计收款")),
             shows(PermissionField::Collected)
                 ? AccountProject::yuanAmountText(project.collected.value_or(0))
                 : none(),
             QString()},
            {kitText(QT_TRANSLATE_NOOP("Kelvra", "待收款")),
             shows(PermissionField::Receivable)
                 ? AccountProject::yuanAmountText(project.receivable.value_or(0))
                 : none(),
             QString()}};
}

QString receiptAccessibleLabel(const QString &title, qint64 amount)
{
    return title + QStringLiteral("，") + kitText(QT_TRANSLATE_NOOP("Kelvra", "已收"))
        + QStringLiteral("，") + AccountProject::yuanAmountText(amount);
}

QImage renderRoundedThumbnail(const QImage &image, double scale)
{
    // A side of 0 would divide by zero in the scale factor below.
    if (image.width() <= 0 || image.height() <= 0)
        return {};
    // Side in pixels: scale 2 gives 112 and 1.5 gives 84. A scale below 1 counts as 1, so the side
    // is never under 56.
    const int side = int(std::ceil(std::max(1.0, scale) * thumbnailSide));
    QImage bitmap(side, side, QImage::Format_ARGB32_Premultiplied);
    // A failed allocation leaves a null image, which cannot be painted on.
    if (bitmap.isNull())
        return {};
    bitmap.fill(Qt::transparent);
    QPainter p(&bitmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The radius grows with the side, since the painter works in pixels here: 24 for a side of
    // 112.
    const double radius = thumbnailRadius * side / thumbnailSide;
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
    p.setClipPath(clip);
    // The larger of the two factors fills the square and lets the longer side run over. A 200 ×
    // 100 image in 112 pixels gets k = 1.12 and is drawn 224 × 112 from x = -56, so 56 pixels are
    // lost at the left and at the right.
    const double k = std::max(double(side) / image.width(), double(side) / image.height());
    const QSizeF drawn(k * image.width(), k * image.height());
    p.drawImage(QRectF(QPointF((side - drawn.width()) / 2, (side - drawn.height()) / 2), drawn),
                image);
    p.end();
    // Derived from the rounded side and not from `scale`, so that the logical size is 56 whatever
    // the rounding: scale 1.3 gives 73 pixels and a ratio of 73 / 56.
    bitmap.setDevicePixelRatio(double(side) / thumbnailSide);
    return bitmap;
}

QImage coverThumbnail(const QString &raw, double scale)
{
    const std::optional<QByteArray> bytes = AvatarAddress::inlineImageBytes(raw);
    if (!bytes)
        return {};
    const QImage image = AvatarAddress::decodeImage(*bytes);
    if (image.isNull())
        return {};
    return renderRoundedThumbnail(image, scale);
}

QString coverLetter(const QString &caption)
{
    if (caption.isEmpty())
        return none();
    // One visible character can span several UTF-16 units, such as an emoji or a letter with a
    // combining accent; cutting after the first unit would split it.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, caption);
    const qsizetype end = finder.toNextBoundary();
    // The finder returns -1 when it has no further boundary; one unit is taken then.
    return caption.left(end > 0 ? end : 1);
}

} // namespace ProjectDetailFigures
