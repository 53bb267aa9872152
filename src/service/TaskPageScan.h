#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>
#include <span>

// The items of a task page found in its bytes without reading them: the bytes of each item, and
// the page with its items list emptied, to be read for everything else. A page whose items it
// cannot tell apart for certain gives nothing, and is read whole.
struct TaskPageScan
{
    // Each element of the "items" list, from its opening to its closing brace; they point into
    // the bytes scanned.
    QList<QByteArrayView> items;
    // hashOf of each item.
    QList<size_t> hashes;
    // The page with an empty list in place of its items.
    QByteArray rest;

    // The items a page is expected to repeat from its first on: the hashOf and the size of each
    // one's bytes, as an earlier scan found them.
    struct Expected
    {
        std::span<const size_t> hashes;
        std::span<const qint32> sizes;
        // Room to make for the items: as a rule, the number the page before held.
        qsizetype room;
    };

    // The scan of a page whose "items" member, written once, is a list of objects; nothing for
    // any other page. Only the list is looked into: an error elsewhere in the page shows when
    // the rest is read. Items that repeat the expected ones at their place are known by their
    // bytes without being looked into; the scan is the same.
    static std::optional<TaskPageScan> of(const QByteArray &bytes, Expected expected = {});
    // The same into `scan`, whose lists keep their room from one page to the next: false where
    // `of` gives nothing, `scan` then holding nothing of use.
    static bool into(TaskPageScan &scan, const QByteArray &bytes, Expected expected = {});
    // The hash of an item's bytes, as a sync keeps it to know the item again.
    static size_t hashOf(QByteArrayView item);
    // Frees the buffers of this thread's kept scanner, sized for the largest page it scanned.
    static void releaseKeptParser();
};
