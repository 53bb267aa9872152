/*
 * Gives the text key for a failed check, generic when undecodable.
 */
#include "MacUpdateError.h"

#include "UpdateTexts.h"

QString MacUpdateError::description() const
{
    return isUndecodable() ? UpdateTexts::checkFailed() : m_key;
}
