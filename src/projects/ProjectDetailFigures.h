#pragma once

#include "PermissionField.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Clock;
class QLocale;
struct AccountProject;
struct PublishedVideo;

// The texts and figures of a project's detail: its header, the summary and information cards,
// the published videos and the collections. Pure: each reads the project, the clock and the
// member's field rights; texts are looked up in the interface language.
namespace ProjectDetailFigures {

using ShowsField = std::function<bool(PermissionField field)>;

struct Tile
{
    QString title;
    QString value;
    QString unit;
    bool operator==(const Tile &) const = default;
};

// "自运营", the level, or "无".
QString levelCaption(const AccountProject &project);

// The summary's three metric tiles, left to right.
QList<Tile> figureRow(const AccountProject &project, const Clock &clock);
// "距离上条发布" of a self-operated project: the service's days, or "无".
QString lastPublicationValue(const AccountProject &project);
// "目标条数": the target and " 条", none without a target.
std::optional<QString> targetValue(const AccountProject &project);
// The information card's ten tiles, row by row.
QList<Tile> infoTiles(const AccountProject &project, const ShowsField &showsField,
                      const Clock &clock);
// The signing date as "yyyy年M月d日", the text unchanged when it does not read as a date.
QString signedOnText(const QString &signedOn, const Clock &clock);

// The published videos' card: its count, the row's meta line, status word and label.
QString videoCountText(const AccountProject &project);
QString videoMetaLine(const PublishedVideo &video, const Clock &clock);
QString videoStatusWord(const PublishedVideo &video);
QString videoAccessibleLabel(const PublishedVideo &video);
// Rows shown at once, and the list's height for `count` videos.
int videoListHeight(qsizetype count);
// Whether a row offers the gift toggle.
bool canMarkGift(const AccountProject &project, const PublishedVideo &video, bool accountIsSuper,
                 bool canSeeFinance);

// The collections card's two tiles.
QList<Tile> collectionTiles(const AccountProject &project, const ShowsField &showsField);
QString receiptAccessibleLabel(const QString &title, qint64 amount);

// A cover as shown: the image of a "data:image" address, drawn into a square of 56 points at
// the display scale with corners of 12 points; none for any other text or a failed decode.
QImage coverThumbnail(const QString &raw, double scale);
QImage renderRoundedThumbnail(const QImage &image, double scale);
// The letter that stands in for a cover: the caption's first character, or "无".
QString coverLetter(const QString &caption);

} // namespace ProjectDetailFigures
