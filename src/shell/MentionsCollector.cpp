/*
 * Keeps the latest room lines that mention the user, matched against highlight words read from
 * config.qel. Each shown line goes through roomMessageShown, which appends a match and emits
 * mentionAdded. openWindow and openMention act through the host's callbacks, and openMention maps
 * a list row back to its room and message id.
 */
#include "MentionsCollector.h"

#include "DataFolder.h"
#include "IniFile.h"
#include "Tform_mentions.h"

using namespace Qt::StringLiterals;

MentionsCollector::MentionsCollector(QString dataFolder, Host host, QObject *parent)
    : QObject(parent)
    , m_dataFolder(std::move(dataFolder))
    , m_host(std::move(host))
{
    reloadWords();
}

MentionsCollector::~MentionsCollector()
{
    // The QPointer is null once the window is gone, and deleting null does nothing.
    delete m_window.data();
}

void MentionsCollector::reloadWords()
{
    const IniFile ini(DataFolder::resolve(m_dataFolder, u"config.qel"_s));
    m_matcher.setWords(MentionMatcher::parseWords(ini.readString(u"General"_s, u"MotsSurlignes"_s, {})));
}

void MentionsCollector::roomMessageShown(const QString &room, const QString &alias, const QString &text,
                                         qint64 messageId, const QString &ownAlias)
{
    // The user's own lines are not listed (the room's view marks them).
    if (alias.compare(ownAlias, Qt::CaseInsensitive) == 0)
        return;
    if (!m_matcher.mentions(text, alias))
        return;
    m_mentions.append({QDateTime::currentDateTime(), room, alias, text, messageId});
    // Oldest out first: at MaxMentions 500, the 501st mention drops the first, so the newest 500
    // stay.
    while (m_mentions.size() > MaxMentions)
        m_mentions.removeFirst();
    emit mentionAdded(m_mentions.last());
}

Tform_mentions *MentionsCollector::window() const
{
    return m_window;
}

void MentionsCollector::openWindow()
{
    if (m_window) {
        m_host.selectWindow(m_window);
        return;
    }
    m_window = new Tform_mentions(this);
    m_host.addWindow(m_window);
}

void MentionsCollector::openMention(int index)
{
    if (index < 0 || index >= m_mentions.size())
        return;
    const TMention &m = m_mentions[index];
    m_host.openRoomAt(m.room, m.messageId);
}
