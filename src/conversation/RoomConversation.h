#pragma once

#include "ChatTextRenderer.h"

#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>

class ConversationModel;
struct TMembreInfo;

// The conversation of the room window, written into its model: each message is a paragraph that
// begins with a link on the sender (its tag carries the sender's identifier, hint colour word and
// hint text), then a blank and the rendered text.
class RoomConversation
{
public:
    explicit RoomConversation(ConversationModel *model);

    struct TMessageLook {
        bool shown = false;   // false for a text of 3 characters or fewer
        bool mention = false; // the user's alias occurs in the text or in the sender's alias, or a
                              // highlight word in the text
        int linkStyle = -1;
        QString tag;
        QString linkText;
    };

    // One room message. sender: the member found by the message's identifier (notFound() when
    // nobody in the room has it); ownAlias: the user's chat nickname; showTime: General/AfficheHeure.
    TMessageLook ShowRoomMessage(const TMembreInfo &sender, const QString &text, const QString &alias,
                                 const QString &ownAlias, bool showTime, const QTime &now,
                                 const TRenderOptions &options = TRenderOptions());
    // A styled text added to the last paragraph (a new one when the last is already long).
    void ShowStyledText(const QString &text, const QString &sizeCode, bool bold, const QString &colorCode,
                        const TRenderOptions &options = TRenderOptions());
    // A blank in style 0 added to the last paragraph.
    void AppendBlank();
    // A notice of the program (an arrival, a departure) added to the last paragraph as it is written:
    // neither its time nor a nickname in it is read for smiley or style codes.
    void ShowNotice(const QString &text, const QString &sizeCode, bool bold, const QString &colorCode);
    // A new paragraph with one text in a style.
    void AddLine(const QString &text, int style);
    void clear();

    ConversationModel *model() const { return m_model; }
    // The rule of what mentions the user (text, sender); without one, the user's nickname in the
    // text or in the sender's nickname.
    void setHighlight(std::function<bool(const QString &text, const QString &sender)> mentions)
    {
        m_highlight = std::move(mentions);
    }

    // The tag of a sender, and the tag of an unknown one ("null\nvert\n? ; ? ; ?\n").
    static QString linkTag(const TMembreInfo &member);
    static QString unknownTag();
    // A tag travels in the link's href; this is how it is written there and read back.
    static QString hrefOfTag(const QString &tag);
    static QString tagOfHref(const QString &href);
    // Whether an href is one of the sender links of this view.
    static bool isSenderHref(const QString &href);

    // The link style of a sender, before the mention.
    static int senderStyle(const TMembreInfo &member);
    // The link style of a mention: +12, or the bold red link for a moderator (no style 98 + 12).
    static int mentionStyle(int linkStyle);

private:
    // Adds to the last paragraph: text rendered by the function.
    void extendLast(const std::function<void(class MessageBuilder &)> &render);

    ConversationModel *m_model;
    std::function<bool(const QString &, const QString &)> m_highlight;
};
