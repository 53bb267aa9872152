/*
 * Builds zip archives in memory with libarchive and gives a test a TLS host on loopback, a signing
 * key, a release tree at build 5 and a configuration that ties them together. publish() stores an
 * archive and a signed feed whose hash and size are computed from it, makeUpdater() builds an
 * updater from the configuration as it stands, and check() runs one check to its end. The relaunch
 * callback points back into the fixture, so the fixture has to stay in place and outlive its
 * updaters. Afterwards the recorded requests, the relaunches and the tree tell what the updater
 * did.
 */
#pragma once

// The update host on loopback TLS with a key pair and certificate made for the run, a release
// tree in a temporary folder, and an updater configured for both.

#include "FixedClock.h"
#include "LocalService.h"
#include "MacAppUpdater.h"
#include "UpdateFeedSigner.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <QCoro/QCoroTask>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

// One entry of a zip a test makes.
struct ZipEntry
{
    QString name;
    // Only a File entry writes its content, and only a Symlink uses linkTarget below.
    QByteArray content {};
    int mode = 0644;
    enum class Kind { File, Directory, Symlink } kind = Kind::File;
    QString linkTarget {};
};

inline QByteArray makeZip(const QList<ZipEntry> &entries)
{
    archive *writer = archive_write_new();
    archive_write_set_format_zip(writer);
    // libarchive writes straight into this buffer, so it must keep its address and size until the
    // writer is closed. 8 MiB is the ceiling for a finished archive.
    QByteArray out(8 * 1024 * 1024, '\0');
    size_t used = 0;
    archive_write_open_memory(writer, out.data(), size_t(out.size()), &used);
    for (const ZipEntry &item : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.name.toUtf8().constData());
        switch (item.kind) {
        case ZipEntry::Kind::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            // The size belongs to the entry's header, so it is set before archive_write_header().
            archive_entry_set_size(entry, item.content.size());
            break;
        case ZipEntry::Kind::Directory:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case ZipEntry::Kind::Symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, item.linkTarget.toUtf8().constData());
            break;
        }
        archive_entry_set_perm(entry, item.mode);
        archive_write_header(writer, entry);
        if (item.kind == ZipEntry::Kind::File)
            archive_write_data(writer, item.content.constData(), size_t(item.content.size()));
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    // Closing the writer still adds the zip's central directory, so `used` is final only after
    // that; the rest of the buffer is cut off here.
    out.truncate(qsizetype(used));
    return out;
}

// A release as CPack lays it out: the program and a resource.
inline QByteArray releaseZip(qint64 build)
{
    // The build number is in both files, so the archives of two builds differ in content and in
    // hash. For build 6 the program prints 6 and the notes read "release 6".
    return makeZip({{"bin/", {}, 0755, ZipEntry::Kind::Directory},
                    {"bin/kelvra", "#!/bin/sh\necho " + QByteArray::number(build) + "\n", 0755},
                    {"share/kelvra/notes.txt", "release " + QByteArray::number(build)}});
}

