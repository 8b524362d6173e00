/*
 * Converts between the bytes of one chat line and a ChatLine. decode cuts the line with
 * ChatLineView and decodes every field, refusing the whole line when any field is undecodable.
 * encode writes the command and its tab-separated parameters through CodePage and ends with a line
 * feed.
 */
#include "ChatLineCodec.h"

#include "ChatLineView.h"
#include "CodePage.h"

namespace ChatLineCodec {

std::optional<ChatLine> decode(const char *data, qsizetype size)
{
    // Every field is decoded here, which finds a cut-short sequence anyway: the view need not look.
    ChatLineView view;
    view.cut(data, size, false);
    ChatLine line;
    // ASCII fields go through toString, which may answer a shared short text. Other fields go
    // straight to CodePage::fromChatUtf8, whose nullopt is kept so that the whole line can be
    // refused.
    const auto text = [](const ChatField &field) -> std::optional<QString> {
        if (field.isAscii())
            return field.toString();
        return CodePage::fromChatUtf8(field.bytes().data(), field.bytes().size());
    };
    std::optional<QString> command = text(view.command());
    if (!command)
        return std::nullopt;
    line.command = std::move(*command);
    const ChatFields params = view.params();
    // Sizing the list first lets each decoded text be swapped into its slot in order. A failure
    // part way through discards the half-filled line.
    line.params.resize(params.size());
    QString *param = line.params.data();
    for (const ChatField &field : params) {
        std::optional<QString> decoded = text(field);
        if (!decoded)
            return std::nullopt;
        (param++)->swap(*decoded);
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
    // With no parameters the line is just the command followed by its line feed.
    out.append('\n');
    return out;
}

QByteArray encodeText(const QString &text)
{
    // No tab is added here: the text goes out as given, followed by its line feed.
    QByteArray out = CodePage::toChatUtf8(text);
    out.append('\n');
    return out;
}

} // namespace ChatLineCodec
