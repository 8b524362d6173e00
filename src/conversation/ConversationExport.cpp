/*
 * Writes a conversation model to a file or a string in one of three formats, choosing the format
 * from a save dialog's filter number or from a path's extension. save opens a QSaveFile, hands it
 * to HtmlWriter, RtfWriter or writePlainText, and commits it only when every write succeeded, so a
 * failed export leaves whatever file was at the path as it was.
 */
#include "ConversationExport.h"

#include "ConversationModel.h"
#include "HtmlWriter.h"
#include "RtfWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

bool ConversationExport::writePlainText(QIODevice &out, const ConversationModel &model)
{
    bool ok = true;
    // The visitor returns ok, so the first short write stops forEach and the whole call reports
    // false.
    model.forEach([&](qint64, const TChatMessage &message) {
        // Each message becomes its text bytes plus one line feed: messages "a" and "b" give
        // "a\nb\n".
        const QByteArray line = message.text + '\n';
        ok = out.write(line) == line.size();
        return ok;
    });
    return ok;
}

QString ConversationExport::plainText(const ConversationModel &model)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A QBuffer over a byte array lets the file writer fill memory; the bytes are then decoded as
    // UTF-8.
    writePlainText(buffer, model);
    return QString::fromUtf8(bytes);
}

ConversationExport::Format ConversationExport::formatOfFilter(int filterIndex)
{
    // Any other number, 3 or 0 or a negative one, gives plain text.
    switch (filterIndex) {
    case 1:
        return Format::Html;
    case 2:
        return Format::Rtf;
    default:
        return Format::Text;
    }
}

ConversationExport::Format ConversationExport::formatOfPath(const QString &path)
{
    // The suffix is lowered first, so "Log.HTML" gives Html; a path without a suffix gives Text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"htm"_s || suffix == u"html"_s)
        return Format::Html;
    if (suffix == u"rtf"_s)
        return Format::Rtf;
    return Format::Text;
}

bool ConversationExport::save(const ConversationModel &model, Format format, const QString &path,
                              const QString &title, const QString &picturePrefix)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool ok = false;
    switch (format) {
    case Format::Html: {
        QList<HtmlWriter::TPicture> pictures;
        ok = HtmlWriter::write(file, model, title, picturePrefix, pictures);
        const QDir folder = QFileInfo(path).absoluteDir();
        // Pictures go into the page's folder under the names HtmlWriter chose; once one fails, ok
        // stays false and the later pictures are not saved.
        for (const HtmlWriter::TPicture &picture : std::as_const(pictures))
            ok = ok && picture.image.save(folder.filePath(picture.fileName), "PNG");
        break;
    }
    case Format::Rtf:
        ok = RtfWriter::write(file, model);
        break;
    case Format::Text:
        ok = writePlainText(file, model);
        break;
    }
    if (!ok) {
        // Cancelling discards the temporary file, so the target path keeps its earlier content.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
