/*
 * Unpacks a zip into a folder it creates itself, and deletes that folder again if any later step
 * fails. The libarchive functions are looked up at run time and passed along as a table. Entries
 * are read in archive order: each path is split and checked, its type and mode are checked, then a
 * directory is made or a file written. The entry count and the byte total run across the whole
 * archive, and the first refused entry ends the unpacking. Last, the program file must be in
 * place.
 */
#include "ArchiveUnpacker.h"

#include "LibrarySymbols.h"
#include "PlainFiles.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// libarchive, loaded when a release is first unpacked rather than with the program, whole or not
// at all.
struct LibArchive
{
    // decltype takes just the type from libarchive's header, so these fields create no link-time
    // need for the library.
    decltype(&archive_read_new) readNew = nullptr;
    decltype(&archive_read_free) readFree = nullptr;
    decltype(&archive_read_support_format_zip) supportZip = nullptr;
    decltype(&archive_read_open_filename) openFilename = nullptr;
    decltype(&archive_read_next_header) nextHeader = nullptr;
    decltype(&archive_read_data_block) dataBlock = nullptr;
    decltype(&archive_entry_pathname) pathname = nullptr;
    decltype(&archive_entry_hardlink) hardlink = nullptr;
    decltype(&archive_entry_symlink) symlink = nullptr;
    decltype(&archive_entry_perm) perm = nullptr;
    decltype(&archive_entry_filetype) filetype = nullptr;

    // Null when the library or one of its functions is missing.
    static const LibArchive *get()
    {
        return loadedOnce([]() -> std::optional<LibArchive> {
            // libarchive.so.13, the name it has kept since its version 3.0.
            QLibrary library(QStringLiteral("archive"), 13);
            LibArchive f;
            if (library.load() && resolveSymbol(library, "archive_read_new", f.readNew)
                && resolveSymbol(library, "archive_read_free", f.readFree)
                && resolveSymbol(library, "archive_read_support_format_zip", f.supportZip)
                && resolveSymbol(library, "archive_read_open_filename", f.openFilename)
                && resolveSymbol(library, "archive_read_next_header", f.nextHeader)
                && resolveSymbol(library, "archive_read_data_block", f.dataBlock)
                && resolveSymbol(library, "archive_entry_pathname", f.pathname)
                && resolveSymbol(library, "archive_entry_hardlink", f.hardlink)
                && resolveSymbol(library, "archive_entry_symlink", f.symlink)
                && resolveSymbol(library, "archive_entry_perm", f.perm)
                && resolveSymbol(library, "archive_entry_filetype", f.filetype))
                return f;
            // One unresolved function discards the whole table, so code holding a LibArchive can
            // call every field without a null check.
            return std::nullopt;
        });
    }
};

// Deleter for the reader. It carries the table because the free function is known only at run
// time; unique_ptr does not call it for a null reader.
struct ArchiveFree
{
    const LibArchive *library = nullptr;
    void operator()(archive *reader) const { library->readFree(reader); }
};

// The entry's path as components, or empty when it is absolute, climbs with "..", or is blank.
QStringList safeComponents(const char *pathname)
{
    if (!pathname || pathname[0] == '\0' || pathname[0] == '/')
        return {};
    const QString path = QString::fromUtf8(pathname);
    // A backslash is refused rather than taken as a separator or as part of a name.
    if (path.contains(QLatin1Char('\\')) || path.contains(QChar(0)))
        return {};
    QStringList components;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        // "./bin//kelvra" becomes "bin", "kelvra". A path made only of such parts, like "./", ends
        // up empty and is therefore refused by unpackInto.
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        // Refused even where the result would stay inside: "a/../b" is not reduced to "b".
        if (part == QLatin1String(".."))
            return {};
        components.append(part);
    }
    return components;
}

