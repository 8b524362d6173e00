#include "RoomConversation.h"

#include "ChatRenderState.h"
#include "ChatStyleTable.h"
#include "MemberItem.h"
#include "TListMembres.h"
#include "TMembreInfo.h"

#include <QTextCursor>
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

RoomConversation::RoomConversation(QTextDocument *document)
    : m_view(document)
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
    if (linkStyle != ChatStyleTable::kHyperRouge)
        return linkStyle + kMentionStep;
    TChatStyle bold = style_chat().style(ChatStyleTable::kHyperRouge);
    bold.name = u"Hyper_G_P_Rouge"_s;
    bold.bold = true;
    return style_chat().findOrAppend(bold);
}

QString RoomConversation::hrefOfTag(const QString &tag)
{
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

RoomConversation::TMessageLook
RoomConversation::ShowRoomMessage(const QString &ident, const QString &text, const QString &alias,
                                  const TListMembres &members, const QString &ownAlias, bool showTime,
                                  const QTime &now, const TRenderOptions &options)
{
    TMessageLook look;
    if (text.size() <= 3 || !document())
        return look;

    // "null" is the identifier of members who left: never match them.
    TMembreInfo sender = ident == u"null"_s ? TMembreInfo::notFound() : members.FindMemberById(ident);
    look.linkStyle = senderStyle(sender);
    look.tag = look.linkStyle == kStyleGrey ? unknownTag() : linkTag(sender);

    const QString body = text.mid(4);
    look.mention = !ownAlias.isEmpty() && (body.contains(ownAlias) || alias.contains(ownAlias));
    if (look.mention)
        look.linkStyle = mentionStyle(look.linkStyle);

    look.linkText = alias + u'>';
    if (showTime)
        look.linkText.prepend(u"["_s + now.toString(u"HH:mm:ss"_s) + u"] "_s);

    m_view.beginUpdate();
    m_view.startParagraph(ChatStyleTable::ParagraphLeft);
    QTextCharFormat link = style_chat().format(look.linkStyle);
    link.setAnchor(true);
    link.setAnchorHref(hrefOfTag(look.tag));
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(look.linkText, link);
    m_view.appendText(0, u" "_s);
    const int base = ChatStyleIndex(text.left(2), text.mid(2, 2), look.mention);
    RenderChatText(m_view, body, base, options);
    m_view.endUpdate();
    look.shown = true;
    return look;
}

void RoomConversation::ShowStyledText(const QString &text, const QString &sizeCode, bool bold,
                                      const QString &colorCode, const TRenderOptions &options)
{
    m_view.beginUpdate();
    RenderChatText(m_view, text, ChatStyleIndex(sizeCode, colorCode, bold), options);
    m_view.endUpdate();
}

void RoomConversation::AppendBlank()
{
    m_view.appendText(0, u" "_s);
}

void RoomConversation::AddLine(const QString &text, int style)
{
    m_view.beginUpdate();
    m_view.startParagraph(ChatStyleTable::ParagraphLeft);
    m_view.appendText(style, text);
    m_view.endUpdate();
}

void RoomConversation::clear()
{
    m_view.clearText();
}
