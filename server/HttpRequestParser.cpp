/*
 * Builds an HttpRequest from bytes arriving in any pieces. feed buffers until the head ends with
 * an empty line, then parseHead checks the request line and headers and takes the body length from
 * Content-Length, and feed waits for that many body bytes. The state leaves Incomplete only once,
 * for Complete or Error; fail records the status and text and drops the buffer, and later calls
 * return the same state.
 */
#include "HttpRequestParser.h"

#include <QUrl>

HttpRequestParser::HttpRequestParser(qsizetype maxHeadBytes, qsizetype maxBodyBytes)
    : m_maxHead(maxHeadBytes)
    , m_maxBody(maxBodyBytes)
{
}

HttpRequestParser::State HttpRequestParser::fail(int status, const char *text)
{
    m_state = State::Error;
    m_errorStatus = status;
    m_errorText = text;
    m_buffer.clear();
    return m_state;
}

HttpRequestParser::State HttpRequestParser::feed(const char *data, qsizetype size)
{
    if (m_state != State::Incomplete)
        return m_state; // bytes after a complete request (the client's extra line feed) are ignored
    m_buffer.append(data, size);
    if (!m_headDone) {
        // The head ends with an empty line; lines may end with CRLF or a bare LF.
        qsizetype start = 0;
        qsizetype headEnd = -1;
        qsizetype bodyStart = -1;
        // Leading empty lines before the request line are tolerated (RFC 9112, 2.2).
        while (start < m_buffer.size() && (m_buffer.at(start) == '\r' || m_buffer.at(start) == '\n'))
            ++start;
        qsizetype pos = start;
        while (true) {
            // Each call rescans the head from its start, so a head sent a byte at a time costs
            // repeated scans, which the size limit bounds.
            const qsizetype lf = m_buffer.indexOf('\n', pos);
            if (lf < 0)
                break;
            const qsizetype lineLen = lf - pos - ((lf > pos && m_buffer.at(lf - 1) == '\r') ? 1 : 0);
            // Example: for "GET / HTTP/1.1\r\n\r\n" the empty line starts at offset 16, so headEnd
            // is 16 and bodyStart is 18.
            if (lineLen == 0 && pos > start) {
                headEnd = pos;
                bodyStart = lf + 1;
                break;
            }
            pos = lf + 1;
        }
        // The empty lines before the request line count towards the limit: a peer sending nothing
        // but line ends must not keep the parser waiting on a buffer that grows without end.
        if (headEnd < 0) {
            if (m_buffer.size() > m_maxHead)
                return fail(400, "request head too large");
            return m_state;
        }
        // Checked again here, since one feed can bring a whole oversized head together with its
        // end.
        if (headEnd > m_maxHead)
            return fail(400, "request head too large");
        if (parseHead(m_buffer.mid(start, headEnd - start)) == State::Error)
            return m_state;
        m_buffer.remove(0, bodyStart);
        m_headDone = true;
    }
    // Without Content-Length the body length is 0 and the request completes as soon as the head
    // ends; bytes past the body length are discarded.
    if (m_buffer.size() >= m_bodyLength) {
        m_request.body = m_buffer.left(m_bodyLength);
        m_buffer.clear();
        m_state = State::Complete;
    }
    return m_state;
}

HttpRequestParser::State HttpRequestParser::parseHead(const QByteArray &head)
{
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return fail(400, "empty request");

    // simplified() collapses runs of spaces and tabs, so "GET  /a  HTTP/1.1" still splits into
    // three parts.
    const QList<QByteArray> parts = lines.first().simplified().split(' ');
    if (parts.size() != 3)
        return fail(400, "malformed request line");
    const QByteArray &method = parts.at(0);
    for (const char c : method) {
        if (c < 'A' || c > 'Z')
            return fail(400, "malformed method");
    }
    if (!parts.at(2).startsWith("HTTP/1."))
        return fail(400, "unsupported protocol version");
    const QByteArray &target = parts.at(1);
    if (!target.startsWith('/'))
        return fail(400, "malformed request target");
    // Control bytes and the space are refused in the target; bytes 0x7F and above pass.
    for (const char c : target) {
        if (static_cast<unsigned char>(c) < 0x21)
            return fail(400, "malformed request target");
    }
    m_request.method = method;
    m_request.version = parts.at(2);
    m_request.target = target;
    const qsizetype q = target.indexOf('?');
    m_request.path = QByteArray::fromPercentEncoding(q < 0 ? target : target.left(q));
    m_request.query = q < 0 ? QByteArray() : target.mid(q + 1);
    // Checked after decoding, since "%00" only becomes a NUL byte then; the query stays raw.
    if (m_request.path.contains('\0'))
        return fail(400, "malformed request target");

    // The request line plus at most 100 header lines.
    if (lines.size() > 101)
        return fail(400, "too many header lines");
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return fail(400, "malformed header line");
        const QByteArray name = line.left(colon);
        // Continuation lines that start with a space or tab fail here, as their name then holds
        // whitespace.
        for (const char c : name) {
            if (c <= ' ' || c == 0x7F)
                return fail(400, "malformed header name");
        }
        // Hand-made clients put a TAB after the colon: trim spaces and tabs alike.
        m_request.headers.append({name, line.mid(colon + 1).trimmed()});
    }

    m_bodyLength = 0;
    if (m_request.hasHeader("Transfer-Encoding"))
        return fail(400, "chunked bodies are not accepted");
    if (m_request.hasHeader("Content-Length")) {
        const QByteArray text = m_request.header("Content-Length");
        bool ok = !text.isEmpty();
        for (const char c : text)
            ok = ok && c >= '0' && c <= '9';
        // At most 12 digits keeps toLongLong from overflowing; a sign, an inner space or an empty
        // value fails the digit test.
        const qlonglong length = ok && text.size() <= 12 ? text.toLongLong(&ok) : -1;
        if (!ok || length < 0)
            return fail(400, "malformed Content-Length");
        if (length > m_maxBody)
            return fail(413, "request body too large");
        m_bodyLength = static_cast<qsizetype>(length);
    }
    return State::Incomplete;
}
