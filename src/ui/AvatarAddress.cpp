/*
 * Cleans up avatar address texts and decodes image bytes under fixed limits. A text is either an
 * inline image, whose bytes inlineImageBytes extracts for decodeImage, or an address that
 * normalizedAvatarURL repairs. A repaired address may still have another scheme or no host, so
 * isFetchable has to be asked before a request.
 */
#include "AvatarAddress.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QUrl>

namespace {

// Characters a URL query allows, plus URL punctuation and "%", are left as they are.
bool keepsUnencoded(uchar c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // Keeping "%" leaves existing escapes alone: "%20" stays as it is and does not become "%2520".
    static const QByteArray kept = QByteArrayLiteral("-._~:/?#[]@!$&'()*+,;=%");
    return kept.contains(char(c));
}

} // namespace

std::optional<QUrl> AvatarAddress::normalizedAvatarURL(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("//")))
        t.prepend(QLatin1String("https:"));
    if (t.startsWith(QLatin1String("http://")))
        t.replace(0, 7, QStringLiteral("https://"));
    if (t.isEmpty())
        return std::nullopt;
    const QUrl direct(t, QUrl::StrictMode);
    if (direct.isValid() && direct.scheme() == QLatin1String("https"))
        return direct;
    QByteArray encoded;
    // Encoding works on UTF-8 bytes, so "é" becomes "%C3%A9"; the padding keeps two digits for
    // bytes below 16.
    for (uchar c : t.toUtf8()) {
        if (keepsUnencoded(c)) {
            encoded.append(char(c));
        } else {
            encoded.append('%');
            encoded.append(QByteArray::number(c, 16).toUpper().rightJustified(2, '0'));
        }
    }
    const QUrl parsed = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isEmpty())
        return std::nullopt;
    return parsed;
}

bool AvatarAddress::isFetchable(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// The length is checked before decoding, so an oversized text costs no decoding work. The division
// rounds down and the extra 4 makes room for the last group: 5242880 bytes need 6990508
// characters, exactly the limit.
std::optional<QByteArray> AvatarAddress::inlineImageBytes(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1String("data:image")))
        return std::nullopt;
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    // Base64 text of the cap is 4/3 of it; anything longer cannot fit.
    if (t.size() - comma - 1 > maxImageBytes / 3 * 4 + 4)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(t.mid(comma + 1).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

QImage AvatarAddress::decodeImage(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > maxImageBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The limit is in megabytes; the largest allowed picture at 4 bytes a pixel, 4096 by 4096,
    // takes 64.
    reader.setAllocationLimit(128);
    const QSize size = reader.size();
    // Checking the announced size first avoids decoding a huge picture. Some formats announce
    // none, so the decoded image is measured again below.
    if (size.isValid() && (size.width() > maxImageSide || size.height() > maxImageSide))
        return {};
    QImage image = reader.read();
    if (image.isNull() || image.width() > maxImageSide || image.height() > maxImageSide)
        return {};
    return image;
}
