/*
 * Keeps track of which release is in use through two symbolic links at the root, read afresh from
 * disk on each call. Reading goes from linkedName, which takes the build from the link's target,
 * to linkedBuild, which also wants a real folder there; writing goes through replaceLink.
 * swapCurrent and pointBack are a pair: the first remembers in m_replacedPrevious what the second
 * needs, so both must be called on the same object. A name counts as a release only if buildOfName
 * accepts it.
 */
#include "ReleaseTree.h"

#include "MacReleaseCheck.h"
#include "PlainFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString currentName = QStringLiteral("current");
const QString previousName = QStringLiteral("previous");
const QString partialSuffix = QStringLiteral(".partial");

// Accepts only the spelling that QString::number gives back, so each build has one folder name:
// "42" is build 42, while "042", "+42", "0" and "42.partial" are none. A number too large for
// qint64 is refused as well.
std::optional<qint64> buildOfName(const QString &name)
{
    bool ok = false;
    const qint64 build = name.toLongLong(&ok, 10);
    if (!ok || build <= 0 || QString::number(build) != name)
        return std::nullopt;
    return build;
}

// The user's own folder, which the user may write to.
bool ownedAndWritable(const QString &path)
{
    // lstat looks at the entry itself, so a link to a folder the user owns is refused.
    struct stat info
    {
    };
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return info.st_uid == ::getuid() && ::access(native.constData(), W_OK) == 0;
}

