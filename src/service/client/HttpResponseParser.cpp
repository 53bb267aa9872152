/*
 * Reads one HTTP/1.x answer from pieces of any size. feed moves m_step from the status line
 * through the headers to the body, and endOfHead decides how the body's end is found: by length,
 * by chunks or by the close of the connection. For a body of known length the caller may switch to
 * readBody, which fills the same buffer and count; finishAtClose settles an answer that runs until
 * the close. Once m_state leaves Reading, later input changes neither body nor headers.
 */
#include "HttpResponseParser.h"

#include <charconv>

namespace {

bool isDigits(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The comma-separated tokens of every value of one header, trimmed and in lower case.
QList<QByteArray> headerTokens(const QList<QPair<QByteArray, QByteArray>> &headers,
                               QByteArrayView name)
{
    QList<QByteArray> tokens;
    // Stored names are in lower case, so the name asked for must be too. A header sent twice gives
    // the same tokens as one comma list, and an empty value still gives one empty token.
    for (const auto &[headerName, value] : headers) {
        if (headerName != name)
            continue;
        for (const QByteArray &token : value.split(','))
            tokens.append(token.trimmed().toLower());
    }
    return tokens;
}

} // namespace

HttpResponseParser::HttpResponseParser(qint64 bodyLimitBytes)
    : m_bodyLimit(bodyLimitBytes)
{ }

HttpResponseParser::State HttpResponseParser::feed(QByteArrayView bytes)
{
    if (!bytes.isEmpty())
        m_started = true;
    while (m_state == State::Reading && !bytes.isEmpty()) {
        switch (m_step) {
        case Step::StatusLine:
        case Step::HeaderLine:
        case Step::ChunkSize:
        case Step::ChunkEnd:
        case Step::Trailer: {
            QByteArray line;
            // Either the line's end has not come yet, and all input was taken, or the line was too
            // long; both end the loop.
            if (!takeLine(bytes, line))
                break;
            if (m_step == Step::StatusLine) {
                // The 2 stands for the line's end, even if it was a bare line feed. The sum covers
                // the whole head, so many short lines reach the limit too. Empty lines before the
                // status line are skipped but counted.
                m_headBytes += line.size() + 2;
                if (m_headBytes > headLimitBytes)
                    fail(State::Malformed);
                else if (!line.isEmpty() && !readStatusLine(line))
                    fail(State::Malformed);
            } else if (m_step == Step::HeaderLine) {
                if (line.isEmpty())
                    endOfHead();
                else if (!readHeaderLine(line))
                    fail(State::Malformed);
            } else if (m_step == Step::ChunkSize) {
                quint64 chunk = 0;
                const char *start = line.constData();
                // Parsing stops at the first character that is not a hex digit: "1a;x=1" has 2
                // digits and a size of 26.
                const qsizetype digits
                    = std::from_chars(start, start + line.size(), chunk, 16).ptr - start;
                const qint64 size = qint64(chunk); // used only with at most 15 digits, see below
                const QByteArrayView rest = QByteArrayView(line).sliced(digits);
                // Digits are checked before the size: on overflow from_chars leaves the chunk at
                // 0, which would pass for the last chunk. Fifteen hex digits are 60 bits, so
                // neither the cast nor the sum with the body size can overflow.
                if (digits == 0 || digits > 15
                    || !(rest.isEmpty() || rest.front() == ';' || rest.front() == ' '
                         || rest.front() == '\t'))
                    fail(State::Malformed);
                else if (size == 0)
                    m_step = Step::Trailer;
                else if (m_body.size() + size > m_bodyLimit)
                    fail(State::TooLarge);
                else {
                    m_remaining = size;
                    m_step = Step::ChunkData;
                }
            } else if (m_step == Step::ChunkEnd) {
                // Only a line end may follow a chunk's data; anything else means the sizes do not
                // fit the data.
                if (line.isEmpty())
                    m_step = Step::ChunkSize;
                else
                    fail(State::Malformed);
            } else {
                // Trailer lines are read past and not stored, but they count towards the head's
                // limit.
                m_headBytes += line.size() + 2;
                if (line.isEmpty())
                    m_state = State::Complete;
                else if (m_headBytes > headLimitBytes)
                    fail(State::Malformed);
            }
            break;
        }
        case Step::FixedBody:
        case Step::ChunkData: {
            const qsizetype taken = qsizetype(std::min<qint64>(bytes.size(), m_remaining));
            // Cannot exceed the limit here: the length was checked in endOfHead or with the chunk
            // size. The step change below relies on that, as it would overwrite a failure.
            appendBody(bytes.first(taken));
            bytes = bytes.sliced(taken);
            m_remaining -= taken;
            if (m_remaining == 0) {
                if (m_step == Step::FixedBody)
                    m_state = State::Complete;
                else
                    m_step = Step::ChunkEnd;
            }
            break;
        }
        case Step::BodyUntilClose:
            appendBody(bytes);
            bytes = {};
            break;
        }
    }
    // More bytes than the answer explains: the connection is then not kept, since the next answer
    // could not be told from them.
    if (m_state == State::Complete && !bytes.isEmpty())
        m_surplus = true;
    return m_state;
}

qint64 HttpResponseParser::bodyRemaining() const
{
    // Stays 0 for chunked bodies and those that run until the close, which must go through feed.
    return m_state == State::Reading && m_step == Step::FixedBody ? m_remaining : 0;
}

HttpResponseParser::State
HttpResponseParser::readBody(qint64 available, const std::function<qint64(char *, qint64)> &read)
{
    if (bodyRemaining() <= 0 || available <= 0)
        return m_state;
    m_started = true;
    // The body's whole length was reserved when the head named it (within the limit).
    const qint64 wanted = std::min(available, m_remaining);
    const qsizetype before = m_body.size();
    // Grown for the read, then cut back to what came: with 100 bytes remaining, 30 available and
    // 20 read, the body grows by 20 and 80 remain. A read of 0 changes nothing.
    m_body.resize(before + qsizetype(wanted));
    const qint64 got = read(m_body.data() + before, wanted);
    if (got < 0 || got > wanted) {
        fail(State::Malformed);
        return m_state;
    }
    m_body.truncate(before + qsizetype(got));
    m_remaining -= got;
    if (m_remaining == 0) {
        m_state = State::Complete;
        // With 120 bytes available and 100 remaining, 20 stay unread in the source; they count as
        // surplus just as in feed.
        if (available > got)
            m_surplus = true;
    }
    return m_state;
}

HttpResponseParser::State HttpResponseParser::finishAtClose()
{
    // In every other step the close came too early, and the state stays Reading for the caller to
    // treat as a failure.
    if (m_state == State::Reading && m_step == Step::BodyUntilClose)
        m_state = State::Complete;
    return m_state;
}

std::optional<QByteArray> HttpResponseParser::header(QByteArrayView name) const
{
    // Any spelling of the name works; of repeated headers the first is given.
    const QByteArray lower = name.toByteArray().toLower();
    for (const auto &[headerName, value] : m_headers) {
        if (headerName == lower)
            return value;
    }
    return std::nullopt;
}

bool HttpResponseParser::keepsConnection() const
{
    // HTTP/1.0 answers are never kept, whatever their headers say.
    return m_state == State::Complete && m_http11 && !m_surplus && m_step != Step::BodyUntilClose
        && !headerTokens(m_headers, "connection").contains("close");
}

std::optional<int> HttpResponseParser::keepAliveSeconds() const
{
    for (const QByteArray &token : headerTokens(m_headers, "keep-alive")) {
        if (!token.startsWith("timeout="))
            continue;
        bool ok = false;
        // The number after "timeout=": "timeout=5, max=100" gives 5. A value that is not a whole
        // number, or is negative, is passed over.
        const int seconds = token.mid(8).trimmed().toInt(&ok);
        if (ok && seconds >= 0)
            return seconds;
    }
    return std::nullopt;
}

bool HttpResponseParser::takeLine(QByteArrayView &bytes, QByteArray &line)
{
    const qsizetype newline = bytes.indexOf('\n');
    const qsizetype taken = newline < 0 ? bytes.size() : newline + 1;
    // Checked before the append, so a line that never ends cannot grow m_line past the limit.
    if (m_line.size() + taken > headLimitBytes) {
        fail(State::Malformed);
        return false;
    }
    // m_line carries an unfinished line over to the next call: "Con" and then "nection: close"
    // with its line end give one line.
    m_line.append(bytes.first(taken));
    bytes = bytes.sliced(taken);
    if (newline < 0)
        return false;
    line = std::move(m_line);
    m_line.clear();
    line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return true;
}

bool HttpResponseParser::readStatusLine(const QByteArray &line)
{
    // "HTTP/1.1 200 OK": a 1.x version, three digits, then the end or a blank and a reason.
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || line.at(8) != ' ')
        return false;
    // Fixed places: the minor version at 7, a blank at 8, the code at 9 to 11. The length check
    // above makes these reads valid.
    const char minor = line.at(7);
    const QByteArrayView code = QByteArrayView(line).sliced(9, 3);
    if (minor < '0' || minor > '9' || !isDigits(code) || (line.size() > 12 && line.at(12) != ' '))
        return false;
    m_http11 = minor != '0';
    m_status = code.toByteArray().toInt();
    m_headers.clear();
    m_step = Step::HeaderLine;
    return true;
}

