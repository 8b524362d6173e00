#pragma once

#include "ChatTextRenderer.h"
#include "DocumentChatView.h"

#include <QString>

#include <deque>

class QTextDocument;

// The information log of the protection lists window: time-stamped notices in the shared chat
// styles, each in its own paragraph, with web addresses made into links. No widgets: the window
// gives it its view's document.
class InfosLog
{
public:
    // The log keeps its newest MaxLines lines (the oldest go first); one line shows at most
    // MaxLineCharacters characters of what it was given, the cut marked. The service's notices are
    // a sentence or two; the log is a narrow pane read at a glance.
    static constexpr int MaxLines = 5000;
    static constexpr qsizetype MaxLineCharacters = 500;

    explicit InfosLog(QTextDocument *document);

    QTextDocument *document() const { return m_view.document(); }

    // A paragraph with the text in a style of the shared table and one blank in style 0.
    void LogLine(const QString &text, int style);
    // A text of the service: its size and colour codes (four digits) give the style; the time goes
    // in front. The mail notice of the service becomes the unread-mail count.
    void LogServiceText(const QString &text, const QString &time,
                        const TRenderOptions &options = TRenderOptions());

    // As LogLine and LogServiceText, but the line waits in memory until flush(): a burst of lines is
    // one edit of the document, laid out once. At most MaxLines lines wait (the oldest go first, as
    // they would go from the log), each already cut to MaxLineCharacters.
    void queueLine(const QString &text, int style);
    void queueServiceText(const QString &text, const QString &time,
                          const TRenderOptions &options = TRenderOptions());
    // Writes the waiting lines, in the order they came, in one edit; false when none waited.
    bool flush();
    qsizetype pendingLines() const { return qsizetype(m_pending.size()); }

    // The unread-mail notice ("toolbar_icon_mail.gif" with the count in bold) as a styled text
    // ("0101Vous avez 3 mail(s) non lu(s)"); any other text unchanged.
    static QString rewriteMailNotice(const QString &text);
    // The style and message of a service text: the codes of its first four characters, or, when
    // they are not two decimal numbers, style 24 (size 1, colour 0) and the whole text.
    struct TServiceText {
        int style = 24;
        QString message;
    };
    static TServiceText splitCodes(const QString &text);

private:
    struct Pending {
        bool service = false;
        QString text;
        int style = 0;
        QString time;
        TRenderOptions options;
    };

    void queue(Pending line);
    void writeLine(const QString &text, int style);
    void writeServiceText(const QString &text, const QString &time, const TRenderOptions &options);
    // Makes the words of the last paragraph that are addresses into links.
    void finish();

    DocumentChatView m_view;
    std::deque<Pending> m_pending;
};
