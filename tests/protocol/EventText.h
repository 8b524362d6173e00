/*
 * Writes each alternative of ChatEvents::Event as its type name followed by name=value pairs,
 * through std::visit and one if constexpr branch per type. Fields are shown by their decoded text,
 * and numbers, enums and bools by their decimal value, while lists of parameters appear only as
 * their count. A type with no branch reaches a static_assert that depends on the type, so an event
 * added without a way to write it stops the build.
 */
#pragma once

#include "ChatEvents.h"

#include <QString>

#include <type_traits>

// An event written out as one readable text ("RoomMessage ident=1 flag=0 alias=bob text=0101hi
// replayed=0"), so a table of cases states what it expects and a failure shows what came.
inline QString eventText(const ChatEvents::Event &event)
{
    using namespace ChatEvents;
    // Fields are written as the text toString() decodes from them.
    const auto f = [](const ChatField &field) { return field.toString(); };
    // Accepts any type QString::number takes, so sizes come out in decimal, and enums and bools do
    // too once cast to int.
    const auto n = [](auto value) { return QString::number(value); };
    // Every branch returns a QString; branches are tried in order, each matching exactly one
    // decayed event type.
    return std::visit(
        [&](const auto &e) -> QString {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, Unknown>)
                return u"Unknown code=" + n(e.code) + u" command=" + f(e.command) + u" params=" +
                       n(e.params.size());
            else if constexpr (std::is_same_v<T, Malformed>)
                return u"Malformed code=" + n(int(e.code)) + u" required=" + n(e.required) + u" present=" +
                       n(e.present);
            else if constexpr (std::is_same_v<T, Identity>)
                return u"Identity ident=" + f(e.ident) + u" extra1=" + f(e.extra1) + u" extra2=" +
                       f(e.extra2);
            else if constexpr (std::is_same_v<T, ConnectionError>)
                return QStringLiteral("ConnectionError");
            else if constexpr (std::is_same_v<T, AccessRefused>)
                return QStringLiteral("AccessRefused");
            else if constexpr (std::is_same_v<T, IgnoreAck>)
                return u"IgnoreAck result=" + f(e.result) + u" tookEffect=" + n(int(e.tookEffect()));
            else if constexpr (std::is_same_v<T, NoEffect>)
                return QStringLiteral("NoEffect");
            else if constexpr (std::is_same_v<T, RoomEntered>)
                return u"RoomEntered code=" + n(int(e.code)) + u" kind=" + f(e.kind) + u" room=" + f(e.room);
            else if constexpr (std::is_same_v<T, PrivateModeEcho>)
                return u"PrivateModeEcho mode=" + f(e.mode) + u" noNewPrivates=" + n(int(e.noNewPrivates()));
            else if constexpr (std::is_same_v<T, SearchResults>)
                return u"SearchResults byCity=" + n(int(e.byCity)) + u" params=" + n(e.params.size());
            else if constexpr (std::is_same_v<T, RoomMessage>)
                return u"RoomMessage ident=" + f(e.ident) + u" flag=" + f(e.flag) + u" alias=" + f(e.alias) +
                       u" text=" + f(e.text) + u" replayed=" + n(int(e.replayed));
            else if constexpr (std::is_same_v<T, PrivateMessage>)
                return u"PrivateMessage ident=" + f(e.ident) + u" alias=" + f(e.alias) + u" text=" +
                       f(e.text);
            else if constexpr (std::is_same_v<T, PrivateEcho>)
                return u"PrivateEcho ident=" + f(e.ident) + u" alias=" + f(e.alias) + u" text=" + f(e.text) +
                       u" busy=" + n(int(e.busy)) + u" reason=" + f(e.reason);
            else if constexpr (std::is_same_v<T, CorrespondentGone>)
                return u"CorrespondentGone ident=" + f(e.ident);
            else if constexpr (std::is_same_v<T, PrivateRefused>)
                return u"PrivateRefused ident=" + f(e.ident) + u" alias=" + f(e.alias);
            else if constexpr (std::is_same_v<T, RoomNotice>) {
                // The names are indexed by the kind's numeric value, so the kind must be 0, 1 or 2
                // and the names must follow the enum's order.
                const char *kinds[] = {"Ejected", "IgnoredYou", "Other"};
                return u"RoomNotice kind=" + QString::fromLatin1(kinds[int(e.kind)]) + u" alias=" +
                       f(e.alias) + u" by=" + f(e.by);
            } else if constexpr (std::is_same_v<T, ServiceInfo>)
                return u"ServiceInfo text=" + f(e.text);
            else if constexpr (std::is_same_v<T, Profile>)
                return u"Profile ident=" + f(e.ident) + u" age=" + f(e.age) + u" sex=" + f(e.sex) +
                       u" city=" + f(e.city);
            else if constexpr (std::is_same_v<T, OwnStatus>)
                return u"OwnStatus text=" + f(e.text);
            else if constexpr (std::is_same_v<T, MemberList>) {
                // As for RoomNotice, these names must follow the order of the kind's values, 0 to
                // 2.
                const char *kinds[] = {"ListOrArrival", "Departure", "Other"};
                return u"MemberList kind=" + QString::fromLatin1(kinds[int(e.kind)]) + u" moving=" +
                       f(e.movingAlias) + u" params=" + n(e.params.size());
            } else if constexpr (std::is_same_v<T, RoomList>)
                return u"RoomList permanent=" + n(int(e.permanent)) + u" params=" + n(e.params.size());
            else if constexpr (std::is_same_v<T, Welcome>)
                return u"Welcome token=" + f(e.token);
            else if constexpr (std::is_same_v<T, ConnectedCount>)
                return u"ConnectedCount count=" + f(e.count);
            else if constexpr (std::is_same_v<T, FriendPresence>)
                return u"FriendPresence kind=" + f(e.kind) + u" params=" + n(e.params.size());
            else if constexpr (std::is_same_v<T, FriendInfo>)
                return u"FriendInfo kind=" + f(e.kind) + u" params=" + n(e.params.size());
            else if constexpr (std::is_same_v<T, NoRoom>)
                return QStringLiteral("NoRoom");
            else if constexpr (std::is_same_v<T, Ping>)
                return QStringLiteral("Ping");
            else
                static_assert(!sizeof(T), "every event is written out");
        },
        event);
}
