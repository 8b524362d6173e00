/*
 * Decodes URL-form bytes into texts: decodeComponent turns '+' into a space and each valid %XX
 * into one byte, then reads the bytes as Windows-1252; parse splits a body into name and value
 * pairs through it, and value and has search those pairs by exact name, the first match winning.
 */
#include "FormDecoder.h"

#include "CodePage.h"

namespace {

// -1 marks a byte that is not a hex digit, so the escape it belongs to is kept as written.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

QString FormDecoder::decodeComponent(const QByteArray &raw)
{
    QByteArray bytes;
    bytes.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        if (c == '+') {
            bytes.append(' ');
        } else if (c == '%' && i + 2 < raw.size() && hexValue(raw.at(i + 1)) >= 0 &&
                   hexValue(raw.at(i + 2)) >= 0) {
            // Example: "%4A" gives 4*16+10 = 74, one byte; "%4" at the end or "%G1" fails the test
            // above, and its '%' is copied as it is.
            bytes.append(static_cast<char>(hexValue(raw.at(i + 1)) * 16 + hexValue(raw.at(i + 2))));
            i += 2;
        } else {
            bytes.append(c); // a lone '%' stays as it is
        }
    }
    return CodePage::fromWindows1252(bytes);
}

QList<QPair<QString, QString>> FormDecoder::parse(const QByteArray &raw)
{
    QList<QPair<QString, QString>> fields;
    for (const QByteArray &item : raw.split('&')) {
        if (item.isEmpty())
            continue;
        const qsizetype eq = item.indexOf('=');
        if (eq < 0)
            fields.append({decodeComponent(item), QString()});
        else
            fields.append({decodeComponent(item.left(eq)), decodeComponent(item.mid(eq + 1))});
    }
    return fields;
}

QString FormDecoder::value(const QList<QPair<QString, QString>> &fields, const QString &name)
{
    for (const auto &f : fields) {
        if (f.first == name)
            return f.second;
    }
    return {};
}

bool FormDecoder::has(const QList<QPair<QString, QString>> &fields, const QString &name)
{
    for (const auto &f : fields) {
        if (f.first == name)
            return true;
    }
    return false;
}
