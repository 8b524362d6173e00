#pragma once

#include <QMetaType>

// The two kinds of kept conversations: a room's lines (logs/salons/<room>.log) and a private
// conversation with one correspondent (logs/<nickname>.log).
enum class TConversationKind { Room = 0, Private = 1 };

Q_DECLARE_METATYPE(TConversationKind)
