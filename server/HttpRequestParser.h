#pragma once

#include "HttpRequest.h"

#include <QByteArray>

// Reads one HTTP/1.x request from a byte stream that may arrive in pieces. Lenient the way hand-made
// clients need (bare LF line ends, a TAB after the header colon, a stray line feed after the body)
// and strict about sizes: the head and the body have limits, and anything malformed is an error
// answered with 400 (or 413 for a body over the limit), never a crash.
class HttpRequestParser
{
public:
    enum class State { Incomplete, Complete, Error };

    explicit HttpRequestParser(qsizetype maxHeadBytes = 16 * 1024, qsizetype maxBodyBytes = 64 * 1024);

    State feed(const char *data, qsizetype size);
    State feed(const QByteArray &bytes) { return feed(bytes.constData(), bytes.size()); }

    State state() const { return m_state; }
    const HttpRequest &request() const { return m_request; }
    // HTTP status to answer an error with (400 or 413).
    int errorStatus() const { return m_errorStatus; }
    QByteArray errorText() const { return m_errorText; }

private:
    State fail(int status, const char *text);
    State parseHead(const QByteArray &head);

    qsizetype m_maxHead;
    qsizetype m_maxBody;
    QByteArray m_buffer;
    bool m_headDone = false;
    qsizetype m_bodyLength = 0;
    State m_state = State::Incomplete;
    int m_errorStatus = 0;
    QByteArray m_errorText;
    HttpRequest m_request;
};
