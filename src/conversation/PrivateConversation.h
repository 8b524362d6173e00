#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

class ConversationModel;
class IChatOutput;
class ICorrespondents;
class IRoomHost;
struct TChatMessage;
struct TConfig;

// The correspondent of a private conversation, as the screening fills it in (fields cut to their
// capacity).
struct TPrivatePeer {
    QString ident; // 20: the identifier the conversation was opened with (the session keeps the current one)
    QString alias; // 35
    QString age;   // 5
    QString sexe;  // 1: "1" man, "0" woman, anything else unknown
    QString ville; // 25
    int number = -1;

    static TPrivatePeer make(const QString &ident, const QString &alias, const QString &age,
                             const QString &sexe, const QString &ville, int number = -1);
};

// The logic of one private conversation, without widgets: the lines written into its model, the
// notices, the log file, what is sent (local and remote macros, the answering machine, the
// extended-functions announcement) and the sounds. The private window drives it.
//
// Everything sent to the correspondent carries the identifier the session knows for them at that
// moment (`correspondents`): nothing goes while there is none, so a line never reaches whoever has
// the correspondent's old identifier after a reconnection.
class PrivateConversation
{
public:
    // What the conversation sends goes to output.
    PrivateConversation(ConversationModel *model, IRoomHost *host, IChatOutput *output,
                        const ICorrespondents *correspondents);

    ConversationModel *model() const { return m_model; }

    void setPeer(const TPrivatePeer &peer) { m_peer = peer; }
    const TPrivatePeer &peer() const { return m_peer; }
    // The correspondent's identifier on this connection; empty while the session does not know it.
    QString currentIdent() const;

    // Where dates and times come from (tests fix them).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    struct TLineResult {
        bool shown = false;
        bool unread = false; // the correspondent wrote while the window was not the active one
    };
    // One line of the conversation: text with its four style digits; own for the user's echo.
    // windowActive: whether the window is the active one (no unread mark then).
    TLineResult ShowPrivateLine(const QString &text, bool own, bool windowActive);

    // A notice paragraph in style 38.
    void AddNotice(const QString &text);
    void ShowBusyNotice(const QString &reason);
    void ShowRefusalNotice(const QString &alias);
    void ShowGoneNotice();
    // "[time] alice s'est reconnecté(e)".
    void ShowBackNotice();
    void ShowIgnoredNotice();
    void ShowFriendGoneNotice();

    enum class SendResult {
        Blank,        // nothing to send: nothing counted nor sent
        Sent,         // the line went out (it shows when the service echoes it)
        Unreachable,  // the correspondent's identifier is not known: nothing counted nor sent
    };
    // The user's send command.
    SendResult SendInput(const QString &typed, const QString &sizeCode, const QString &colourCode);
    // "72", the identifier, the codes and the text without LF, CR, TAB, cut to 187 characters; false
    // when nothing could go (no identifier).
    bool SendPrivateText(const QString &text, const QString &sizeCode, const QString &colourCode);
    // Lines the user sent that the service has not echoed yet, as typed, oldest first: when the
    // service answers that the correspondent left (74), they did not arrive. Taking them forgets them.
    QStringList takeUndelivered();
    // The extended-functions announcement with the configured address and port 8002.
    void SendExtendedAnnouncement();

    // Creation: the end of the stored log (General/AfficheLog) in style 1, with its links, then the
    // session line in style 38. Older lines of the log come back page by page (the model's history).
    void LoadStoredLog();
    // Lines of the log shown at creation; the rest waits in the history.
    static constexpr int LogLinesAtOpening = 200;
    // The message of a line read back from the log: style 1, links styled.
    static TChatMessage logLineMessage(const QString &line, ConversationModel &model);
    // The log of this correspondent: logs/<nickname>.log, the nickname made safe as a file name.
    QString logPath() const;
    // Appends one line (CR LF) to a file, creating it; false when it cannot be written. Line breaks
    // inside the line are written as blanks; a last line cut short by a crash is ended first.
    static bool AppendLogLine(const QString &path, const QString &line);
    // "** Session démarrée le " date " à " time " **".
    QString sessionStartedLine() const;

    // The answering machine's message for a correspondent (RepType 0..3); none for another type.
    static std::optional<QString> answeringMessage(const TConfig &config, const QString &alias,
                                                   const std::function<bool(const QString &)> &isFriend);

    // Process-wide: the next incoming line that would play the text sound plays nothing. Set at
    // program start and when a private window is closed with its close buttons.
    static bool skipSound();
    static void setSkipSound(bool on);

    // The sender link of a line: its tag ("bleu#25 ; H ; Paris") and style.
    static QString senderTag(const QString &sexe, const QString &age, const QString &ville);
    static int senderStyle(const QString &sexe, bool own);

    // The address announced by the extended functions: [General] AdrFonctionsEtendues of config.qel.
    static QString announcedAddress(const QString &dataFolder);
    static constexpr int AnnouncedPort = 8002;
    // Deciphers an announcement's text (after "0102$!!!!%"): address and port, or nothing.
    static std::optional<std::pair<QString, int>> decipherAnnouncement(const QString &dataFolder,
                                                                       const QString &text);

    // The colour and size chosen with each correspondent: session.qel, section "PV_" + nickname.
    struct TStyleChoice {
        int color = 0;
        int size = 1;
    };
    static TStyleChoice loadStyle(const QString &dataFolder, const QString &nickname, int defColor,
                                  int defSize);
    [[nodiscard]] static bool saveStyle(const QString &dataFolder, const QString &nickname, int color,
                                        int size);

    static constexpr int NoticeStyle = 38;
    static constexpr int LogStyle = 1;

private:
    QString timeText() const;
    void log(const QString &line);

    // A line sent and not echoed yet: what was typed, and the text the echo will carry.
    struct Unconfirmed {
        QString typed;
        QString echo;
    };
    static constexpr int MaxUnconfirmed = 20;
    void confirm(const QString &echo);

    IRoomHost *m_host;
    IChatOutput *m_output;
    const ICorrespondents *m_correspondents;
    ConversationModel *m_model;
    QList<Unconfirmed> m_unconfirmed;
    TPrivatePeer m_peer;
    std::function<QDateTime()> m_clock;
};
