#pragma once

#include <QDateTime>
#include <QStringView>
#include <QtGlobal>

#include <cstring>
#include <optional>

// A running 64-bit digest of a sequence of values, for telling whether a long list of
// signatures moved without keeping their texts: equal sequences digest alike, and different
// ones differ but for a chance of one in 2^64.
class SignatureDigest
{
public:
    void add(quint64 value)
    {
        // For a given state each value leads to its own next state, and for a given value each
        // state: the finaliser of MurmurHash3, a bijection, over the state moved by the value.
        quint64 x = m_state + value * 0x9e3779b97f4a7c15ULL;
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        m_state = x;
    }
    // The text's length, then its UTF-16 units four at a time: the texts digested are short
    // (ids, stage words), and a call into a general hash costs more than the text itself.
    void add(QStringView text)
    {
        const char16_t *units = text.utf16();
        qsizetype left = text.size();
        add(quint64(left));
        for (; left >= 4; left -= 4, units += 4) {
            quint64 four;
            std::memcpy(&four, units, sizeof four);
            add(four);
        }
        if (left > 0) {
            quint64 rest = 0;
            std::memcpy(&rest, units, size_t(left) * sizeof(char16_t));
            add(rest);
        }
    }
    // As a signature writes a time: its milliseconds since 1970, 0 when unset.
    void add(const std::optional<QDateTime> &date)
    {
        add(quint64(date && date->isValid() ? date->toMSecsSinceEpoch() : 0));
    }
    quint64 value() const { return m_state; }

private:
    quint64 m_state = 0x243f6a8885a308d3ULL;
};
