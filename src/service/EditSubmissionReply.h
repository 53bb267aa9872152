#pragma once

#include "KelvraTaskRecord.h"

#include <QList>
#include <QString>

// The answer to submitting an edit for review.
struct EditSubmissionReply
{
    KelvraTaskRecord task;
    QList<KelvraTaskRecord> items;
    QString reviewStatus;

    bool operator==(const EditSubmissionReply &other) const;
};
