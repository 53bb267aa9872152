/*
 * Decodes Base64 text only when encoding the bytes again gives exactly the same text.
 */
#include "StrictBase64.h"

namespace StrictBase64 {

std::optional<QByteArray> decode(const QByteArray &text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    // Padding may stand only in the last two places, with nothing but padding after it.
    qsizetype padding = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        const bool inAlphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
            || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            ++padding;
            if (i < text.size() - 2)
                return std::nullopt;
        } else if (!inAlphabet || padding > 0) {
            return std::nullopt;
        }
    }
    if (padding > 2)
        return std::nullopt;
    // "QQ==" gives the byte 0x41; "QR==" decodes to it too, but encodes back as "QQ==" and is
    // refused.
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    // Non-zero unused bits would let several texts stand for the same bytes.
    if (result.decoded.toBase64() != text)
        return std::nullopt;
    return result.decoded;
}

} // namespace StrictBase64
