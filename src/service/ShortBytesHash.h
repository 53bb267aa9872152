#pragma once

#include <QtGlobal>

#include <cstring>

// A hash for the short texts an answer repeats by the hundred thousand (ids, names, kinds):
// eight bytes a step, inline. Qt's seeded hash costs a call and its set-up per text, more than
// such a text itself. For tables and record hashes within one run; nothing stored keeps it.
inline size_t shortBytesHash(const void *data, size_t size, size_t seed)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    quint64 hash = quint64(seed) ^ (quint64(size) * 0x9E3779B97F4A7C15ULL);
    for (; size >= 8; size -= 8, bytes += 8) {
        quint64 eight;
        std::memcpy(&eight, bytes, sizeof eight);
        hash = (hash ^ eight) * 0xBF58476D1CE4E5B9ULL;
        hash ^= hash >> 31;
    }
    if (size > 0) {
        quint64 rest = 0;
        std::memcpy(&rest, bytes, size);
        hash = (hash ^ rest) * 0xBF58476D1CE4E5B9ULL;
        hash ^= hash >> 31;
    }
    // The finaliser of MurmurHash3: every input bit reaches every bit of the hash.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDULL;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ULL;
    hash ^= hash >> 33;
    return size_t(hash);
}
