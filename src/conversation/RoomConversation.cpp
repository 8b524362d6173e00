/*
 * Turns room messages and program notices into paragraphs of a ConversationModel. ShowRoomMessage
 * makes one new paragraph per message: a sender link styled by sex or moderator status (and moved
 * to a mention style when the user is named), then the body rendered from its size and colour
 * codes. Styled texts, notices and blanks are added to the last paragraph through extendLast
 * instead. A sender's tag travels percent-encoded after the orbelia-member: scheme and is read
 * back with tagOfHref.
 */
#include "RoomConversation.h"

#include "ChatRenderState.h"
#include "ChatStyleTable.h"
#include "ConversationModel.h"
#include "MessageBuilder.h"
#include "RenderLimits.h"
#include "TMembreInfo.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
const QString kHrefScheme = u"orbelia-member:"_s;
constexpr int kStyleBlue = 73;
constexpr int kStylePink = 76;
constexpr int kStyleGreen = 79;
constexpr int kStyleGrey = 82;
constexpr int kMentionStep = 12;
} // namespace

RoomConversation::RoomConversation(ConversationModel *model)
    : m_model(model)
{
}

QString RoomConversation::unknownTag()
{
    return u"null\nvert\n? ; ? ; ?\n"_s;
}

QString RoomConversation::linkTag(const TMembreInfo &m)
{
    QString word;
    QString letter;
    // A moderator of either sex gets "rouge" and "M". A tag has four newline-ended parts, e.g.
    // "42\nbleu\n30 ; H ; Paris\n" for a man aged 30 from Paris whose identifier is 42.
    if (m.Moderateur == u"1"_s) {
        word = u"rouge"_s;
        letter = u"M"_s;
    } else if (m.Sexe == u"1"_s) {
        word = u"bleu"_s;
        letter = u"H"_s;
    } else if (m.Sexe == u"0"_s) {
        word = u"rose"_s;
        letter = u"F"_s;
    } else if (m.Sexe == u"-1"_s) {
        word = u"vert"_s;
        letter = u"I"_s;
    } else {
        return unknownTag();
    }
    return m.Ident + u'\n' + word + u'\n' + m.Age + u" ; "_s + letter + u" ; "_s + m.Ville + u'\n';
}

int RoomConversation::senderStyle(const TMembreInfo &m)
{
    // The order matches linkTag: not found is grey, then moderator, then blue, pink or green by
    // Sexe, and any other Sexe is grey. ShowRoomMessage takes grey to mean the unknown tag.
    if (!m.isFound())
        return kStyleGrey;
    if (m.Moderateur == u"1"_s)
        return ChatStyleTable::kHyperRouge;
    if (m.Sexe == u"1"_s)
        return kStyleBlue;
    if (m.Sexe == u"0"_s)
        return kStylePink;
    if (m.Sexe == u"-1"_s)
        return kStyleGreen;
    return kStyleGrey;
}

int RoomConversation::mentionStyle(int linkStyle)
{
    // An ordinary link style has its mention style 12 further on (blue 73 gives 85). The moderator
    // style has none, so a bold copy of it is found or appended in the style table.
    if (linkStyle != ChatStyleTable::kHyperRouge)
        return linkStyle + kMentionStep;
    TChatStyle bold = style_chat().style(ChatStyleTable::kHyperRouge);
    bold.name = u"Hyper_G_P_Rouge"_s;
    bold.bold = true;
    return style_chat().findOrAppend(bold);
}

QString RoomConversation::hrefOfTag(const QString &tag)
{
    // Percent-encoding keeps the tag's newlines and blanks out of the href. The encoded bytes are
    // ASCII, so fromLatin1 loses nothing.
    return kHrefScheme + QString::fromLatin1(QUrl::toPercentEncoding(tag));
}

QString RoomConversation::tagOfHref(const QString &href)
{
    if (!isSenderHref(href))
        return {};
    return QUrl::fromPercentEncoding(href.mid(kHrefScheme.size()).toLatin1());
}

