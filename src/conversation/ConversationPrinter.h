#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class ConversationModel;
class QPrinter;

// Prints a conversation from its model, every message with its colours and pictures whatever a
// view shows: 20 mm margins, every page headed, centred 10 pixels above the text, in the "mini"
// style with "Orbelia - Salon "caption" - date - Page n sur total". Messages are laid out one at a
// time (a message longer than a page continues on the next at a line's edge), so a conversation of
// any length prints with little memory. Used by the room and private windows.
class ConversationPrinter
{
public:
    static constexpr double MarginMillimetres = 20.0;

    explicit ConversationPrinter(const ConversationModel &model);

    // Sets the margins and lays the conversation out for the printer; the number of pages.
    int layout(QPrinter &printer);
    // Prints the pages from..to (1-based, 0 for all) with the header; the headers drawn.
    QStringList print(QPrinter &printer, const QString &caption, const QDateTime &when, int from = 0,
                      int to = 0);

    static QString headerText(const QString &caption, const QDateTime &when, int page, int total);
    static QString documentTitle();

    // The private window's title and header ("Orbelia - Privé avec "nickname" - date - Page n sur
    // total") instead of the room's.
    void setPrivateConversation(bool on) { m_private = on; }
    static QString privateHeaderText(const QString &nickname, const QDateTime &when, int page, int total);
    static QString privateDocumentTitle();

private:
    // A part of a message on a page: its lines from..to (in the message's own coordinates), drawn
    // with their top at y on the page.
    struct TSlice {
        qint64 id;
        int page;
        qreal y;
        qreal from;
        qreal to;
    };
    void paginate(QPrinter &printer);

    const ConversationModel &m_model;
    bool m_private = false;
    std::vector<TSlice> m_slices;
    int m_pages = 0;
};
