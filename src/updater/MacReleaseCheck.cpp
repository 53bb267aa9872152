/*
 * Decides whether a downloaded feed describes an acceptable release, and reads version and build
 * texts. verifyRelease works in a fixed order: size, JSON envelope, signature, release record,
 * versions, then the files. The first broken rule ends it with an error, so a caller gets either a
 * complete release or one reason. The signature is checked over the decoded payload bytes, and the
 * record is parsed only after that. Apart from the compiled patterns, nothing is kept between
 * calls.
 */
#include "MacReleaseCheck.h"

#include "StrictBase64.h"
#include "StrictJsonObject.h"
#include "UpdateSignatureKey.h"
#include "UpdateTexts.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace MacReleaseCheck {

// Patterns are anchored with \A and \z: "$" would also match before a final line break.

namespace {

std::optional<MacUpdateFile> readFile(const QJsonValue &value)
{
    StrictJsonObject object(value);
    MacUpdateFile file;
    file.url = QUrl(object.text(QStringLiteral("url")), QUrl::StrictMode);
    file.sha256 = object.text(QStringLiteral("sha256"));
    file.bytes = object.integer(QStringLiteral("bytes"));
    // Fields are read first and judged together here; the file must not be used before ok has been
    // asked. A malformed address passes this point as an invalid QUrl and is rejected by
    // validateUpdateFile.
    if (!object.ok())
        return std::nullopt;
    return file;
}

// The release record with the JSON kinds it declares; absent when one differs.
std::optional<MacAppRelease> readRelease(const QByteArray &payload)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    StrictJsonObject object(root);
    MacAppRelease release;
    release.version = object.text(QStringLiteral("version"));
    release.build = object.integer(QStringLiteral("build"));
    release.url = QUrl(object.text(QStringLiteral("url")), QUrl::StrictMode);
    release.sha256 = object.text(QStringLiteral("sha256"));
    release.bytes = object.integer(QStringLiteral("bytes"));
    release.notes = object.text(QStringLiteral("notes"));
    release.minimumSystemVersion = object.text(QStringLiteral("minimumSystemVersion"));
    if (!object.ok())
        return std::nullopt;
    const QJsonValue diskImage = root.value(QLatin1String("diskImage"));
    // A missing or null disk image means the release has none. One that is present but malformed
    // rejects the whole release instead of being dropped.
    if (!diskImage.isUndefined() && !diskImage.isNull()) {
        release.diskImage = readFile(diskImage);
        if (!release.diskImage)
            return std::nullopt;
    }
    return release;
}

// The port as the URL gives it: -1 when absent, so an explicit port never equals an absent one.
int explicitPort(const QUrl &url)
{
    return url.port(-1);
}

} // namespace

Verdict verifyRelease(const QByteArray &body, const UpdateSignatureKey &key, const QUrl &feedUrl)
{
    // Tested before parsing, so an oversized body costs no JSON work. Exactly 65536 bytes still
    // pass.
    if (body.size() > largestFeedBytes)
        return MacUpdateError::message(UpdateTexts::feedTooLarge());

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return MacUpdateError::undecodable();
    StrictJsonObject envelope(document.object());
    const QString payloadText = envelope.text(QStringLiteral("payload"));
    const QString signatureText = envelope.text(QStringLiteral("signature"));
    if (!envelope.ok())
        return MacUpdateError::undecodable();

    // The payload travels as base64 text, so the signature covers exact bytes and does not depend
    // on how JSON is spaced or ordered.
    const std::optional<QByteArray> payload = StrictBase64::decode(payloadText.toUtf8());
    const std::optional<QByteArray> signature = StrictBase64::decode(signatureText.toUtf8());
    if (!payload || !signature || !key.verifies(*payload, *signature))
        return MacUpdateError::message(UpdateTexts::feedSignatureInvalid());

    std::optional<MacAppRelease> release = readRelease(*payload);
    if (!release)
        return MacUpdateError::undecodable();
    // Builds start at 1 because 0 stands for an unreadable running build and for "nothing
    // deferred" in the updater.
    if (release->build <= 0 || !parseVersion(release->version)
        || !parseVersion(release->minimumSystemVersion))
        return MacUpdateError::message(UpdateTexts::releaseVersionInvalid());
    if (auto failure = validateUpdateFile(feedUrl, QStringLiteral("zip"), release->mainArchive()))
        return *failure;
    if (release->diskImage) {
        if (auto failure = validateUpdateFile(feedUrl, QStringLiteral("dmg"), *release->diskImage))
            return *failure;
    }
    return *release;
}

std::optional<MacUpdateError> validateUpdateFile(const QUrl &feedUrl, const QString &extension,
                                                 const MacUpdateFile &file)
{
    static const QRegularExpression digestPattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{64}")));
    const QUrl &url = file.url;
    // The encoded form keeps an escaped slash as %2F, so it cannot pass for a folder separator in
    // the split below.
    const QString path = url.path(QUrl::FullyEncoded);
    // "/updates/linux/a.zip" splits into folder "/updates/linux" and name "a.zip", with the dot at
    // 1 and extension "zip". A deeper folder fails the exact comparison, and ".zip" fails because
    // its dot is at 0.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : path.left(slash);
    const QString name = slash < 0 ? path : path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The file must come from the feed's own host and port. Ports are compared as written: a feed
    // without one and a file with :443 do not match, although https means the same port. The
    // digest must be lower-case hex.
    const bool keeps = file.bytes >= 1 && file.bytes <= largestFileBytes
        && digestPattern.match(file.sha256).hasMatch() && url.isValid()
        && url.scheme() == QLatin1String("https") && url.host() == feedUrl.host()
        && explicitPort(url) == explicitPort(feedUrl) && url.userName().isEmpty()
        && url.password().isEmpty() && !url.hasQuery() && !url.hasFragment()
        && folder == QLatin1String(releaseDirectory) && dot > 0 && name.mid(dot + 1) == extension;
    if (keeps)
        return std::nullopt;
    return MacUpdateError::message(UpdateTexts::releaseFileInvalid());
}

std::optional<UpdateVersion> parseVersion(const QString &text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+(?:\\.[0-9]+){0,2}")));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    const QStringList parts = text.split(QLatin1Char('.'));
    qint64 numbers[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toLongLong(&ok, 10);
        // The pattern does not limit the digits, so a group too large for qint64 is caught here.
        if (!ok)
            return std::nullopt;
    }
    return UpdateVersion {numbers[0], numbers[1], numbers[2]};
}

qint64 runningBuild()
{
    const QVariant property = QCoreApplication::instance()
        ? QCoreApplication::instance()->property("buildNumber")
        : QVariant();
    // Only a string property counts; a number stored as an integer gives 0. With 0, a verified
    // release always counts as newer.
    if (property.typeId() != QMetaType::QString)
        return 0;
    return buildNumber(property.toString());
}

QString runningDisplayVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("0.1") : version;
}

qint64 buildNumber(const QString &text)
{
    // The pattern is stricter than toLongLong, which would skip surrounding spaces: "+42" gives 42
    // and "-3" gives -3, but " 42" gives 0. Overflow also gives 0.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    if (!pattern.match(text).hasMatch())
        return 0;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    return ok ? number : 0;
}

} // namespace MacReleaseCheck
