/*
 * Builds and reads the text lines exchanged with the captcha program. The building functions
 * return a line complete with its newline, while parse() expects it removed, so a reader must
 * split its input at newlines first. parse() returns nothing for a line it does not recognise,
 * which lets the caller skip it and go on.
 */
#include "PhoneCaptchaProtocol.h"

#include <QList>
#include <QUrl>

namespace {

bool toInt(const QByteArray &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

} // namespace

QByteArray PhoneCaptchaProtocol::place(const QRect &rect)
{
    // A rectangle at 10, 20 of size 300 by 400 becomes "place 10 20 300 400" and a newline.
    return "place " + QByteArray::number(rect.x()) + ' ' + QByteArray::number(rect.y()) + ' '
        + QByteArray::number(rect.width()) + ' ' + QByteArray::number(rect.height()) + '\n';
}

QByteArray PhoneCaptchaProtocol::close()
{
    return "close\n";
}

QByteArray PhoneCaptchaProtocol::token(const QString &token)
{
    // Escaping keeps line ends and spaces of a token inside its one line.
    return "token " + QUrl::toPercentEncoding(token) + '\n';
}

QByteArray PhoneCaptchaProtocol::loadFailed()
{
    return "failed load\n";
}

QByteArray PhoneCaptchaProtocol::expired()
{
    return "failed expired\n";
}

QByteArray PhoneCaptchaProtocol::closed()
{
    return "closed\n";
}

std::optional<PhoneCaptchaProtocol::Message> PhoneCaptchaProtocol::parse(const QByteArray &line)
{
    // The limit works out to 196624 bytes, and a line of exactly that length still passes.
    if (line.size() > maximumLineLength)
        return std::nullopt;
    Message message;
    // Fixed messages must match the whole line, so "close" is not taken for "closed", and a
    // trailing carriage return makes either one unknown.
    if (line == "close") {
        message.kind = Kind::Close;
        return message;
    }
    if (line == "closed") {
        message.kind = Kind::Closed;
        return message;
    }
    if (line == "failed load") {
        message.kind = Kind::LoadFailed;
        return message;
    }
    if (line == "failed expired") {
        message.kind = Kind::Expired;
        return message;
    }
    if (line.startsWith("token ")) {
        const QByteArray encoded = line.mid(6);
        // Only the escaped form is sent: a raw space or non-ASCII byte means a broken line.
        for (const char c : encoded) {
            // A token "a b" travels as "a%20b", so a valid line holds only visible ASCII here.
            if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f)
                return std::nullopt;
        }
        message.kind = Kind::Token;
        message.token = QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
        return message;
    }
    if (line.startsWith("place ")) {
        // split() keeps empty parts, so a doubled space gives five parts and the line is refused.
        const QList<QByteArray> parts = line.mid(6).split(' ');
        int x = 0, y = 0, width = 0, height = 0;
        // x and y may be negative, as screen positions can be; width and height must lie between 1
        // and 16384.
        if (parts.size() != 4 || !toInt(parts[0], &x) || !toInt(parts[1], &y)
            || !toInt(parts[2], &width) || !toInt(parts[3], &height) || width <= 0 || height <= 0
            || width > 16384 || height > 16384)
            return std::nullopt;
        message.kind = Kind::Place;
        message.rect = QRect(x, y, width, height);
        return message;
    }
    return std::nullopt;
}
