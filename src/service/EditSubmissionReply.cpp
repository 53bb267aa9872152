/*
 * Compares two replies member by member; the items must match in order too.
 */
#include "EditSubmissionReply.h"

bool EditSubmissionReply::operator==(const EditSubmissionReply &other) const = default;
