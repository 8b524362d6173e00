#include "ChatLineCodec.h"

#include "CodePage.h"

#include <cstring>

namespace ChatLineCodec {

std::optional<ChatLine> decode(const char *data, qsizetype size)
{
    if (size > 0 && data[size - 1] == '\r')
        --size;
    ChatLine line;
    const char *end = data + size;
    const char *tab = static_cast<const char *>(std::memchr(data, '\t', static_cast<size_t>(size)));
    if (!tab) {
        auto command = CodePage::fromChatUtf8(data, size);
        if (!command)
            return std::nullopt;
        line.command = *command;
        return line;
    }
    auto command = CodePage::fromChatUtf8(data, tab - data);
    if (!command)
        return std::nullopt;
    line.command = *command;
    const char *field = tab + 1;
    while (field < end) {
        const char *next = static_cast<const char *>(std::memchr(field, '\t', static_cast<size_t>(end - field)));
        const char *fieldEnd = next ? next : end;
        auto text = CodePage::fromChatUtf8(field, fieldEnd - field);
        if (!text)
            return std::nullopt;
        line.params.append(*text);
        if (!next)
            break;
        field = next + 1;
        // A line ending with a tab has no last field: nothing is added for it.
    }
    return line;
}

std::optional<ChatLine> decode(const QByteArray &line)
{
    return decode(line.constData(), line.size());
}

QByteArray encode(const QString &command, const QStringList &params)
{
    QByteArray out = CodePage::toChatUtf8(command);
    for (const QString &param : params) {
        out.append('\t');
        out.append(CodePage::toChatUtf8(param));
    }
    out.append('\n');
    return out;
}

QByteArray encodeText(const QString &text)
{
    QByteArray out = CodePage::toChatUtf8(text);
    out.append('\n');
    return out;
}

} // namespace ChatLineCodec
