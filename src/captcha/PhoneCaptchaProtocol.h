#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <optional>

// The lines the client and the captcha program exchange over the program's standard input and
// output, one message per line in ASCII:
//   client to program: "place <x> <y> <width> <height>" (the sheet's body on the screen),
//                      "close"; the end of input also closes;
//   program to client: "token <percent-encoded token>", "failed load", "failed expired",
//                      "closed" (the person closed the program's window).
class PhoneCaptchaProtocol
{
public:
    enum class Kind { Place, Close, Token, LoadFailed, Expired, Closed };

    struct Message
    {
        Kind kind = Kind::Close;
        QRect rect; // Place
        QString token; // Token
    };

    // A token line is at most this long: the longest usable token, every character encoded
    // as UTF-8 and percent-escaped, and the word before it.
    static constexpr qsizetype maximumLineLength = 16384 * 12 + 16;

    static QByteArray place(const QRect &rect);
    static QByteArray close();
    static QByteArray token(const QString &token);
    static QByteArray loadFailed();
    static QByteArray expired();
    static QByteArray closed();

    // A line without its end; nothing for a line that is not one of the messages.
    static std::optional<Message> parse(const QByteArray &line);
};
