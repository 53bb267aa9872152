#pragma once

#include <QByteArray>

#include <optional>

// Standard Base64 as the feed writes it: the standard alphabet, padded to a multiple of four,
// no line breaks or blanks, and unused bits zero (one text per byte sequence).
namespace StrictBase64 {

std::optional<QByteArray> decode(const QByteArray &text);

} // namespace StrictBase64
