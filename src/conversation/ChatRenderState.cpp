#include "ChatRenderState.h"

#include "ChatStyleTable.h"

namespace {

// A strict decimal conversion: an optional sign and at least one digit, nothing else.
bool strictDecimal(const QString &text, int &value)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    qsizetype i = (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
    if (i == text.size())
        return false;
    int result = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c - u'0');
    }
    value = text[0] == u'-' ? -result : result;
    return true;
}

} // namespace

ChatRenderState &ChatRenderState::shared()
{
    static ChatRenderState state;
    return state;
}

int ChatRenderState::styleIndex(const QString &sizeCode, const QString &colourCode, bool bold)
{
    m_rainbow = false;
    m_wave = false;
    int size = 1;
    int colour = 0;
    if (!strictDecimal(sizeCode, size) || !strictDecimal(colourCode, colour)) {
        size = 1;
        colour = 0;
    }
    int index = 24;
    if (size == 0) {
        index = 0;
    } else if (size == 2) {
        index = 48;
    } else if (size == 3) {
        m_wave = true;
        index = 0;
    }
    if (colour >= 1 && colour <= 10)
        index += colour;
    else if (colour == 11)
        m_rainbow = true;
    if (bold)
        index += 12;
    return index;
}

namespace {
// The wave cycles through six steps (sizes M, M, P, P, H, H), the rainbow through eleven colours.
constexpr int kSizeSteps = 6;
constexpr int kColourSteps = 11;
} // namespace

int TChatEffect::styleAt(int base, qsizetype k) const
{
    int style = base;
    if (wave)
        style += 24 * int(((sizeStep + k + 1) % kSizeSteps) / 2);
    if (rainbow)
        style += int((colourStep + k + 1) % kColourSteps);
    // The effects are meant for the text styles 0-71; a base outside them (a caller passing a link
    // style while the flags of an earlier text are still set) keeps its own style.
    const ChatStyleTable &table = style_chat();
    if (!table.isValid(style) || (style != base && style >= ChatStyleTable::kFirstLinkStyle))
        style = table.isValid(base) ? base : 0;
    return style;
}

TChatEffect TChatEffect::after(qsizetype n) const
{
    TChatEffect next = *this;
    if (n <= 0)
        return next;
    if (wave)
        next.sizeStep = int((sizeStep + n) % kSizeSteps);
    next.colourStep = rainbow ? int((colourStep + n) % kColourSteps) : 0;
    return next;
}

int ChatRenderState::nextStyle(int base)
{
    const int style = effect().styleAt(base, 0);
    advance(1);
    return style;
}

void ChatRenderState::advance(qsizetype n)
{
    const TChatEffect next = effect().after(n);
    m_colourStep = next.colourStep;
    m_sizeStep = next.sizeStep;
}

void ChatRenderState::reset()
{
    *this = ChatRenderState();
}

int ChatStyleIndex(const QString &sizeCode, const QString &colourCode, bool bold)
{
    return ChatRenderState::shared().styleIndex(sizeCode, colourCode, bold);
}

int NextStyle(int base)
{
    return ChatRenderState::shared().nextStyle(base);
}
