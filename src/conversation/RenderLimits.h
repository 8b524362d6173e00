#pragma once

#include <QString>
#include <QStringView>

// How much work one received text may cause, in one place.
//
// A peer (or anybody between the service and this program) can send a room or private line of any
// length made of anything: 500,000 characters of wave text, or nothing but picture codes. Every
// character of rainbow or wave text has a style of its own and every code becomes a picture, so the
// cost of showing a line follows what it holds, not what a person could read. No person types more
// than the input's 187 characters, and a line of the service holds a few hundred at most: the limits
// below are far above any ordinary message and keep the costliest line cheap.
//
// - The text shown for one message is at most MaxShownCharacters; the rest is cut and the cut is
//   marked with CutMark, so the reader sees that something was left out. The log of a private
//   conversation keeps what was shown. A mention (MentionMatcher) is looked for in the shown part
//   only, and a notification carries the shown text.
// - At most MaxPicturesPerMessage picture codes of one text become pictures; later codes show as
//   their characters.
// - Rainbow and wave text give each character a style of its own (each is laid out apart): at most
//   MaxStyledCharacters characters of one text take them, the rest shows in the text's base style.
// - A conversation keeps the images of at most MaxPictureImages different pictures; further ones
//   are drawn again from their codes when shown. It names at most MaxPictureKeys different pictures
//   and MaxLinks different link targets; pictures past that are left out, links show as text.
// - A paragraph holds at most MaxParagraphCharacters characters (notices appended to the last
//   paragraph start a new one long before); a line read back from a conversation log is cut like a
//   message.
// - A room's lines received before its member list wait for it: at most MaxPendingMessages of them
//   (the oldest go), each cut to MaxParagraphCharacters characters.
//
// The other bounds on what one received line costs live with the code they bound:
// - the framer drops a line longer than TCaramail::MaxLineLength (a megabyte) with a warning;
// - the group readers read at most ChatGroups::MaxGroups groups of one member, search, room or
//   friends answer, each field cut to its record's width or ChatGroups::MaxFieldCharacters;
// - a room's member list (MemberModel, session) finds members by identifier and nickname through
//   indexes, places an arrival by a binary search, and sorts a list of many members once, so a list
//   of thousands costs n log n, not n squared, and tells its view one change;
// - the protection lists' log (InfosLog) keeps its newest InfosLog::MaxLines lines, each cut to
//   InfosLog::MaxLineCharacters characters;
// - the debug console (Tform_debug) is a ring of at most Tform_debug::MaxLines lines (plus a tenth,
//   dropped at once), each cut to Tform_debug::MaxLineCharacters characters.
// bench_conversation (BM_WorstMessage, BM_HostileFlood) and bench_controller (BM_DispatcherFlood)
// measure the worst cases; tests/journeys/FloodJourneyTest.cpp plays them from a hostile service.
struct RenderLimits {
    static constexpr qsizetype MaxShownCharacters = 2000;
    static constexpr int MaxPicturesPerMessage = 100;
    static constexpr qsizetype MaxStyledCharacters = 256;
    static constexpr int MaxPictureImages = 1024;
    static constexpr int MaxPictureKeys = 65535;
    static constexpr int MaxLinks = 262144;
    static constexpr qsizetype MaxParagraphCharacters = 8 * MaxShownCharacters;
    // Room lines waiting for the member list: the newest ones, each cut to MaxParagraphCharacters.
    static constexpr int MaxPendingMessages = 500;

    // The mark of a cut text: a blank and a bracketed ellipsis (Windows-1252 has the ellipsis).
    static QString CutMark() { return QStringLiteral(" [\u2026]"); }

    // The part of a text that is shown, and whether the rest was cut.
    static QStringView shownPart(QStringView text, bool *cut = nullptr)
    {
        const bool tooLong = text.size() > MaxShownCharacters;
        if (cut)
            *cut = tooLong;
        return tooLong ? text.left(MaxShownCharacters) : text;
    }
    // The text as shown: its first MaxShownCharacters characters, and the mark when it was cut.
    static QString shownText(QStringView text)
    {
        bool cut = false;
        const QStringView part = shownPart(text, &cut);
        return cut ? part.toString() + CutMark() : part.toString();
    }
};
