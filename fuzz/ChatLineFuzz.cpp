// Feeds arbitrary bytes to the chat line framer (cut into reads of varying size) and decodes every
// line. Checks that cutting the stream differently changes nothing, that the decoder and the views
// of a line agree with a plain reference written from the rules (split at each tab, drop an empty
// last field, decode each field with CodePage::fromChatUtf8), and that every line becomes a typed
// event whose fields lie inside the line.

#include "ChatEvents.h"
#include "ChatLineCodec.h"
#include "ChatLineFramer.h"
#include "ChatLineView.h"
#include "CodePage.h"
#include "FuzzCheck.h"

#include <variant>

#include <cstdint>
#include <cstring>

namespace {

std::optional<ChatLine> referenceDecode(const QByteArray &bytes)
{
    QByteArray line = bytes;
    if (line.endsWith('\r'))
        line.chop(1);
    ChatLine out;
    const qsizetype tab = line.indexOf('\t');
    auto command = CodePage::fromChatUtf8(tab < 0 ? line : line.left(tab));
    if (!command)
        return std::nullopt;
    out.command = *command;
    if (tab < 0)
        return out;
    QList<QByteArray> fields = line.mid(tab + 1).split('\t');
    if (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast();
    for (const QByteArray &field : fields) {
        auto text = CodePage::fromChatUtf8(field);
        if (!text)
            return std::nullopt;
        out.params.append(*text);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const qsizetype readSize = 1 + data[0] % 64;
    const qsizetype limit = 16 + data[1] * 4;
    const char *bytes = reinterpret_cast<const char *>(data + 2);
    const qsizetype n = static_cast<qsizetype>(size - 2);

    // The whole input at once, and the same cut into reads.
    ChatLineFramer whole(limit);
    const QList<QByteArray> lines = whole.feed(bytes, n);
    ChatLineFramer pieces(limit);
    QList<QByteArray> pieceLines;
    for (qsizetype at = 0; at < n; at += readSize) {
        pieces.feed(bytes + at, std::min(readSize, n - at), [&](const char *line, qsizetype length) {
            FUZZ_CHECK(length > 0 && length <= limit);
            pieceLines.append(QByteArray(line, length));
            return true;
        });
    }
    FUZZ_CHECK(lines == pieceLines);
    FUZZ_CHECK(whole.droppedLines() == pieces.droppedLines());
    FUZZ_CHECK(whole.pending() == pieces.pending());
    FUZZ_CHECK(whole.pending() <= limit);

    for (const QByteArray &line : lines) {
        FUZZ_CHECK(!line.contains('\n'));
        const std::optional<ChatLine> decoded = ChatLineCodec::decode(line);
        const std::optional<ChatLine> expected = referenceDecode(line);
        FUZZ_CHECK(decoded.has_value() == expected.has_value());
        ChatLineView view;
        FUZZ_CHECK(view.parse(line) == expected.has_value());
        if (expected) {
            FUZZ_CHECK(view.command().toString() == expected->command);
            FUZZ_CHECK(view.params().toStringList() == expected->params);
            const ChatEvents::Event event = ChatEvents::decode(view);
            // Every field an event holds lies inside the line (or is empty).
            std::visit(
                [&](const auto &e) {
                    const char *begin = line.constData();
                    const char *end = begin + line.size();
                    const auto inside = [&](const ChatField &f) {
                        FUZZ_CHECK(f.isEmpty() ||
                              (f.bytes().data() >= begin && f.bytes().data() + f.bytes().size() <= end));
                    };
                    if constexpr (std::is_same_v<std::decay_t<decltype(e)>, ChatEvents::RoomMessage>) {
                        inside(e.ident);
                        inside(e.flag);
                        inside(e.alias);
                        inside(e.text);
                    }
                },
                event);
            if (std::holds_alternative<ChatEvents::Malformed>(event))
                FUZZ_CHECK(view.paramCount() < std::get<ChatEvents::Malformed>(event).required);
        }
        if (decoded) {
            FUZZ_CHECK(decoded->command == expected->command);
            FUZZ_CHECK(decoded->params == expected->params);
            for (const QString &param : decoded->params) {
                for (const QChar ch : param)
                    FUZZ_CHECK(CodePage::contains(ch));
            }
        }
    }
    // The decoder also takes any bytes as one line.
    const std::optional<ChatLine> direct = ChatLineCodec::decode(bytes, n);
    FUZZ_CHECK(direct.has_value() == referenceDecode(QByteArray(bytes, n)).has_value());
    return 0;
}
