#pragma once

#include <QString>

#include <optional>

// A copy of the program that owns its files: <root>/releases/<build>/bin/kelvra, with
// <root>/current a symbolic link to releases/<build> (the release in use) and <root>/previous
// one to the release it replaced. Only such a copy updates itself.
class ReleaseTree
{
public:
    // The tree the running program at `executablePath` belongs to; absent when it is no such copy
    // (not laid out as above, not the user's, not writable, or in a system directory).
    static std::optional<ReleaseTree> find(const QString &executablePath);

    QString root() const { return m_root; }
    QString releasesPath() const;
    QString releasePath(qint64 build) const;
    QString partialPath(qint64 build) const;
    QString programPath() const; // <root>/current/bin/kelvra
    // The build `current` points at; absent when the link is gone or names no release.
    std::optional<qint64> currentBuild() const;

    // Whether releases/<build> can be unpacked and swapped in without the tree being crossed by
    // a link: the root and releases/ plain folders, `current` a link to a release folder,
    // `previous` absent or a link into releases/ that names a folder or nothing, and
    // releases/<build> and its unpacking folder absent or plain (PlainFiles::isPlain).
    bool readyFor(qint64 build) const;

    // Points `current` at releases/<build>, which must be a plain folder, by renaming a new link
    // over it (never a moment without one) and `previous` at the release it replaced; false
    // when the swap failed.
    bool swapCurrent(qint64 build);
    // Undoes swapCurrent: `current` back to the release `previous` names.
    bool pointBack();

    // Removes releases other than the current and the previous one, and what an interrupted
    // installation left (unpacking folders, downloads); an entry that is not plain (a link, or a
    // folder holding one) is left as it is.
    void cleanUp() const;

    // Name prefix of downloads in releases/.
    static QString downloadPrefix();

private:
    explicit ReleaseTree(QString root)
        : m_root(std::move(root))
    { }

    // The build whose release the link at the root names in releases/, whatever is there.
    std::optional<qint64> linkedName(const QString &link) const;
    // The same when that release is a folder, not a link or a file.
    std::optional<qint64> linkedBuild(const QString &link) const;
    bool replaceLink(const QString &link, const QString &target) const;

    QString m_root;
    std::optional<qint64> m_replacedPrevious; // what `previous` named before the last swap
};
