#pragma once

#include <QObject>

class QTimer;
class SessionStore;

// Hands the heap's free pages back to the system once the store has been quiet for a moment.
// A refresh parses and replaces large answers; the allocator keeps what they freed unless asked,
// which would leave the client holding its peak for as long as it runs.
class HeapTrim : public QObject
{
public:
    static constexpr int quietMilliseconds = 400;
    // Blocks from this size up are mapped on their own and given back when freed.
    static constexpr int mappedBlockBytes = 128 * 1024;

    explicit HeapTrim(SessionStore *store, QObject *parent = nullptr);

    // Keeps large blocks out of the heap for good; call before anything allocates much.
    static void keepLargeBlocksMapped();

private:
    QTimer *m_quiet;
};
