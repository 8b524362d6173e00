#include "ChatLineCodec.h"

#include "ChatLineView.h"
#include "CodePage.h"

namespace ChatLineCodec {

std::optional<ChatLine> decode(const char *data, qsizetype size)
{
    ChatLineView view;
    if (!view.parse(data, size))
        return std::nullopt;
    return view.toChatLine();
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
