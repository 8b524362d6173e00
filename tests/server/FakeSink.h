#pragma once

#include "ChatSink.h"

#include <QList>
#include <QStringList>

// Records what the hub sends to one user.
class FakeSink : public ChatSink
{
public:
    void deliver(const ChatLine &line) override { lines.append(line); }
    void closeSession() override { closed = true; }

    // Lines with that command, in order.
    QList<ChatLine> withCommand(const QString &command) const
    {
        QList<ChatLine> out;
        for (const ChatLine &l : lines) {
            if (l.command == command)
                out.append(l);
        }
        return out;
    }
    // The last line with that command; empty command when none.
    ChatLine last(const QString &command) const
    {
        const QList<ChatLine> all = withCommand(command);
        return all.isEmpty() ? ChatLine() : all.last();
    }
    QStringList commands() const
    {
        QStringList out;
        for (const ChatLine &l : lines)
            out.append(l.command);
        return out;
    }
    void clear() { lines.clear(); }

    QList<ChatLine> lines;
    bool closed = false;
};
