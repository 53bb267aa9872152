#include "HeapTrim.h"

#include "BlockPool.h"
#include "JsonDomReader.h"
#include "OffThread.h"
#include "SessionStore.h"
#include "TaskPageScan.h"

#include <QPointer>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

HeapTrim::HeapTrim(SessionStore *store, QObject *parent)
    : QObject(parent)
    , m_quiet(new QTimer(this))
{
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(quietMilliseconds);
    connect(m_quiet, &QTimer::timeout, this, [store = QPointer<SessionStore>(store)] {
        // A refresh still running takes again what a trim now would give back; its end starts
        // the wait anew.
        if (store && store->isRefreshing())
            return;
        // The parsers' buffers are sized for the largest answer of the refresh.
        JsonDomReader::releaseKeptParser();
        TaskPageScan::releaseKeptParser();
        // Handing the pages back takes the kernel tens of milliseconds after a large refresh:
        // a worker waits for it, not the window.
        OffThread::post([] {
            BlockPool::releaseFreeChunks();
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
        });
    });
    // Every change restarts the wait, so a burst of changes trims once, after the last. A refresh
    // that changed nothing has still read and dropped its answers.
    connect(store, &SessionStore::changed, m_quiet, qOverload<>(&QTimer::start));
    connect(store, &SessionStore::refreshFinished, m_quiet, qOverload<>(&QTimer::start));
}