// Walks down from `root`, which must exist, and creates each missing level. An empty list succeeds
// without touching the disk, as for the parent of a top-level file.
bool makeDirectories(const QString &root, const QStringList &components)
{
    QString path = root;
    for (const QString &component : components) {
        path += QLatin1Char('/') + component;
        const QByteArray native = QFile::encodeName(path);
        struct stat info
        {
        };
        // lstat does not follow links, so a symbolic link to a directory fails the test below, as
        // a file in the way does. A directory that is already there is fine: many entries share
        // parents.
        if (::lstat(native.constData(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return false;
            continue;
        }
        if (::mkdir(native.constData(), 0755) != 0)
            return false;
    }
    return true;
}

// Writes the current entry's data to a new file. `written` belongs to the caller and keeps growing
// from file to file, so `limit` caps the archive's total, not one file. On failure a partial file
// may remain; unpack removes it with the folder.
bool writeFile(const LibArchive &la, archive *reader, const QString &path, mode_t mode,
               qint64 &written, qint64 limit)
{
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL: an entry never replaces another; O_NOFOLLOW: nothing is written through a link.
    const int file
        = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode & 0755);
    if (file < 0)
        return false;
    bool ok = true;
    const void *block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        // Each call hands out the next block and its offset in the file. The offset can skip ahead
        // in a sparse entry, hence the lseek before each write.
        const int result = la.dataBlock(reader, &block, &size, &offset);
        if (result == ARCHIVE_EOF)
            break;
        if (result != ARCHIVE_OK) {
            ok = false;
            break;
        }
        // Counted before writing, so the block that passes the cap never reaches the disk: with 90
        // bytes written and a limit of 100, a block of 20 gives 110 and stops. A short write also
        // counts as failure.
        written += qint64(size);
        if (written > limit || ::lseek(file, offset, SEEK_SET) != offset
            || ::write(file, block, size) != ssize_t(size)) {
            ok = false;
            break;
        }
    }
    // The mode again without the process's umask in the way, still never setuid or setgid.
    ok = ::fchmod(file, mode & 0755) == 0 && ok;
    // close stands before `&& ok` so that it runs after an earlier error too; it can itself report
    // a failed write.
    ok = ::close(file) == 0 && ok;
    return ok;
}

bool unpackInto(const LibArchive &la, archive *reader, const QString &destination,
                const ArchiveUnpacker::Limits &limits)
{
    qint64 entries = 0;
    qint64 written = 0;
    archive_entry *entry = nullptr;
    for (;;) {
        const int result = la.nextHeader(reader, &entry);
        if (result == ARCHIVE_EOF)
            return true;
        // Anything but a clean header fails, libarchive's warnings included. Directories count as
        // entries too; with a limit of 50000 the 50001st is refused.
        if (result != ARCHIVE_OK || ++entries > limits.entries)
            return false;
        const QStringList components = safeComponents(la.pathname(entry));
        // Links are asked for separately because libarchive keeps a hard link's target apart from
        // the file type.
        if (components.isEmpty() || la.hardlink(entry) || la.symlink(entry))
            return false;
        const mode_t mode = la.perm(entry);
        // These bits refuse the archive, while other surplus bits are just masked off in
        // writeFile: 0775 becomes 0755.
        if (mode & (S_ISUID | S_ISGID))
            return false;
        switch (la.filetype(entry)) {
        case AE_IFDIR:
            if (!makeDirectories(destination, components))
                return false;
            break;
        case AE_IFREG: {
            // The archive need not list a folder before its files: "bin/kelvra" first makes "bin".
            if (!makeDirectories(destination, components.mid(0, components.size() - 1)))
                return false;
            const QString path = destination + QLatin1Char('/') + components.join('/');
            if (!writeFile(la, reader, path, mode, written, limits.bytes))
                return false;
            break;
        }
        default:
            return false;
        }
    }
}

// A link does not count as the program, since lstat looks at the link itself. The owner's execute
// bit comes from the archive's mode, which writeFile keeps.
bool holdsProgram(const QString &destination)
{
    struct stat info
    {
    };
    const QByteArray program = QFile::encodeName(destination + QLatin1String("/bin/kelvra"));
    return ::lstat(program.constData(), &info) == 0 && S_ISREG(info.st_mode)
        && (info.st_mode & S_IXUSR);
}

} // namespace

bool ArchiveUnpacker::unpack(const QString &archivePath, const QString &destination,
                             const Limits &limits)
{
    // Without the library nothing can be unpacked: the update fails as for a broken archive.
    const LibArchive *la = LibArchive::get();
    if (!la)
        return false;
    const QByteArray target = QFile::encodeName(destination);
    // mkdir fails if the folder exists. Returning here, before the cleanup below, leaves a folder
    // that was already there untouched.
    if (::mkdir(target.constData(), 0755) != 0)
        return false;
    const std::unique_ptr<archive, ArchiveFree> reader(la->readNew(), ArchiveFree {la});
    // The order matters: the zip format must be enabled before opening, and the program is looked
    // for only after all entries are unpacked.
    bool ok = reader && la->supportZip(reader.get()) == ARCHIVE_OK
        && la->openFilename(reader.get(), QFile::encodeName(archivePath).constData(), 64 * 1024)
            == ARCHIVE_OK
        && unpackInto(*la, reader.get(), destination, limits) && holdsProgram(destination);
    if (!ok)
        PlainFiles::remove(destination);
    return ok;
}
