/*
 * Reads and writes the memo's text files. read refuses oversized files. decode drops a UTF-8
 * byte-order mark, decodes the bytes as UTF-8 or else as Windows-1252, and turns every line break
 * into '\n'. write encodes each line to Windows-1252 and replaces the file through QSaveFile.
 * Failures come back as French text in error together with false.
 */
#include "MemoFile.h"

#include "CodePage.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

// A character outside the basic plane becomes one '?', not one per half of its surrogate pair.
QString oneUnitPerCharacter(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair, such as the two units of an emoji, becomes a single '?' and i skips
        // its low half. A lone surrogate is copied as it is.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += u'?';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString MemoFile::toCodePage(const QString &text)
{
    return CodePage::normalized(oneUnitPerCharacter(text));
}

QString MemoFile::decode(const QByteArray &bytes)
{
    QByteArray data = bytes;
    // The mark is dropped before either decoding, so it never shows up as text.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // The whole buffer is decoded at once, and hasError reports any invalid sequence. In that case
    // the same bytes are reread as Windows-1252, so a file that mixes encodings is read entirely
    // as Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (utf8.hasError())
        text = CodePage::fromWindows1252(data);
    else
        text = toCodePage(text);
    // CR LF is replaced before a lone CR, so each pair gives one '\n' and not two: "a\r\nb\rc"
    // becomes "a\nb\nc".
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

bool MemoFile::read(const QString &path, QString &text, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = u"Impossible de lire le fichier %1 :\n%2"_s.arg(path, file.errorString());
        return false;
    }
    // Checking the reported size first avoids reading a large file at all.
    if (file.size() > kMaxBytes) {
        error = u"Le fichier %1 est trop grand (plus de %2 Mo)."_s.arg(path).arg(kMaxBytes / (1024 * 1024));
        return false;
    }
    // Read one byte more than allowed: a file that grows (or a device without a size) is caught too.
    const QByteArray bytes = file.read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes) {
        error = u"Le fichier %1 est trop grand (plus de %2 Mo)."_s.arg(path).arg(kMaxBytes / (1024 * 1024));
        return false;
    }
    // A read that stopped on an error is refused instead of decoding partial bytes.
    if (file.error() != QFileDevice::NoError) {
        error = u"Impossible de lire le fichier %1 :\n%2"_s.arg(path, file.errorString());
        return false;
    }
    text = decode(bytes);
    return true;
}

bool MemoFile::write(const QString &path, const QStringList &lines, QString &error)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += CodePage::toWindows1252(line);
        // Every line, the last one included, ends with CR LF. An empty list writes an empty file.
        bytes += "\r\n";
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = u"Impossible d'enregistrer le fichier %1 :\n%2"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}
