#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class QPrinter;
class QTextDocument;

// Prints a conversation: 20 mm margins, every page headed, centred 10 pixels above the text, in the
// "mini" style with "Orbelia - Salon "caption" - date - Page n sur total". Used by the room and
// private windows.
class ConversationPrinter
{
public:
    static constexpr double MarginMillimetres = 20.0;

    explicit ConversationPrinter(const QTextDocument &document);

    // Sets the margins and lays the document out for the printer; the number of pages.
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
    const QTextDocument &m_document;
    bool m_private = false;
};