// The added slash makes "/opt" itself match "/opt/", while "/optional" does not.
bool inSystemDirectory(const QString &path)
{
    static const QStringList system {"/usr/", "/bin/", "/sbin/",    "/lib/",  "/lib64/", "/lib32/",
                                     "/opt/", "/etc/", "/var/lib/", "/snap/", "/boot/"};
    for (const QString &prefix : system) {
        if ((path + QLatin1Char('/')).startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

std::optional<ReleaseTree> ReleaseTree::find(const QString &executablePath)
{
    // Resolves all links, so a start through `current` is seen as its real releases/<build> path;
    // empty when the file does not exist.
    const QString real = QFileInfo(executablePath).canonicalFilePath();
    if (real.isEmpty())
        return std::nullopt;
    // <root>/releases/<build>/bin/kelvra
    QDir dir = QFileInfo(real).dir();
    if (QFileInfo(real).fileName() != QLatin1String("kelvra") || dir.dirName() != "bin")
        return std::nullopt;
    // For /home/u/app/releases/42/bin/kelvra the folder is `bin` here, then `42`, then `releases`,
    // and the last step up gives the root.
    dir.cdUp();
    const std::optional<qint64> build = buildOfName(dir.dirName());
    dir.cdUp();
    if (!build || dir.dirName() != QLatin1String("releases"))
        return std::nullopt;
    dir.cdUp();
    const ReleaseTree tree(dir.absolutePath());
    if (inSystemDirectory(tree.m_root) || !ownedAndWritable(tree.m_root)
        || !ownedAndWritable(tree.releasesPath()))
        return std::nullopt;
    // A program started from a release that `current` does not name is refused. A missing or
    // broken `current` is refused too, as an absent value never equals a build.
    if (tree.currentBuild() != build)
        return std::nullopt;
    return tree;
}

QString ReleaseTree::releasesPath() const
{
    return m_root + QLatin1String("/releases");
}

QString ReleaseTree::releasePath(qint64 build) const
{
    return releasesPath() + QLatin1Char('/') + QString::number(build);
}

QString ReleaseTree::partialPath(qint64 build) const
{
    return releasePath(build) + partialSuffix;
}

QString ReleaseTree::programPath() const
{
    // Goes through the link, so the same path starts whichever release `current` names at that
    // moment.
    return m_root + QLatin1Char('/') + currentName + QLatin1String("/bin/kelvra");
}

QString ReleaseTree::downloadPrefix()
{
    return QStringLiteral(".download-");
}

std::optional<qint64> ReleaseTree::linkedName(const QString &link) const
{
    const QFileInfo info(m_root + QLatin1Char('/') + link);
    if (!info.isSymLink())
        return std::nullopt;
    // Qt gives the target as an absolute path, so the relative `releases/42` is compared as
    // <root>/releases/42. The folder is compared both as written and with links resolved, because
    // the root itself may be reached through a link. The target need not exist.
    const QString target = info.symLinkTarget();
    if (QFileInfo(target).dir().absolutePath() != QDir(releasesPath()).canonicalPath()
        && QFileInfo(target).dir().absolutePath() != releasesPath())
        return std::nullopt;
    return buildOfName(QFileInfo(target).fileName());
}

std::optional<qint64> ReleaseTree::linkedBuild(const QString &link) const
{
    const std::optional<qint64> build = linkedName(link);
    // Does not follow links, so a releases/42 that is itself a link does not count.
    if (!build || PlainFiles::kindOf(releasePath(*build)) != PlainFiles::Kind::Folder)
        return std::nullopt;
    return build;
}

std::optional<qint64> ReleaseTree::currentBuild() const
{
    return linkedBuild(currentName);
}

bool ReleaseTree::readyFor(qint64 build) const
{
    using PlainFiles::Kind;
    if (!ownedAndWritable(m_root) || !ownedAndWritable(releasesPath()) || !currentBuild())
        return false;
    switch (PlainFiles::kindOf(m_root + QLatin1Char('/') + previousName)) {
    case Kind::Missing:
        break;
    case Kind::Link: {
        // A release removed by hand leaves `previous` naming nothing, which stays inside.
        const std::optional<qint64> named = linkedName(previousName);
        if (!named)
            return false;
        const Kind release = PlainFiles::kindOf(releasePath(*named));
        if (release != Kind::Missing && release != Kind::Folder)
            return false;
        break;
    }
    case Kind::Folder:
    case Kind::File:
    case Kind::Other:
        return false;
    }
    // Both paths are cleared before unpacking, so whatever lies there must be something
    // PlainFiles::remove accepts.
    return PlainFiles::isPlain(releasePath(build)) && PlainFiles::isPlain(partialPath(build));
}

bool ReleaseTree::replaceLink(const QString &link, const QString &target) const
{
    using PlainFiles::Kind;
    // The process id keeps two running copies from using the same temporary name. It lies in the
    // root, beside the link, so that the rename stays within one folder and a relative target
    // means the same before and after.
    const QString temporary = m_root + QStringLiteral("/.%1-%2").arg(link).arg(::getpid());
    const QString linkPath = m_root + QLatin1Char('/') + link;
    // Only links are replaced or removed here: never a folder or file in their place.
    const Kind existing = PlainFiles::kindOf(linkPath);
    const Kind left = PlainFiles::kindOf(temporary);
    if ((existing != Kind::Missing && existing != Kind::Link)
        || (left != Kind::Missing && left != Kind::Link))
        return false;
    // symlink fails when the name is taken, so a leftover from an earlier process with this id
    // goes first.
    if (left == Kind::Link)
        QFile::remove(temporary);
    const QByteArray targetBytes = QFile::encodeName(target);
    const QByteArray temporaryBytes = QFile::encodeName(temporary);
    if (::symlink(targetBytes.constData(), temporaryBytes.constData()) != 0)
        return false;
    const QByteArray finalBytes = QFile::encodeName(linkPath);
    // rename replaces the old link itself in one step and does not follow it, so `current` names
    // either the old or the new release.
    if (std::rename(temporaryBytes.constData(), finalBytes.constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

bool ReleaseTree::swapCurrent(qint64 build)
{
    if (PlainFiles::kindOf(releasePath(build)) != PlainFiles::Kind::Folder)
        return false;
    // Both links are read before the first is changed. With `current` at 41 and `previous` at 40,
    // a swap to 42 leaves them at 42 and 41 and remembers 40.
    const std::optional<qint64> replaced = currentBuild();
    m_replacedPrevious = linkedBuild(previousName);
    if (!replaceLink(currentName, QStringLiteral("releases/%1").arg(build)))
        return false;
    // Swapping to the build already in use leaves `previous` alone; otherwise both links would
    // name the same release.
    if (replaced && *replaced != build)
        replaceLink(previousName, QStringLiteral("releases/%1").arg(*replaced));
    return true;
}

bool ReleaseTree::pointBack()
{
    // Continuing that example, 41 is read from `previous` before the link is rewritten; `current`
    // then returns to 41 and `previous` to 40.
    const std::optional<qint64> previous = linkedBuild(previousName);
    if (!previous || !replaceLink(currentName, QStringLiteral("releases/%1").arg(*previous)))
        return false;
    // If `previous` named no release folder before the swap, the link is removed rather than
    // restored.
    const QString previousLink = m_root + QLatin1Char('/') + previousName;
    if (m_replacedPrevious)
        replaceLink(previousName, QStringLiteral("releases/%1").arg(*m_replacedPrevious));
    else if (PlainFiles::kindOf(previousLink) == PlainFiles::Kind::Link)
        QFile::remove(previousLink);
    return true;
}

void ReleaseTree::cleanUp() const
{
    // Without a readable `current` nothing is removed, since the release in use cannot be told
    // from the others.
    const std::optional<qint64> current = currentBuild();
    const std::optional<qint64> previous = linkedBuild(previousName);
    if (!current)
        return;
    // Hidden is needed to list the downloads, whose names begin with a dot.
    QDir releases(releasesPath());
    const QFileInfoList entries = releases.entryInfoList(QDir::AllEntries | QDir::Hidden
                                                         | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // The current and the previous release stay; linkedBuild found both plain folders.
        const std::optional<qint64> build = buildOfName(entry.fileName());
        // The first test matters when there is no previous release: an entry such as `41.partial`
        // has no build, and two absent values compare equal, so it would be kept.
        if (build && (build == current || build == previous))
            continue;
        PlainFiles::remove(entry.absoluteFilePath());
    }
    // Matches any process id, since the process that left the link is usually gone.
    for (const QString &link : {currentName, previousName}) {
        const QString temporary = m_root + QStringLiteral("/.%1-").arg(link);
        for (const QFileInfo &left :
             QDir(m_root).entryInfoList(QDir::Hidden | QDir::System | QDir::AllEntries)) {
            // The links replaceLink left; a link is removed itself, never what it names.
            if (left.absoluteFilePath().startsWith(temporary)
                && PlainFiles::kindOf(left.absoluteFilePath()) == PlainFiles::Kind::Link)
                QFile::remove(left.absoluteFilePath());
        }
    }
}
