/*
 * Reduces a byte view to its size and a hash, skipping the hash for empty input so that it equals
 * a default digest.
 */
#include "AnswerDigest.h"

#include <QHashFunctions>

AnswerDigest AnswerDigest::of(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    return {bytes.size(), qHashBits(bytes.data(), size_t(bytes.size()), QHashSeed::globalSeed())};
}