bool RoomConversation::isSenderHref(const QString &href)
{
    return href.startsWith(kHrefScheme);
}

RoomConversation::TMessageLook RoomConversation::ShowRoomMessage(const TMembreInfo &sender,
                                                                 const QString &text, const QString &alias,
                                                                 const QString &ownAlias, bool showTime,
                                                                 const QTime &now,
                                                                 const TRenderOptions &options)
{
    TMessageLook look;
    // The first four characters are the size and colour codes, and the body starts at index 4. A
    // text of 3 characters or fewer, or no model, shows nothing and returns a look with shown
    // false.
    if (text.size() <= 3 || !m_model)
        return look;

    look.linkStyle = senderStyle(sender);
    look.tag = look.linkStyle == kStyleGrey ? unknownTag() : linkTag(sender);

    // Only the part of a long text that is shown counts (and is read) at all.
    const QString body = text.mid(4, RenderLimits::MaxShownCharacters + 1);
    const QStringView shown = RenderLimits::shownPart(body);
    look.mention = m_highlight ? m_highlight(shown.toString(), alias)
                               : !ownAlias.isEmpty() && (shown.contains(ownAlias) || alias.contains(ownAlias));
    if (look.mention)
        look.linkStyle = mentionStyle(look.linkStyle);

    look.linkText = alias + u'>';
    if (showTime)
        look.linkText.prepend(u"["_s + now.toString(u"HH:mm:ss"_s) + u"] "_s);

    MessageBuilder message(*m_model, ChatStyleTable::ParagraphLeft);
    message.setTime(QDateTime::currentMSecsSinceEpoch());
    message.setSender(alias);
    message.appendLink(look.linkStyle, look.linkText, hrefOfTag(look.tag));
    message.appendText(0, u" "_s);
    const int base = ChatStyleIndex(text.left(2), text.mid(2, 2), look.mention);
    RenderChatText(message, body, base, options);
    m_model->append(message.take());
    look.shown = true;
    return look;
}

void RoomConversation::extendLast(const std::function<void(MessageBuilder &)> &render)
{
    if (!m_model)
        return;
    // A paragraph that notices made long is not made longer: the next one starts.
    if (m_model->isEmpty() || m_model->last().text.size() > RenderLimits::MaxShownCharacters) {
        MessageBuilder message(*m_model, ChatStyleTable::ParagraphLeft);
        message.setTime(QDateTime::currentMSecsSinceEpoch());
        render(message);
        m_model->append(message.take());
        return;
    }
    // The last message is moved into a builder, extended, then moved back, so it is edited in
    // place rather than removed and appended again.
    m_model->changeLast([&](TChatMessage &last) {
        MessageBuilder message(*m_model, std::move(last));
        render(message);
        last = message.take();
    });
}

void RoomConversation::ShowStyledText(const QString &text, const QString &sizeCode, bool bold,
                                      const QString &colorCode, const TRenderOptions &options)
{
    extendLast([&](MessageBuilder &message) {
        RenderChatText(message, text, ChatStyleIndex(sizeCode, colorCode, bold), options);
    });
}

void RoomConversation::ShowNotice(const QString &text, const QString &sizeCode, bool bold,
                                  const QString &colorCode)
{
    extendLast([&](MessageBuilder &message) {
        // A notice is cut by shownText and added as plain text in one style, never passed to
        // RenderChatText.
        message.appendText(ChatStyleIndex(sizeCode, colorCode, bold), RenderLimits::shownText(text));
    });
}

void RoomConversation::AppendBlank()
{
    extendLast([](MessageBuilder &message) { message.appendText(0, u" "_s); });
}

void RoomConversation::AddLine(const QString &text, int style)
{
    if (!m_model)
        return;
    MessageBuilder message(*m_model, ChatStyleTable::ParagraphLeft);
    message.setTime(QDateTime::currentMSecsSinceEpoch());
    message.appendText(style, RenderLimits::shownText(text));
    m_model->append(message.take());
}

void RoomConversation::clear()
{
    if (m_model)
        m_model->clear();
}
