/*
 * Writes a conversation model as RTF. Tables first gathers the distinct fonts and colours of the
 * style table, in the order they first appear, and the header lists them. Each message then
 * becomes one paragraph, and its runs refer to those lists by index. Each picture is encoded once
 * as a hex PNG group and cached by its index. The result is true only when every write put out all
 * its bytes.
 */
#include "RtfWriter.h"

#include "ChatStyleTable.h"
#include "ConversationModel.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QStringList>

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

// The fonts and colours of every style of the table, numbered as the RTF tables list them.
struct Tables {
    QStringList fonts;
    QList<QColor> colours;
    // Dedup keeps first-seen order, and write() finds indexes with indexOf in the same lists. So
    // an empty font name must map to Arial here exactly as it does there.
    Tables()
    {
        const ChatStyleTable &table = style_chat();
        for (int i = 0; i < table.count(); ++i) {
            const TChatStyle &s = table.style(i);
            const QString font = s.fontName.isEmpty() ? u"Arial"_s : s.fontName;
            if (!fonts.contains(font))
                fonts.append(font);
            if (!colours.contains(s.color))
                colours.append(s.color);
        }
    }
};

} // namespace

bool RtfWriter::write(QIODevice &out, const ConversationModel &model)
{
    const Tables tables;
    QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl";
    for (int i = 0; i < tables.fonts.size(); ++i)
        head += "{\\f" + QByteArray::number(i) + "\\fnil " +
                escapeText(QString(tables.fonts.at(i)).remove(u';')) + ";}";
    // The leading ";" is an empty colour entry 0, which is why run colours are written as index +
    // 1 (the first colour gives \cf1).
    head += "}\n{\\colortbl;";
    for (const QColor &c : tables.colours)
        head += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                QByteArray::number(c.blue()) + ';';
    head += "}\n";
    // ok only records failure; the later paragraphs are still written.
    bool ok = out.write(head) == head.size();

    QHash<int, QByteArray> pictures; // index -> \pict group
    auto pictureOf = [&](int index) {
        auto it = pictures.constFind(index);
        if (it != pictures.cend())
            return *it;
        QByteArray pict;
        const QImage image = model.pictures().image(index);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A null image or a failed encoding leaves pict empty, so the picture is omitted, and that
        // empty result is cached too. Size example: 32 px gives \picw32 and \picwgoal480.
        if (!image.isNull() && image.save(&buffer, "PNG")) {
            // Twips: 15 per pixel at 96 dots per inch.
            pict = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
                   QByteArray::number(image.height()) + "\\picwgoal" +
                   QByteArray::number(image.width() * 15) + "\\pichgoal" +
                   QByteArray::number(image.height() * 15) + "\n" + png.toHex() + "}";
        }
        // A conversation names few pictures; each is encoded once.
        pictures.insert(index, pict);
        return pict;
    };

    const ChatStyleTable &table = style_chat();
    model.forEach([&](qint64, const TChatMessage &message) {
        QByteArray par =
            message.paragraphStyle == ChatStyleTable::ParagraphCentered ? "\\pard\\qc " : "\\pard\\ql ";
        model.pieces(message, [&](const TChatPiece &piece) {
            if (piece.isPicture) {
                par += pictureOf(piece.picture);
                return;
            }
            // An invalid style index falls back to style 0.
            const TChatStyle &s = table.style(table.isValid(piece.style) ? piece.style : 0);
            const QString font = s.fontName.isEmpty() ? u"Arial"_s : s.fontName;
            // \fs counts half-points, so a 10 pt style gives \fs20.
            par += "{\\f" + QByteArray::number(tables.fonts.indexOf(font)) + "\\fs" +
                   QByteArray::number(s.pointSize * 2) + "\\cf" +
                   QByteArray::number(tables.colours.indexOf(s.color) + 1);
            if (s.bold)
                par += "\\b";
            if (s.underline)
                par += "\\ul";
            par += ' ' + escapeText(piece.text) + '}';
        });
        par += "\\par\n";
        // The write comes before ok in the expression, so it still happens after an earlier
        // failure.
        ok = out.write(par) == par.size() && ok;
        return ok;
    });
    return out.write("}\n") == 2 && ok;
}

QByteArray RtfWriter::write(const ConversationModel &model)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer, model);
    return bytes;
}
