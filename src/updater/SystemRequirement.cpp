/*
 * Reads the Debian version from two small files, the version file first and os-release as the
 * fallback, and compares it with a release's minimum. Whatever cannot be read or parsed becomes an
 * absent version, which meets turns into a refusal.
 */
#include "SystemRequirement.h"

#include "MacReleaseCheck.h"

#include <QFile>

namespace SystemRequirement {

namespace {

// An unreadable file gives the same empty result as an empty one; at most 4096 bytes are read.
QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(4096);
}

// Strips one pair of equal quotes: "12" in quotes becomes 12, a lone quote stays.
QString unquoted(QString value)
{
    if (value.size() >= 2 && (value.startsWith(QLatin1Char('"')) || value.startsWith('\''))
        && value.endsWith(value.front()))
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

std::optional<UpdateVersion> debianVersion(const Sources &sources)
{
    const QString fromVersionFile
        = QString::fromUtf8(readSmallFile(sources.debianVersionFile)).trimmed();
    if (auto version = MacReleaseCheck::parseVersion(fromVersionFile))
        return version;
    QString id;
    QString versionId;
    const QList<QByteArray> lines = readSmallFile(sources.osReleaseFile).split('\n');
    // If a key is repeated, its last line counts.
    for (const QByteArray &line : lines) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(QLatin1String("ID=")))
            id = unquoted(text.mid(3));
        else if (text.startsWith(QLatin1String("VERSION_ID=")))
            versionId = unquoted(text.mid(11));
    }
    if (id != QLatin1String("debian"))
        return std::nullopt;
    return MacReleaseCheck::parseVersion(versionId);
}

bool meets(const std::optional<UpdateVersion> &system, const QString &minimumSystemVersion)
{
    const std::optional<UpdateVersion> minimum
        = MacReleaseCheck::parseVersion(minimumSystemVersion);
    // An unparsable minimum is met by no system; an equal version is enough.
    return system && minimum && *system >= *minimum;
}

} // namespace SystemRequirement
