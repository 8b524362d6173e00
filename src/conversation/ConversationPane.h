#pragma once

#include "UnreadMarker.h"

#include <QTimer>
#include <QWidget>

class ConversationModel;
class ConversationView;
class QLabel;
class QPrinter;

// The conversation part that the room and private windows share: the view of the conversation
// model, the coloured hint shown over a hovered link, printing (with the print dialog) and export
// (with the save dialog), all from the model.
class ConversationPane : public QWidget
{
    Q_OBJECT

public:
    // viewName: the object name of the view ("rich_salon", "rich_prive").
    ConversationPane(ConversationModel *model, const QString &viewName, QWidget *parent = nullptr);

    ConversationView *view() const { return m_view; }
    ConversationModel *model() const { return m_model; }
    // The messages the view holds ([General] MaxLignesVue); the model keeps twice as many in memory
    // before older ones go to its spill file. Applies at once to an open conversation.
    void setMessagesShown(int messages);

    // The private window prints "Impression d'un privé" with its own page header.
    void setPrivateConversation(bool on) { m_private = on; }

    // Shows a hint over a link (its rectangle in the view's viewport) for 2.5 seconds, coloured
    // by its word: "rose" pink, "bleu" blue, anything else pale yellow.
    void showLinkHint(const QRect &linkRect, const QString &text, const QString &colourWord);
    void hideLinkHint();

    // Print dialog, then printing (hourglass while the pages are laid out); nothing for an empty
    // conversation. caption: the room's caption or the correspondent's nickname.
    void printWithDialog(const QString &caption);
    // Prints without a dialog; the pages printed.
    int printTo(QPrinter &printer, const QString &caption, int from = 0, int to = 0);

    // The save dialog "Sauvegarder la conversation", then the export in the chosen format
    // (whatever extension the user types).
    void exportWithDialog(const QString &title);
    // Saves with a filter number (1 HTML, 2 RTF, 3 text); a failure shows "Erreur durant
    // l'éxportation".
    bool exportTo(const QString &path, int filterIndex, const QString &title);
    // The filters of the save dialog, in the order of their numbers.
    static QStringList exportFilters();

    // What the user has not seen: left and back (the marker then shows), answered.
    void conversationLeft();
    void conversationReturned();
    void answered();
    const UnreadMarker &unread() const { return m_unread; }

signals:
    // The unread count or marker changed (the tab strip shows the count).
    void unreadChanged();

public:

    // Opens the find bar under the view (the main window's Ctrl+F).
    void openFindBar();

private:
    void showUnread();

    ConversationModel *m_model;
    ConversationView *m_view;
    QLabel *m_linkHint;
    QTimer m_linkHintTimer;
    bool m_private = false;
    class FindBar *m_findBar = nullptr;
    UnreadMarker m_unread;
};
