/*
 * Writes the information log into a text document, either at once or by queueing lines until
 * flush(). Each line is cut to MaxLineCharacters first, and service texts then pass through
 * rewriteMailNotice and splitCodes to get their style. Every write is one paragraph inside an edit
 * block, followed by finish(), which turns the addresses of that last paragraph into links.
 */
#include "InfosLog.h"

#include "ChatRenderState.h"
#include "LinkStyler.h"
#include "RenderLimits.h"
#include "TextUtils.h"

#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

QString cut(const QString &text)
{
    // Example: a 600-character text keeps its first 500 characters followed by the cut mark; texts
    // of 500 or fewer pass unchanged.
    if (text.size() <= InfosLog::MaxLineCharacters)
        return text;
    return text.left(InfosLog::MaxLineCharacters) + RenderLimits::CutMark();
}

bool isTwoDigits(const QString &code)
{
    // QChar::isDigit also accepts non-ASCII decimal digits, so the code-point check keeps only '0'
    // to '9'.
    return code.size() == 2 && code.at(0).isDigit() && code.at(1).isDigit() && code.at(0).unicode() < 128 &&
           code.at(1).unicode() < 128;
}

} // namespace

InfosLog::InfosLog(QTextDocument *document)
    : m_view(document)
{
    // The document itself drops its oldest paragraphs past MaxLines; a null document is accepted
    // and left unset.
    if (document)
        document->setMaximumBlockCount(MaxLines);
}

QString InfosLog::rewriteMailNotice(const QString &text)
{
    if (!text.contains(u"toolbar_icon_mail.gif"_s))
        return text;
    QString count;
    // The count is the text between the first <b> and the next </b>, or all of the text after <b>
    // when none closes it, or empty without <b>; splitCodes later reads the leading 0101 as size
    // and colour codes.
    const qsizetype open = text.indexOf(u"<b>"_s);
    if (open >= 0) {
        const qsizetype start = open + 3;
        const qsizetype close = text.indexOf(u"</b>"_s, start);
        count = close >= 0 ? text.mid(start, close - start) : text.mid(start);
    }
    return u"0101Vous avez "_s + count + u" mail(s) non lu(s)"_s;
}

InfosLog::TServiceText InfosLog::splitCodes(const QString &text)
{
    TServiceText out;
    const QString size = text.left(2);
    const QString colour = text.mid(2, 2);
    // Example: "0203Bonjour" gives the style of size 02 and colour 03 with the message "Bonjour";
    // plain "Bonjour" fails the check and is kept whole in the default style.
    if (isTwoDigits(size) && isTwoDigits(colour)) {
        out.style = ChatStyleIndex(size, colour, false);
        out.message = text.mid(4);
    } else {
        out.style = ChatStyleIndex(u"01"_s, u"00"_s, false);
        out.message = text;
    }
    return out;
}

void InfosLog::LogLine(const QString &text, int style)
{
    // One edit block for the whole line: the document is laid out once, when it ends.
    m_view.beginUpdate();
    writeLine(cut(text), style);
    m_view.endUpdate();
}

void InfosLog::LogServiceText(const QString &text, const QString &time, const TRenderOptions &options)
{
    m_view.beginUpdate();
    writeServiceText(cut(text), time, options);
    m_view.endUpdate();
}

void InfosLog::queueLine(const QString &text, int style)
{
    queue({false, cut(text), style, {}, {}});
}

void InfosLog::queueServiceText(const QString &text, const QString &time, const TRenderOptions &options)
{
    queue({true, cut(text), 0, time, options});
}

void InfosLog::queue(Pending line)
{
    m_pending.push_back(std::move(line));
    // The queue keeps the same limit as the document, so a long burst holds only the lines that
    // could still show.
    while (m_pending.size() > size_t(MaxLines))
        m_pending.pop_front();
}

bool InfosLog::flush()
{
    if (m_pending.empty())
        return false;
    // One edit block for every waiting line: the document is laid out once, when it ends.
    m_view.beginUpdate();
    for (const Pending &line : m_pending) {
        if (line.service)
            writeServiceText(line.text, line.time, line.options);
        else
            writeLine(line.text, line.style);
    }
    m_pending.clear();
    m_view.endUpdate();
    return true;
}

void InfosLog::writeLine(const QString &text, int style)
{
    m_view.beginUpdate();
    m_view.startParagraph();
    m_view.appendText(style, text);
    m_view.appendText(0, u" "_s);
    m_view.endUpdate();
    finish();
}

void InfosLog::writeServiceText(const QString &text, const QString &time, const TRenderOptions &options)
{
    // The mail notice is rewritten before the split, so the codes it gains set the style.
    const TServiceText service = splitCodes(rewriteMailNotice(text));
    m_view.beginUpdate();
    m_view.startParagraph();
    m_view.appendText(service.style, u"["_s + time + u"] "_s);
    m_view.appendText(0, u" "_s);
    // Without "http", the whole message goes through the chat renderer. Otherwise each '|' becomes
    // a blank, only the part before the first "http" is rendered, and the rest is appended as
    // plain style-0 text for finish() to link.
    const qsizetype http = service.message.indexOf(u"http"_s);
    if (http < 0) {
        RenderChatText(m_view, service.message, service.style, options);
        m_view.appendText(0, u" "_s);
    } else {
        QString message = service.message;
        TextUtils::ReplaceAllText(message, u"|"_s, u" "_s, true);
        const qsizetype at = message.indexOf(u"http"_s);
        RenderChatText(m_view, message.left(at), service.style, options);
        m_view.appendText(0, message.mid(at));
    }
    m_view.endUpdate();
    finish();
}

void InfosLog::finish()
{
    // Only the last block is styled, because it is the paragraph that was just written.
    QTextDocument *doc = m_view.document();
    if (doc)
        LinkStyler::styleBlock(doc, doc->lastBlock());
}
