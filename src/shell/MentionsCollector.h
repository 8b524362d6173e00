#pragma once

#include "MentionMatcher.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTreeWidget;
class QWidget;
class Tform_mentions;

// One room line that mentioned the user.
struct TMention {
    QDateTime time;
    QString room;
    QString sender;
    QString line;
    qint64 messageId = -1; // in the room's conversation
};

// The lines of every room that mention the user (their nickname or a highlight word of
// [General] MotsSurlignes in config.qel), newest last, and the "Mentions" window listing them.
class MentionsCollector : public QObject
{
    Q_OBJECT

public:
    struct Host {
        std::function<void(QWidget *)> addWindow;
        std::function<void(QWidget *)> selectWindow;
        // Shows a room's message in the room window (when that room is still the one shown).
        std::function<void(const QString &room, qint64 messageId)> openRoomAt;
    };

    MentionsCollector(QString dataFolder, Host host, QObject *parent = nullptr);
    ~MentionsCollector() override;

    // Reads the highlight words again (at start and when the preferences are saved).
    void reloadWords();
    MentionMatcher &matcher() { return m_matcher; }
    // A room line shown (text without its style digits); own: written by the user.
    void roomMessageShown(const QString &room, const QString &alias, const QString &text, qint64 messageId,
                          const QString &ownAlias);
    const QList<TMention> &mentions() const { return m_mentions; }

    void openWindow();
    Tform_mentions *window() const;
    void openMention(int index);

    static constexpr int MaxMentions = 500;

signals:
    void mentionAdded(const TMention &mention);

private:
    QString m_dataFolder;
    Host m_host;
    MentionMatcher m_matcher;
    QList<TMention> m_mentions;
    QPointer<Tform_mentions> m_window;
};
