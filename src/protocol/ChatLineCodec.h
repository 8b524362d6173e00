#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// One chat line, split into its command code and its parameters (program texts).
struct ChatLine {
    QString command;
    QStringList params;
};

// Pure functions between the bytes of one chat line and its parts.
namespace ChatLineCodec {

// Splits one received line (without its line feed; a trailing carriage return is dropped): the
// command is the text before the first tab, the fields are cut at every later tab and decoded
// leniently from UTF-8. Empty fields between tabs are kept; an empty last field is not. A field
// whose last UTF-8 sequence is cut short makes the whole line undecodable (nullopt). Every field
// becomes a text: readers that need only some of them use ChatLineView, which cuts the same way.
std::optional<ChatLine> decode(const char *data, qsizetype size);
std::optional<ChatLine> decode(const QByteArray &line);

// Builds the bytes of a line: the command, each parameter preceded by a tab, in UTF-8, followed by
// a line feed. Fields are written as given: callers strip tabs and line breaks where they must.
QByteArray encode(const QString &command, const QStringList &params);
// A whole line of text (already tab-separated), in UTF-8, followed by a line feed.
QByteArray encodeText(const QString &text);

} // namespace ChatLineCodec
