#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>

// The splices that took a list from one revision to the next, by position, so that a reader
// can follow the list without keeping a copy of it (a kept copy would make each change to the
// list copy all of it). Revisions are unique across every log of the process, so a revision
// read from one list never matches another.
class ListEdits
{
public:
    // Rows [position, position + removed) gave way to `inserted` new rows at `position`.
    struct Splice
    {
        qsizetype position = 0;
        qsizetype removed = 0;
        qsizetype inserted = 0;
        bool operator==(const Splice &) const = default;
    };

    // The list was replaced: none of its edits before now are known.
    void restart();
    void splice(qsizetype position, qsizetype removed, qsizetype inserted);
    // 0 until the first restart.
    quint64 revision() const { return m_revision; }
    // The splices from `revision` to now, in order; none when the list is not known to have
    // come from that revision by splices (replaced since, the log cut, another list's revision).
    std::optional<QList<Splice>> since(quint64 revision) const;

private:
    struct Entry
    {
        quint64 revision = 0;
        Splice splice;
    };
    // Entries are kept for the last few changes; a reader further behind reads the whole list.
    static constexpr qsizetype keptEntries = 64;

    quint64 m_base = 0;
    quint64 m_revision = 0;
    QList<Entry> m_entries;
};
