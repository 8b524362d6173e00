#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QTextBlock>

class ConversationModel;
class QTextDocument;
struct TChatMessage;

// Link styling of the private window: after a message, links already in its paragraph become plain
// copies of their styles, then every address-like word becomes a link (a copy of its style, blue,
// underlined, with the hand cursor; reused or appended in the shared style table).
//
// Only http, https, ftp, mailto and news addresses and the "www." and "ftp." forms become links, and
// mail addresses ("a@b.fr"); the href of a link is always one of those schemes.
class LinkStyler
{
public:
    // An address-like word of a text: characters start..end-1, and its target.
    struct TFound {
        qsizetype start;
        qsizetype end;
        QString href;
    };
    // Every address-like word of a text, in order.
    static QList<TFound> findLinks(QStringView text);

    // Styles one message of a conversation the same way: its link runs become plain copies of their
    // styles, then every address-like word becomes a link run (rainbow and wave text keep their
    // effect under the link style). True when something changed.
    static bool styleMessage(TChatMessage &message, ConversationModel &model);

    // Styles one paragraph; true when something changed (the view is then to be reformatted).
    static bool styleBlock(QTextDocument *document, const QTextBlock &block);
    // Styles every paragraph from a first one (the whole document by default).
    static bool styleDocument(QTextDocument *document, int firstBlock = 0);

    // The target of a word ("http://www.exemple.fr" for "www.exemple.fr", "mailto:a@b.fr" for
    // "a@b.fr"); empty when the word is not a link.
    static QString linkTarget(const QString &word);
    // Whether a link target may be handed to the desktop: only the schemes above.
    static bool isAllowedTarget(const QString &href);
};
