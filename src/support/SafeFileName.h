#pragma once

#include <QString>

// File names made from names that come from the network (conversation logs are named after the
// correspondent's nickname).
//
// A nickname may hold '/', '\', NUL or other control characters, be empty, be "." or "..", or be
// far longer than a file name may be. Such characters are written as '%' and two hexadecimal digits
// of their Windows-1252 byte (a visible substitute), an empty name becomes a lone '%', a name that
// would read as "." or ".." has its dots written the same way, and an over-long name is cut and
// ends with '~' and eight hexadecimal digits of a hash of the whole name, so different long names
// stay apart. Every other name is kept exactly, so the logs of ordinary nicknames keep their names.
// The result is always one plain entry directly inside the folder it is joined to.
class SafeFileName
{
public:
    // At most this many bytes in the file system's encoding, extension included (the limit of
    // common file systems is 255; a margin is left for temporary names).
    static constexpr int MaxNameBytes = 240;

    // The file name for a name and an extension given with its dot (".log"), or none ("").
    static QString fromName(const QString &name, const QString &extension = QString());
    // The path of that file inside a folder.
    static QString pathInFolder(const QString &folder, const QString &name, const QString &extension);
    // Whether a character is written as a substitute.
    static bool isUnsafe(QChar ch);
};
