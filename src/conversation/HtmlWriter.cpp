#include "HtmlWriter.h"

#include "LinkStyler.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QString cssOf(const QTextCharFormat &f)
{
    QString css;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        css += u"font-family:'"_s + HtmlWriter::escape(families.first()).remove(u'\'') + u"';"_s;
    if (f.fontPointSize() > 0)
        css += u"font-size:"_s + QString::number(f.fontPointSize()) + u"pt;"_s;
    if (f.fontWeight() >= QFont::Bold)
        css += u"font-weight:bold;"_s;
    if (f.fontUnderline())
        css += u"text-decoration:underline;"_s;
    if (f.foreground().style() != Qt::NoBrush)
        css += u"color:"_s + f.foreground().color().name() + u';';
    return css;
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

HtmlWriter::TPage HtmlWriter::write(const QTextDocument &document, const QString &title,
                                    const QString &picturePrefix)
{
    TPage page;
    QHash<QString, QString> pictureFiles; // resource name -> file name
    QString body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const bool centred = block.blockFormat().alignment() & Qt::AlignHCenter;
        body += centred ? u"<p style=\"margin:0;text-align:center\">"_s : u"<p style=\"margin:0\">"_s;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QString name = format.toImageFormat().name();
                QString file = pictureFiles.value(name);
                if (file.isEmpty()) {
                    const QImage image =
                        document.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
                    if (image.isNull())
                        continue;
                    file = picturePrefix + QString::number(page.pictures.size() + 1) + u".png"_s;
                    pictureFiles.insert(name, file);
                    page.pictures.append({file, image});
                }
                // One fragment may hold several copies of the same picture.
                for (int i = 0; i < fragment.length(); ++i)
                    body += u"<img src=\""_s + escape(QString::fromLatin1(QUrl::toPercentEncoding(file))) +
                            u"\" alt=\"\"/>"_s;
                continue;
            }
            const QString text = escape(QString(fragment.text()).remove(QChar::ObjectReplacementCharacter));
            const QString span = u"<span style=\""_s + escape(cssOf(format)) + u"\">"_s + text + u"</span>"_s;
            const QString href = format.anchorHref();
            if (format.isAnchor() && LinkStyler::isAllowedTarget(href))
                body += u"<a href=\""_s + escape(href) + u"\">"_s + span + u"</a>"_s;
            else
                body += span;
        }
        body += u"</p>\n"_s;
    }
    const QString html = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         u"<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
                         u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>\n"
                         u"<title>"_s +
                         escape(title) + u"</title>\n</head>\n<body>\n"_s + body + u"</body>\n</html>\n"_s;
    page.html = html.toUtf8();
    return page;
}
