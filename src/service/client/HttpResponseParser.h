#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

#include <functional>
#include <optional>

// Reads one HTTP/1.1 answer from the bytes of a connection as they arrive: interim 1xx answers
// are skipped, the body is framed by Content-Length, by chunks or by the close of the connection.
class HttpResponseParser
{
public:
    enum class State { Reading, Complete, Malformed, TooLarge };

    // The header block of an answer may not grow past this (a few kilobytes in practice).
    static constexpr qsizetype headLimitBytes = 256 * 1024;

    explicit HttpResponseParser(qint64 bodyLimitBytes);

    // Takes the next bytes of the connection. Bytes after a complete answer are not part of it;
    // they make the connection unfit to carry another request.
    State feed(QByteArrayView bytes);
    // While a body of known length is read, how many of its bytes are still to come; else 0.
    qint64 bodyRemaining() const;
    // Reads the next bytes of a body of known length straight into the body, without a copy in
    // between: `read(into, most)` puts at most `most` bytes at `into` and answers how many it put
    // there (-1 when the connection failed). `available` is how many bytes the connection holds;
    // those past the body make it unfit to carry another request, as with `feed`.
    State readBody(qint64 available, const std::function<qint64(char *, qint64)> &read);
    // The peer closed the connection: this completes an answer that runs until the close.
    State finishAtClose();

    State state() const { return m_state; }
    // Whether any byte of an answer arrived.
    bool hasStarted() const { return m_started; }
    int status() const { return m_status; }
    // The first value of a header; names are compared case-insensitively.
    std::optional<QByteArray> header(QByteArrayView name) const;
    QByteArray takeBody() { return std::move(m_body); }
    // Whether the connection may carry the next request after this complete answer.
    bool keepsConnection() const;
    // The server's own idle time for a kept connection ("Keep-Alive: timeout=N"), when given.
    std::optional<int> keepAliveSeconds() const;

private:
    enum class Step {
        StatusLine,
        HeaderLine,
        FixedBody,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailer,
        BodyUntilClose
    };

    bool takeLine(QByteArrayView &bytes, QByteArray &line);
    bool readStatusLine(const QByteArray &line);
    bool readHeaderLine(const QByteArray &line);
    void endOfHead();
    void appendBody(QByteArrayView bytes);
    void fail(State state);

    qint64 m_bodyLimit;
    State m_state = State::Reading;
    Step m_step = Step::StatusLine;
    bool m_started = false;
    bool m_http11 = true;
    bool m_surplus = false;
    int m_status = 0;
    qsizetype m_headBytes = 0;
    qint64 m_remaining = 0;
    QByteArray m_line;
    QList<QPair<QByteArray, QByteArray>> m_headers; // names in lower case
    QByteArray m_body;
};
