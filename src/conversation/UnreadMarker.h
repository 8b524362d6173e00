#pragma once

#include <QtGlobal>

// What the user has not seen of a conversation. When the user leaves it (another tab selected, the
// program sent to the background) what it held counts as seen; messages arriving then are counted
// (the tab shows the count). Back in the conversation, a marker stands before the first message
// not seen; marker and count go when the user answers or reads past the marker.
class UnreadMarker
{
public:
    // The user leaves the conversation; endId: the number after its last message.
    void leave(qint64 endId);
    // The user comes back.
    void comeBack();
    // A message arrived; endId: the number after it.
    void arrived(qint64 endId);
    // The user answered.
    void answered() { clear(); }
    // The first message on screen: a marker above it has been read past.
    void readFrom(qint64 firstOnScreen);
    // The conversation was emptied.
    void clear();

    bool isAway() const { return m_away; }
    // Messages arrived since the user left (0 when none, or once read).
    int count() const { return m_count; }
    // The first message not seen, -1 when no marker is shown.
    qint64 markerId() const { return m_away ? -1 : m_marker; }

private:
    bool m_away = false;
    qint64 m_seenEnd = -1;
    qint64 m_marker = -1;
    int m_count = 0;
};
