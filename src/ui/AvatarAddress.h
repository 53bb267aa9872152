#pragma once

#include <QtGlobal>

#include <optional>

class QByteArray;
class QImage;
class QString;
class QUrl;

// How avatar address texts become pictures, and which of them may be used at all.
class AvatarAddress
{
public:
    static constexpr qint64 maxImageBytes = 5 * 1024 * 1024;
    static constexpr int maxImageSide = 4096;

    // Trimmed; "//" gets "https:", "http://" becomes "https://"; anything else that is not
    // https is percent-encoded and parsed. Empty or unparsable text gives nothing.
    static std::optional<QUrl> normalizedAvatarURL(const QString &text);
    // Only https addresses with a host are ever requested.
    static bool isFetchable(const QUrl &url);
    // The bytes of a "data:image" address (strict Base64 after the first comma); nothing when
    // the text is no such address, does not decode or exceeds the byte cap.
    static std::optional<QByteArray> inlineImageBytes(const QString &text);
    // Decodes within the byte and size caps; a null image when it cannot.
    static QImage decodeImage(const QByteArray &bytes);
};
