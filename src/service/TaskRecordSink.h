#pragma once

#include "KelvraTaskRecord.h"

#include <QList>

// Takes a full sync's records page by page as they are read, in place of the sync's result
// keeping them: a caller that makes values of its own from the records makes each while its
// record is at hand, and the records of thousands of tasks are never held at once. Called on the
// sync's own thread, one page after the other; the caller reads what it made once the sync is
// done.
class TaskRecordSink
{
public:
    virtual ~TaskRecordSink() = default;

    // One page's records, in their order, each id once over the whole sync; they are let go of
    // when this returns.
    virtual void take(const QList<KelvraTaskRecord> &records) = 0;
};
