/*
 * Turns conversation messages into XHTML. Each message becomes one paragraph built from the
 * model's pieces: text pieces become styled spans, wrapped in an anchor when the target is
 * allowed, and pictures become img tags whose source comes from a function the caller passes in.
 * write streams a whole page, caching a file name per picture index and listing each new image for
 * the caller to save. fragment builds paragraphs for a range of messages, with each picture as a
 * base64 PNG data URL, also cached per index. Every text, attribute and source is passed through
 * escape.
 */
#include "HtmlWriter.h"

#include "ChatStyleTable.h"
#include "ConversationModel.h"
#include "LinkStyler.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <QUrl>

#include <climits>

using namespace Qt::StringLiterals;

namespace {

QString cssOf(int style)
{
    const ChatStyleTable &table = style_chat();
    // An unknown style index falls back to style 0.
    const TChatStyle &s = table.style(table.isValid(style) ? style : 0);
    // Single quotes are removed from the font name because the value is wrapped in them.
    QString css = u"font-family:'"_s + HtmlWriter::escape(s.fontName).remove(u'\'') + u"';"_s;
    css += u"font-size:"_s + QString::number(s.pointSize) + u"pt;"_s;
    if (s.bold)
        css += u"font-weight:bold;"_s;
    if (s.underline)
        css += u"text-decoration:underline;"_s;
    css += u"color:"_s + s.color.name() + u';';
    return css;
}

// One message as a paragraph; pictureSource names the picture of an index.
QString paragraph(const ConversationModel &model, const TChatMessage &message,
                  const std::function<QString(int)> &pictureSource, int from = 0, int to = INT_MAX)
{
    QString html = message.paragraphStyle == ChatStyleTable::ParagraphCentered
                       ? u"<p style=\"margin:0;text-align:center\">"_s
                       : u"<p style=\"margin:0\">"_s;
    model.pieces(
        message,
        [&](const TChatPiece &piece) {
            if (piece.isPicture) {
                const QString source = pictureSource(piece.picture);
                // An empty source drops the picture, so no img tag is written.
                if (!source.isEmpty())
                    html += u"<img src=\""_s + HtmlWriter::escape(source) + u"\" alt=\"\"/>"_s;
                return;
            }
            // The CSS is escaped too because it sits inside a double-quoted attribute.
            const QString span = u"<span style=\""_s + HtmlWriter::escape(cssOf(piece.style)) + u"\">"_s +
                                 HtmlWriter::escape(piece.text) + u"</span>"_s;
            // A piece whose href fails isAllowedTarget is written as a plain span without its
            // link.
            if (!piece.href.isEmpty() && LinkStyler::isAllowedTarget(piece.href))
                html += u"<a href=\""_s + HtmlWriter::escape(piece.href) + u"\">"_s + span + u"</a>"_s;
            else
                html += span;
        },
        from, to);
    html += u"</p>\n"_s;
    return html;
}

QString header(const QString &title)
{
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           u"<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
           u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>\n"
           u"<title>"_s +
           HtmlWriter::escape(title) + u"</title>\n</head>\n<body>\n"_s;
}

} // namespace

QString HtmlWriter::escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        case u'"':
            out += u"&quot;"_s;
            break;
        // U+2028, the line separator, becomes an XHTML line break.
        case 0x2028:
            out += u"<br/>"_s;
            break;
        default:
            // Control characters are not allowed in XML text.
            if (c.unicode() >= 0x20 || c == u'\t')
                out += c;
        }
    }
    return out;
}

bool HtmlWriter::write(QIODevice &out, const ConversationModel &model, const QString &title,
                       const QString &picturePrefix, QList<TPicture> &pictures)
{
    QHash<int, QString> files; // picture index -> file name
    auto fileOf = [&](int index) {
        auto it = files.constFind(index);
        if (it != files.cend())
            return *it;
        const QImage image = model.pictures().image(index);
        // A picture the model cannot give is not cached and yields an empty name, so it never gets
        // a file and is asked for again each time it appears.
        if (image.isNull())
            return QString();
        // Numbering continues from the pictures already listed; if two entries were passed in, the
        // next file is prefix + "3.png".
        const QString name = picturePrefix + QString::number(pictures.size() + 1) + u".png"_s;
        pictures.append({name, image});
        files.insert(index, name);
        return name;
    };
    auto put = [&out](const QString &text) {
        const QByteArray bytes = text.toUtf8();
        // A short write counts as a failure.
        return out.write(bytes) == bytes.size();
    };
    bool ok = put(header(title));
    model.forEach([&](qint64, const TChatMessage &message) {
        // put is evaluated before ok, so an earlier failure does not skip this message's write.
        // The callback hands the running result back to forEach.
        ok = put(paragraph(model, message,
                           [&](int index) {
                               const QString file = fileOf(index);
                               // The file name is percent-encoded for use as a relative URL.
                               return file.isEmpty() ? QString()
                                                     : QString::fromLatin1(QUrl::toPercentEncoding(file));
                           })) &&
             ok;
        return ok;
    });
    // The closing tags are written even after a failure, and the result is false if any write
    // failed.
    return put(u"</body>\n</html>\n"_s) && ok;
}

QString HtmlWriter::fragment(const ConversationModel &model, qint64 first, int fromPosition, qint64 last,
                             int toPosition)
{
    QHash<int, QString> sources;
    auto sourceOf = [&](int index) {
        auto it = sources.constFind(index);
        if (it != sources.cend())
            return *it;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        const QImage image = model.pictures().image(index);
        QString source;
        // A picture that cannot be loaded or encoded is cached as an empty source, so it is tried
        // only once per fragment.
        if (!image.isNull() && image.save(&buffer, "PNG"))
            source = u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64());
        sources.insert(index, source);
        return source;
    };
    QString html;
    // last + 1 is passed as the end so that message last is included.
    model.forEach(first, last + 1, [&](qint64 id, const TChatMessage &message) {
        // Only the first message is cut from fromPosition and only the last up to toPosition; when
        // first equals last, both limits apply to that one message.
        html += paragraph(model, message, sourceOf, id == first ? fromPosition : 0,
                          id == last ? toPosition : INT_MAX);
        return true;
    });
    return html;
}
