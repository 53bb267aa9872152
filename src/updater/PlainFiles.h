#pragma once

#include <QString>

// Changes to the release tree that never pass through a link. Every entry is looked at with
// lstat (or fstatat without following), folders are opened with O_NOFOLLOW, and only plain
// folders and regular files are removed or renamed: a link, a pipe, a socket or a device, and a
// folder holding one anywhere, are refused and left as they are.
namespace PlainFiles {

enum class Kind { Missing, Folder, File, Link, Other };

// What is at `path` itself, a link not followed; Other also when it cannot be looked at.
Kind kindOf(const QString &path);

// Whether `path` is missing, a regular file, or a folder that holds nothing but plain folders and
// regular files all the way down.
bool isPlain(const QString &path);

// Removes the regular file or the plain folder at `path` with everything in it; true when nothing
// is left there (also when there was nothing). A folder is looked through whole before the
// first removal, so that one which is not plain is refused with nothing removed; whatever
// appears meanwhile is never followed either, and stops the removal where it is found.
bool remove(const QString &path);

// Renames the plain folder `from` to `to`, where nothing may be yet; nothing that appears at
// `to` meanwhile is replaced.
bool renameFolder(const QString &from, const QString &to);

} // namespace PlainFiles
