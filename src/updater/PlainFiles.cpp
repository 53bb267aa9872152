#include "PlainFiles.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Deeper than any release: a tree that goes further is refused rather than walked with one open
// folder a level.
constexpr int deepestPlainLevel = 128;

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// An open file descriptor, closed with its scope.
class OpenFolder
{
public:
    explicit OpenFolder(int descriptor)
        : m_descriptor(descriptor)
    { }
    ~OpenFolder()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;

    int descriptor() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }

private:
    int m_descriptor;
};

// Adds the names in an open folder, without "." and "..", to `names`; false when it cannot be
// read whole.
bool namesIn(int folder, std::vector<QByteArray> &names)
{
    // closedir closes the descriptor it reads: it gets a copy of its own.
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    DIR *stream = ::fdopendir(copy);
    if (!stream) {
        ::close(copy);
        return false;
    }
    errno = 0;
    while (const dirent *entry = ::readdir(stream)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    const bool complete = errno == 0;
    ::closedir(stream);
    return complete;
}

enum class Walk { Look, Remove };

// Whether everything in the open folder is a plain folder or a regular file, each inner folder
// opened where it is without following a link. Removing, each entry goes once looked at, and the
// walk stops at the first that is not plain.
bool walkFolder(int folder, Walk walk, int level)
{
    if (level > deepestPlainLevel)
        return false;
    std::vector<QByteArray> names;
    if (!namesIn(folder, names))
        return false;
    for (const QByteArray &name : names) {
        struct stat info
        {
        };
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (S_ISDIR(info.st_mode)) {
            // O_NOFOLLOW: a folder swapped for a link since fstatat is refused, not entered.
            const OpenFolder inner(::openat(folder, name.constData(), folderFlags));
            if (!inner.isOpen() || !walkFolder(inner.descriptor(), walk, level + 1))
                return false;
            if (walk == Walk::Remove && ::unlinkat(folder, name.constData(), AT_REMOVEDIR) != 0)
                return false;
        } else if (S_ISREG(info.st_mode)) {
            if (walk == Walk::Remove && ::unlinkat(folder, name.constData(), 0) != 0)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// Opens the folder that holds `path` (its own last component not followed) and gives the name of
// `path` in it; -1 when `path` names no entry of a folder.
int openHolder(const QString &path, QByteArray &name)
{
    const QByteArray native = QFile::encodeName(path);
    const qsizetype slash = native.lastIndexOf('/');
    if (slash < 0)
        return -1;
    name = native.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return -1;
    return ::open(slash == 0 ? "/" : native.left(slash).constData(), folderFlags);
}

PlainFiles::Kind kindOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return PlainFiles::Kind::Folder;
    if (S_ISREG(mode))
        return PlainFiles::Kind::File;
    if (S_ISLNK(mode))
        return PlainFiles::Kind::Link;
    return PlainFiles::Kind::Other;
}

PlainFiles::Kind kindAt(int holder, const QByteArray &name)
{
    struct stat info
    {
    };
    if (::fstatat(holder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? PlainFiles::Kind::Missing : PlainFiles::Kind::Other;
    return kindOfMode(info.st_mode);
}

} // namespace

namespace PlainFiles {

Kind kindOf(const QString &path)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? Kind::Missing : Kind::Other;
    return kindOfMode(info.st_mode);
}

bool isPlain(const QString &path)
{
    QByteArray name;
    const OpenFolder holder(openHolder(path, name));
    if (!holder.isOpen())
        return false;
    switch (kindAt(holder.descriptor(), name)) {
    case Kind::Missing:
    case Kind::File:
        return true;
    case Kind::Folder: {
        const OpenFolder folder(::openat(holder.descriptor(), name.constData(), folderFlags));
        return folder.isOpen() && walkFolder(folder.descriptor(), Walk::Look, 0);
    }
    case Kind::Link:
    case Kind::Other:
        break;
    }
    return false;
}

bool remove(const QString &path)
{
    QByteArray name;
    const OpenFolder holder(openHolder(path, name));
    if (!holder.isOpen())
        return false;
    switch (kindAt(holder.descriptor(), name)) {
    case Kind::Missing:
        return true;
    case Kind::File:
        return ::unlinkat(holder.descriptor(), name.constData(), 0) == 0 || errno == ENOENT;
    case Kind::Folder:
        for (const Walk walk : {Walk::Look, Walk::Remove}) {
            const OpenFolder folder(::openat(holder.descriptor(), name.constData(), folderFlags));
            if (!folder.isOpen() || !walkFolder(folder.descriptor(), walk, 0))
                return false;
        }
        return ::unlinkat(holder.descriptor(), name.constData(), AT_REMOVEDIR) == 0;
    case Kind::Link:
    case Kind::Other:
        break;
    }
    return false;
}

bool renameFolder(const QString &from, const QString &to)
{
    if (kindOf(from) != Kind::Folder || kindOf(to) != Kind::Missing)
        return false;
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // RENAME_NOREPLACE, or where the file system lacks it the plain rename, `to` having been
    // found free above.
    const bool renamed
        = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE)
            == 0
        || ((errno == EINVAL || errno == ENOSYS)
            && ::rename(source.constData(), target.constData()) == 0);
    // What was renamed is what was looked at: a link put in its place meanwhile is not taken.
    return renamed && kindOf(to) == Kind::Folder;
}

} // namespace PlainFiles
