#include "RtfWriter.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QByteArray escapeText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == 0x2028) {
            out += "\\line ";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // \uN takes a signed 16-bit number, followed by one replacement character for old readers.
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    return out;
}

QString familyOf(const QTextCharFormat &f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() || families.first().isEmpty() ? u"Arial"_s : families.first();
}

QColor colourOf(const QTextCharFormat &f)
{
    return f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
}

} // namespace

QByteArray RtfWriter::write(const QTextDocument &document)
{
    QStringList fonts;
    QList<QColor> colours;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!fonts.contains(familyOf(f)))
                fonts.append(familyOf(f));
            if (!colours.contains(colourOf(f)))
                colours.append(colourOf(f));
        }
    }
    if (fonts.isEmpty())
        fonts.append(u"Arial"_s);

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        out +=
            "{\\f" + QByteArray::number(i) + "\\fnil " + escapeText(QString(fonts.at(i)).remove(u';')) + ";}";
    out += "}\n{\\colortbl;";
    for (const QColor &c : colours)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ';';
    out += "}\n";

    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        out += (block.blockFormat().alignment() & Qt::AlignHCenter) ? "\\pard\\qc " : "\\pard\\ql ";
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            if (f.isImageFormat()) {
                const QImage image =
                    document.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()))
                        .value<QImage>();
                if (image.isNull())
                    continue;
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                image.save(&buffer, "PNG");
                // Twips: 15 per pixel at 96 dots per inch.
                const QByteArray pict = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) +
                                        "\\pich" + QByteArray::number(image.height()) + "\\picwgoal" +
                                        QByteArray::number(image.width() * 15) + "\\pichgoal" +
                                        QByteArray::number(image.height() * 15) + "\n" + png.toHex() + "}";
                for (int i = 0; i < fragment.length(); ++i)
                    out += pict;
                continue;
            }
            const int size = f.fontPointSize() > 0 ? qRound(f.fontPointSize() * 2) : 20;
            out += "{\\f" + QByteArray::number(fonts.indexOf(familyOf(f))) + "\\fs" +
                   QByteArray::number(size) + "\\cf" + QByteArray::number(colours.indexOf(colourOf(f)) + 1);
            if (f.fontWeight() >= QFont::Bold)
                out += "\\b";
            if (f.fontUnderline())
                out += "\\ul";
            out += ' ' + escapeText(fragment.text()) + '}';
        }
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}
