#include "SafeFileName.h"

#include "CodePage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString escaped(QChar ch)
{
    return u"%"_s + QString::number(CodePage::toByte(ch), 16).toUpper().rightJustified(2, u'0');
}

qsizetype encodedSize(const QString &text)
{
    return QFile::encodeName(text).size();
}

} // namespace

bool SafeFileName::isUnsafe(QChar ch)
{
    const char16_t c = ch.unicode();
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == u'/' || c == u'\\';
}

QString SafeFileName::fromName(const QString &name, const QString &extension)
{
    // One piece per character of the name: the character itself or its substitute.
    QStringList pieces;
    pieces.reserve(name.size());
    for (const QChar ch : name)
        pieces += isUnsafe(ch) ? escaped(ch) : QString(ch);
    QString base = pieces.join(QString());
    if (base.isEmpty())
        base = u"%"_s;

    // The extension comes from the program; it is cleaned all the same.
    QString ext;
    for (const QChar ch : extension)
        ext += isUnsafe(ch) ? escaped(ch) : QString(ch);

    if (encodedSize(base + ext) > MaxNameBytes) {
        const QByteArray hash =
            QCryptographicHash::hash(CodePage::toWindows1252(name), QCryptographicHash::Sha256);
        const QString tail = u"~"_s + QString::fromLatin1(hash.left(4).toHex().toUpper());
        // Whole pieces are kept from the start, so a substitute is never split.
        const qsizetype room = MaxNameBytes - encodedSize(tail + ext);
        qsizetype used = 0;
        qsizetype kept = 0;
        while (kept < pieces.size()) {
            const qsizetype size = encodedSize(pieces[kept]);
            if (used + size > room)
                break;
            used += size;
            ++kept;
        }
        base = QStringList(pieces.mid(0, kept)).join(QString()) + tail;
    }

    QString file = base + ext;
    if (file == u"."_s || file == u".."_s)
        file.replace(u"."_s, u"%2E"_s);
    return file;
}

QString SafeFileName::pathInFolder(const QString &folder, const QString &name, const QString &extension)
{
    // Joined as text: QDir::filePath takes a name that begins with ':' (":-)Bob.log") for a Qt
    // resource path of its own and drops the folder.
    const QString file = fromName(name, extension);
    if (folder.isEmpty())
        return file;
    QString base = QDir::cleanPath(folder);
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + file;
}