class UpdateHostFixture
{
public:
    UpdateHostFixture()
        : certificate(LoopbackCertificate::make())
        , clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone("Asia/Shanghai")))
    {
        QCoreApplication::setOrganizationName(QStringLiteral("kelvra-tests"));
        // Settings of the suite's own: suites run side by side.
        QCoreApplication::setApplicationName(
            QFileInfo(QCoreApplication::applicationFilePath()).baseName());
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4.0"));
        // Matches the tree made below: a feed with build 6 offers an update, one with build 5 does
        // not. The property sits on the application object, which must exist before the fixture
        // does.
        QCoreApplication::instance()->setProperty("buildNumber", QStringLiteral("5"));
        host.listenOnLoopbackTls(certificate.certificate, certificate.key);
        // 12.8 satisfies the minimum of 12 that release() declares, while a record asking for 13
        // needs a newer system. No os-release is written, so that path names a file that does not
        // exist.
        writeFile(systemDir.filePath("debian_version"), "12.8\n");
        configuration.feedUrl = host.baseURL().resolved(QUrl("/updates/linux/latest.json"));
        configuration.publicKey = signer.publicKeyBase64();
        configuration.trustedCertificates = {certificate.certificate};
        configuration.system
            = {systemDir.filePath("debian_version"), systemDir.filePath("os-release")};
        // Starts no process. It records the call and returns relaunchSucceeds as it stands at that
        // moment, so a test can change the answer after making the updater.
        configuration.relaunch = [this](const QString &program, const QStringList &arguments) {
            relaunches.append(program);
            relaunchArguments = arguments;
            return relaunchSucceeds;
        };
        makeTree(5);
    }

    // Creates missing parent folders and replaces what the file held. The mode is not applied bit
    // by bit: 0755 gives rwxr-xr-x, any other value rw-r--r--.
    static void writeFile(const QString &path, const QByteArray &bytes, int mode = 0644)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        file.close();
        file.setPermissions(mode == 0755 ? QFile::Permissions(0x7755) : QFile::Permissions(0x6644));
    }

    // <root>/releases/<build>/bin/kelvra with current pointing at it.
    void makeTree(qint64 build)
    {
        const QString release = root.filePath(QStringLiteral("releases/%1").arg(build));
        writeFile(release + "/bin/kelvra", "#!/bin/sh\n", 0755);
        // QFile::link() does not replace an existing name, so an earlier link has to go first.
        QFile::remove(root.filePath("current"));
        QFile::link(QStringLiteral("releases/%1").arg(build), root.filePath("current"));
        configuration.executablePath = release + "/bin/kelvra";
    }

    QString fileUrl(const QString &name) const
    {
        return host.baseURL().resolved(QUrl("/updates/linux/" + name)).toString();
    }

    // The record agrees with the archive: build 6 gives version 1.6.0, and the hash and size come
    // from the bytes themselves. A test that needs a mismatch changes a field before the record is
    // signed.
    QJsonObject release(qint64 build, const QByteArray &archive, const QString &name) const
    {
        return QJsonObject {
            {"version", QStringLiteral("1.%1.0").arg(build)},
            {"build", build},
            {"url", fileUrl(name)},
            {"sha256",
             QString::fromLatin1(
                 QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex())},
            {"bytes", archive.size()},
            {"notes", "修复了若干问题。"},
            {"minimumSystemVersion", "12"}};
    }

    // Serves release `build` (its zip as `archive`) and the signed feed that names it.
    void publish(qint64 build, const QByteArray &archive)
    {
        const QString name = QStringLiteral("kelvra-%1.zip").arg(build);
        host.setUpdateFile(name, archive);
        host.setUpdateFile("latest.json", signer.envelope(release(build, archive, name)));
    }
    void publishFeed(const QJsonObject &record)
    {
        host.setUpdateFile("latest.json", signer.envelope(record));
    }

    std::unique_ptr<MacAppUpdater> makeUpdater()
    {
        return std::make_unique<MacAppUpdater>(configuration, clock);
    }

    // Runs the event loop until the check's coroutine finishes, so a feed request held by the host
    // keeps this call waiting.
    static void check(MacAppUpdater &updater, bool userInitiated)
    {
        QCoro::waitFor(updater.checkForUpdates(userInitiated));
    }

    QList<RecordedRequest> requestsFor(const QString &path) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : host.requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }

    // Every file, folder and link under the tree, with contents and link targets.
    QStringList snapshot() const
    {
        QStringList lines;
        // Links are listed but not followed, so the files of a release appear once and not again
        // under current. QDir::System brings in broken links too.
        QDirIterator it(root.path(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            QString line = path.mid(root.path().size());
            // Asked first because isFile() follows a link, which would hash the target and lose
            // the link.
            if (info.isSymLink()) {
                line += " -> " + QFile::symLinkTarget(path);
            } else if (info.isFile()) {
                QFile file(path);
                file.open(QIODevice::ReadOnly);
                line += " "
                    + QString::fromLatin1(
                            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                .toHex());
            }
            lines.append(line);
        }
        // QDirIterator promises no order; sorted lines let two snapshots be compared directly.
        lines.sort();
        return lines;
    }

    LoopbackCertificate certificate;
    UpdateFeedSigner signer;
    LocalService host;
    QTemporaryDir root;
    // A folder apart from the release tree, so debian_version does not appear in snapshot().
    QTemporaryDir systemDir;
    FixedClock clock;
    UpdaterConfiguration configuration;
    QStringList relaunches;
    // Holds the arguments of the latest relaunch, while relaunches keeps one program per call.
    QStringList relaunchArguments;
    bool relaunchSucceeds = true;
};