bool HttpResponseParser::readHeaderLine(const QByteArray &line)
{
    m_headBytes += line.size() + 2;
    if (m_headBytes > headLimitBytes)
        return false;
    // The line is not empty here, as feed sends an empty one to endOfHead.
    if (line.front() == ' ' || line.front() == '\t') {
        // A folded line continues the previous value.
        if (m_headers.isEmpty())
            return false;
        m_headers.last().second += ' ' + line.trimmed();
        return true;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    const QByteArray name = line.left(colon);
    // This also refuses a blank before the colon, as in "Content-Length : 5".
    if (name.contains(' ') || name.contains('\t'))
        return false;
    m_headers.append({name.toLower(), line.mid(colon + 1).trimmed()});
    return true;
}

void HttpResponseParser::endOfHead()
{
    if (m_status >= 100 && m_status < 200) {
        // An interim answer; the real one follows. No request here asks to switch protocols.
        if (m_status == 101) {
            fail(State::Malformed);
            return;
        }
        // The real answer starts afresh, with no headers from the interim one and a full head
        // limit.
        m_headers.clear();
        m_headBytes = 0;
        m_step = Step::StatusLine;
        return;
    }
    // These have no body, even when a length is given.
    if (m_status == 204 || m_status == 304) {
        m_state = State::Complete;
        return;
    }
    const QList<QByteArray> codings = headerTokens(m_headers, "transfer-encoding");
    if (!codings.isEmpty()) {
        // Transfer-Encoding goes before any Content-Length, which is then ignored. Only the last
        // coding decides: "gzip, chunked" is read as chunks, and the gzip data is left as it is.
        m_step = codings.last() == "chunked" ? Step::ChunkSize : Step::BodyUntilClose;
        return;
    }
    const QList<QByteArray> lengths = headerTokens(m_headers, "content-length");
    if (lengths.isEmpty()) {
        m_step = Step::BodyUntilClose;
        return;
    }
    for (const QByteArray &length : lengths) {
        // Equal repeats such as "5, 5" pass, while "5, 6" fails. Up to 18 digits fit in a qint64.
        if (!isDigits(length) || length.size() > 18 || length != lengths.first()) {
            fail(State::Malformed);
            return;
        }
    }
    const qint64 length = lengths.first().toLongLong();
    // Refused before the reserve below, so a huge announced length allocates nothing.
    if (length > m_bodyLimit) {
        fail(State::TooLarge);
        return;
    }
    // Ends now, because no further byte would come to end it.
    if (length == 0) {
        m_state = State::Complete;
        return;
    }
    m_body.reserve(qsizetype(length));
    m_remaining = length;
    m_step = Step::FixedBody;
}

void HttpResponseParser::appendBody(QByteArrayView bytes)
{
    // A body of exactly the limit still passes.
    if (m_body.size() + bytes.size() > m_bodyLimit) {
        fail(State::TooLarge);
        return;
    }
    m_body.append(bytes);
}

void HttpResponseParser::fail(State state)
{
    m_state = state;
    // A failed answer leaves no partial body behind.
    m_body.clear();
}
