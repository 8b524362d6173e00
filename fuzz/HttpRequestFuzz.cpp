// Feeds an arbitrary byte stream to the server's HTTP request parser, whole and cut into reads, with
// small limits, then decodes the request's form fields and cookies. Checks that cutting the stream
// changes nothing; that a complete request is well formed (method, target, version, header names,
// a body of exactly its declared length within the limit, no chunked body); that an error is 400 or
// 413; that a parser still waiting never holds more than its head and body limits allow, so a peer
// cannot make it grow without end; and that form fields come back from their encoded form.
//
// Input: two choice bytes (limits, read size), then the stream.

#include "FormDecoder.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "HttpRequestParser.h"

using State = HttpRequestParser::State;

namespace {

bool sameRequest(const HttpRequest &a, const HttpRequest &b)
{
    return a.method == b.method && a.target == b.target && a.path == b.path && a.query == b.query &&
           a.version == b.version && a.headers == b.headers && a.body == b.body;
}

QByteArray encodeComponent(const QString &text)
{
    return text.toLatin1().toPercentEncoding();
}

void checkForm(const QByteArray &raw)
{
    const QList<QPair<QString, QString>> fields = FormDecoder::parse(raw);
    FUZZ_CHECK(fields.size() <= raw.count('&') + 1);
    QByteArray encoded;
    bool latin1 = true;
    for (const auto &field : fields) {
        for (const QString *text : {&field.first, &field.second}) {
            for (const QChar c : *text)
                latin1 = latin1 && c.unicode() < 0x80;
        }
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += encodeComponent(field.first) + '=' + encodeComponent(field.second);
    }
    // Plain ASCII fields come back from their fully encoded form.
    if (latin1)
        FUZZ_CHECK(FormDecoder::parse(encoded) == fields);
    for (const auto &field : fields)
        FUZZ_CHECK(FormDecoder::has(fields, field.first));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t limits = input.byte();
    const qsizetype readSize = 1 + input.byte() % 97;
    const QByteArray stream = input.rest();
    const qsizetype maxHead = 16 + (limits & 0x1F) * 16;
    const qsizetype maxBody = (limits >> 5) * 24;

    HttpRequestParser whole(maxHead, maxBody);
    const State state = whole.feed(stream);
    FUZZ_CHECK(state == whole.state());

    HttpRequestParser pieces(maxHead, maxBody);
    State pieceState = State::Incomplete;
    for (qsizetype at = 0; at < stream.size(); at += readSize) {
        pieceState = pieces.feed(stream.constData() + at, std::min(readSize, stream.size() - at));
        // Still waiting: nothing beyond the limits is held (the head's final empty line aside).
        if (pieceState == State::Incomplete)
            FUZZ_CHECK(std::min(at + readSize, stream.size()) <= maxHead + 2 + maxBody);
    }
    FUZZ_CHECK(pieceState == state);
    if (state == State::Incomplete)
        FUZZ_CHECK(stream.size() <= maxHead + 2 + maxBody);

    if (state == State::Error) {
        FUZZ_CHECK(whole.errorStatus() == 400 || whole.errorStatus() == 413);
        FUZZ_CHECK(pieces.errorStatus() == whole.errorStatus());
        FUZZ_CHECK(!whole.errorText().isEmpty());
        return 0;
    }
    if (state != State::Complete)
        return 0;

    const HttpRequest &request = whole.request();
    FUZZ_CHECK(sameRequest(request, pieces.request()));
    FUZZ_CHECK(!request.method.isEmpty());
    for (const char c : request.method)
        FUZZ_CHECK(c >= 'A' && c <= 'Z');
    FUZZ_CHECK(request.version.startsWith("HTTP/1."));
    FUZZ_CHECK(request.target.startsWith('/'));
    for (const char c : request.target)
        FUZZ_CHECK(static_cast<unsigned char>(c) > 0x20);
    const qsizetype q = request.target.indexOf('?');
    FUZZ_CHECK(request.path ==
               QByteArray::fromPercentEncoding(q < 0 ? request.target : request.target.left(q)));
    FUZZ_CHECK(!request.path.contains('\0'));
    FUZZ_CHECK(request.headers.size() <= 100);
    for (const auto &header : request.headers) {
        FUZZ_CHECK(!header.first.isEmpty());
        for (const char c : header.first)
            FUZZ_CHECK(c > ' ' && c != 0x7F && c != ':');
        FUZZ_CHECK(header.second == header.second.trimmed());
        FUZZ_CHECK(!header.second.contains('\n'));
    }
    FUZZ_CHECK(!request.hasHeader("Transfer-Encoding"));
    FUZZ_CHECK(request.body.size() <= maxBody);
    FUZZ_CHECK(request.body.size() ==
               (request.hasHeader("Content-Length") ? request.header("Content-Length").toLongLong() : 0));

    checkForm(request.query);
    checkForm(request.body);
    const QByteArray cookie = request.cookie("IDENTIFIANT");
    FUZZ_CHECK(!cookie.contains(';'));
    FUZZ_CHECK(cookie == cookie.trimmed());
    return 0;
}
