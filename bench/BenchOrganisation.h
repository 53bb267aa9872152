#pragma once

#include <QDateTime>

class ServiceState;

// The large organisation the benchmarks share: the local service's sample organisation with
// its tasks replaced by `taskCount` generated ones spread over `projectCount` projects, due
// from sixty days ago to sixty days ahead of `now`.
class BenchOrganisation
{
public:
    static void seed(ServiceState &state, int taskCount, int projectCount, const QDateTime &now);
};
