#pragma once

#include <QByteArrayView>

#include <cstddef>

// What an answer's bytes are known again by, without holding them: their size and a hash seeded
// for this process. Empty for no bytes.
struct AnswerDigest
{
    qsizetype size = 0;
    size_t hash = 0;

    static AnswerDigest of(QByteArrayView bytes);
    bool isEmpty() const { return size == 0; }
    bool operator==(const AnswerDigest &other) const = default;
};
