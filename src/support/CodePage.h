#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Conversions between the program's texts and bytes.
//
// Inside the program every text is a QString holding only characters of the Windows-1252 code
// page (the chat's own code page). Files are stored in Windows-1252; the chat line protocol carries
// UTF-8, decoded leniently the way the service's own clients did.
namespace CodePage {

// The Windows-1252 byte of a character, or '?' when the character is not in the code page.
unsigned char toByte(QChar ch);
// The character of a Windows-1252 byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value.
QChar fromByte(unsigned char byte);
// Whether a character belongs to the code page.
bool contains(QChar ch);

QByteArray toWindows1252(const QString &text);
QString fromWindows1252(const QByteArray &bytes);
QString fromWindows1252(const char *data, qsizetype size);

// Replaces every character outside the code page by '?', as the wire and file conversions do.
QString normalized(const QString &text);

// Encodes a program text as UTF-8 for the chat connection.
QByteArray toChatUtf8(const QString &text);

// Decodes one field of a chat line. The length of each sequence is taken from its lead byte
// alone and the following bytes are not checked; a stray continuation byte stands for the code
// point of the same value. A field whose last sequence is cut short cannot be decoded (nullopt).
// The result is converted to the program's code page (characters outside it become '?').
std::optional<QString> fromChatUtf8(const char *data, qsizetype size);
std::optional<QString> fromChatUtf8(const QByteArray &field);
// The same into `out`, which has room for `size` characters (a byte gives at most one): the number
// of characters written, or -1 when the last sequence is cut short.
qsizetype decodeChatUtf8(const char *data, qsizetype size, char16_t *out);

} // namespace CodePage
