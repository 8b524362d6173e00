#include "ConversationExport.h"

#include "HtmlWriter.h"
#include "RtfWriter.h"

#include <CodePage.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

QString ConversationExport::plainText(const QTextDocument &document)
{
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        line.remove(QChar::ObjectReplacementCharacter);
        line.replace(QChar::LineSeparator, u"\r\n"_s);
        out += line + u"\r\n"_s;
    }
    return out;
}

ConversationExport::Format ConversationExport::formatOfFilter(int filterIndex)
{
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
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"htm"_s || suffix == u"html"_s)
        return Format::Html;
    if (suffix == u"rtf"_s)
        return Format::Rtf;
    return Format::Text;
}

bool ConversationExport::save(const QTextDocument &document, Format format, const QString &path,
                              const QString &title, const QString &picturePrefix)
{
    switch (format) {
    case Format::Html: {
        const HtmlWriter::TPage page = HtmlWriter::write(document, title, picturePrefix);
        const QDir folder = QFileInfo(path).absoluteDir();
        for (const HtmlWriter::TPicture &picture : page.pictures) {
            if (!picture.image.save(folder.filePath(picture.fileName), "PNG"))
                return false;
        }
        return writeAll(path, page.html);
    }
    case Format::Rtf:
        return writeAll(path, RtfWriter::write(document));
    case Format::Text:
        return writeAll(path, CodePage::toWindows1252(plainText(document)));
    }
    return false;
}
