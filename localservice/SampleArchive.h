#pragma once

#include <QDateTime>

class ServiceState;

// The archive's sample additions over the sample organisation: deleted records of every kind
// in the trash, an archived task with children whose ids begin with "local-" and "look-", and an
// archived task whose id begins with "work_"; and a published record whose account is gone, for
// the publish centre. The program seeds them on a fresh start; suites that look at the archive
// seed them themselves.
class SampleArchive
{
public:
    static void seed(ServiceState &state, const QDateTime &now);
};
