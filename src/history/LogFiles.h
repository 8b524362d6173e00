#pragma once

#include "ConversationKind.h"

#include <QList>
#include <QString>

#include <optional>

// One conversation log of the data folder.
struct TLogFile {
    TConversationKind kind = TConversationKind::Private;
    QString name; // the room's name or the correspondent's nickname
    QString key;  // the file relative to the logs folder: "bob.log", "salons/Accueil.log"
    QString path; // absolute
};

// The two folders of the logs, found once (finding them looks at the disk).
struct TLogFolders {
    QString logs;  // absolute, clean
    QString rooms; // absolute, clean
};

// Where the conversation logs live: logs/<nickname>.log for private conversations and
// logs/salons/<room>.log for rooms, each name made safe as a file name, so no name from the
// network can lead a log outside its folder.
class LogFiles
{
public:
    static QString logsFolder(const QString &dataFolder);
    static QString roomsFolder(const QString &dataFolder);
    static QString roomLogPath(const QString &dataFolder, const QString &room);
    static QString privateLogPath(const QString &dataFolder, const QString &nickname);

    // Every log of the data folder, private ones first, each folder in name order.
    static QList<TLogFile> list(const QString &dataFolder);
    // A log path of this data folder described, or nothing for any other path (the index reads
    // only the logs of its own folder). name, when given, is the conversation's real name.
    static std::optional<TLogFile> describe(const QString &dataFolder, const QString &path,
                                            const QString &name = QString());
    static TLogFolders folders(const QString &dataFolder);
    // The absolute path of a log key; nothing when the key would leave the logs folder.
    static std::optional<QString> pathOfKey(const QString &dataFolder, const QString &key);
    static std::optional<QString> pathOfKey(const TLogFolders &folders, const QString &key);
    // The conversation name a log's file name stands for: the substitutes of unsafe characters
    // ('%' and two hexadecimal digits) read back. A name cut because of its length stays cut.
    static QString nameFromFileName(const QString &fileName);
};
