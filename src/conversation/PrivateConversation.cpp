/*
 * Runs one private conversation with a single peer. It turns received lines, and the service's
 * echo of the user's own lines, into paragraphs of the conversation model, and it sends typed
 * lines through the output as private commands. Shown lines are appended to a log file named after
 * the peer's alias. ShowPrivateLine handles every incoming line; for own lines it calls confirm,
 * which removes the matching entry that SendInput recorded, so takeUndelivered returns only lines
 * never echoed. The host supplies settings, identity, sounds and the data folder, and the
 * correspondents interface maps the alias to the current ident; each send is skipped while that
 * ident is empty.
 */
#include "PrivateConversation.h"

#include "ChatCommands.h"
#include "ChatRenderState.h"
#include "ChatStyleTable.h"
#include "ChatTextRenderer.h"
#include "ConversationModel.h"
#include "IChatOutput.h"
#include "ICorrespondents.h"
#include "IRoomHost.h"
#include "LinkStyler.h"
#include "LogHistory.h"
#include "MessageBuilder.h"
#include "RenderLimits.h"
#include "RoomConversation.h"
#include "RoomLine.h"

#include <CodePage.h>
#include <DataFolder.h>
#include <IniFile.h>
#include <PasswordCipher.h>
#include <SafeFileName.h>
#include <SoundChoices.h>
#include <TConfig.h>
#include <TMacros.h>

#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Received lines starting with this prefix carry an enciphered address announcement rather than a
// message.
const QString kAnnouncement = u"0102$!!!!%"_s;
// Used when the stored address is absent or is not a dotted IPv4 address.
const QString kDefaultAnnouncedAddress = u"192.168.0.10"_s;

// The macros of the private window are those of the main window, asked through its host.
TMacros::Expand macrosOf(const IRoomHost *host)
{
    return [host](const QString &name) { return host->ExpandMacro(name); };
}

// Link styles of the sender by sex code; own lines add kOwnStep, so an own blue sender uses 73 +
// 12 = 85.
constexpr int kStyleBlue = 73;
constexpr int kStylePink = 76;
constexpr int kStyleGreen = 79;
constexpr int kOwnStep = 12;

// Shared by every conversation in the process; while true, the next correspondent line plays no
// sound and clears it.
bool s_skipSound = true;

bool isAnnouncedAddress(const QString &text)
{
    static const QRegularExpression ipv4(
        u"^((25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)\\.){3}(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)$"_s);
    return ipv4.match(text).hasMatch();
}

} // namespace

TPrivatePeer TPrivatePeer::make(const QString &ident, const QString &alias, const QString &age,
                                const QString &sexe, const QString &ville, int number)
{
    // Fields are cut to fixed widths; sexe keeps two characters only after a leading "-", so "-1"
    // stays "-1" and "10" becomes "1".
    return {ident.left(20), alias.left(35), age.left(5), sexe.left(1) == u"-"_s ? sexe.left(2) : sexe.left(1),
            ville.left(25), number};
}

PrivateConversation::PrivateConversation(ConversationModel *model, IRoomHost *host, IChatOutput *output,
                                         const ICorrespondents *correspondents)
    : m_host(host)
    , m_output(output)
    , m_correspondents(correspondents)
    , m_model(model)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

QString PrivateConversation::currentIdent() const
{
    // Looked up on each call by alias, so it follows the peer's current ident; empty without a
    // correspondents interface.
    return m_correspondents ? m_correspondents->currentIdent(m_peer.alias) : QString();
}

bool PrivateConversation::skipSound()
{
    return s_skipSound;
}

void PrivateConversation::setSkipSound(bool on)
{
    s_skipSound = on;
}

QString PrivateConversation::timeText() const
{
    return m_clock().time().toString(u"HH:mm:ss"_s);
}

QString PrivateConversation::sessionStartedLine() const
{
    const QDateTime now = m_clock();
    return u"** Session démarrée le "_s + QLocale().toString(now.date(), QLocale::ShortFormat) + u" à "_s +
           now.time().toString(u"HH:mm:ss"_s) + u" **"_s;
}

QString PrivateConversation::senderTag(const QString &sexe, const QString &age, const QString &ville)
{
    // Sex code "1" gives "bleu#30 ; H ; Lyon" for age "30" and city "Lyon"; any code other than
    // "1" or "0" gives "vert" and "I".
    QString word = u"vert"_s;
    QString letter = u"I"_s;
    if (sexe == u"1"_s) {
        word = u"bleu"_s;
        letter = u"H"_s;
    } else if (sexe == u"0"_s) {
        word = u"rose"_s;
        letter = u"F"_s;
    }
    return word + u'#' + age + u" ; "_s + letter + u" ; "_s + ville;
}

int PrivateConversation::senderStyle(const QString &sexe, bool own)
{
    const int base = sexe == u"1"_s ? kStyleBlue : sexe == u"0"_s ? kStylePink : kStyleGreen;
    return own ? base + kOwnStep : base;
}

QString PrivateConversation::logPath() const
{
    // One file per alias, with the .log extension, in the logs subfolder of the data folder.
    return SafeFileName::pathInFolder(DataFolder::resolve(m_host->dataFolder(), u"logs"_s), m_peer.alias,
                                      u".log"_s);
}

bool PrivateConversation::AppendLogLine(const QString &path, const QString &line)
{
    QFile file(path);
    // ReadWrite lets getChar read the last byte, and Append keeps the write at the end after that
    // seek. Returns false when opening, reading the last byte or writing fails, or when the write
    // is short.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    // One message is one line, whatever its text holds.
    QString text = line;
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    QByteArray bytes = CodePage::toWindows1252(text) + "\r\n";
    // A crash in the middle of the previous line left it without its line end: that line is lost,
    // but it must not swallow this one too.
    char last = '\n';
    // An empty file keeps last at '\n', so no line end is added before its first line.
    if (file.size() > 0 && (!file.seek(file.size() - 1) || !file.getChar(&last)))
        return false;
    if (last != '\n')
        bytes.prepend("\r\n");
    // One write: the line reaches the file whole or, after a crash, cut at its end only.
    return file.write(bytes) == bytes.size();
}

void PrivateConversation::log(const QString &line)
{
    // Nothing is written unless logging is on; a failed write is only reported as debug text, and
    // PrivateLineLogged is not called.
    if (!m_host->config().EnregistreLog)
        return;
    const QString path = logPath();
    if (!AppendLogLine(path, line)) {
        m_host->DebugText(u"Impossible d'écrire le journal "_s + path);
        return;
    }
    m_host->PrivateLineLogged(m_peer.alias, path);
}

void PrivateConversation::AddNotice(const QString &text)
{
    // Without a model, notices are dropped; the text is cut to the length the renderer shows.
    if (!m_model)
        return;
    MessageBuilder message(*m_model, ChatStyleTable::ParagraphLeft);
    message.setTime(m_clock().toMSecsSinceEpoch());
    message.appendText(NoticeStyle, RenderLimits::shownText(text));
    m_model->append(message.take());
}

void PrivateConversation::ShowBusyNotice(const QString &reason)
{
    AddNotice(u"["_s + timeText() + u"] "_s + m_peer.alias + u" est actuellement occupé(e).  Raison: "_s +
              reason);
}

void PrivateConversation::ShowRefusalNotice(const QString &alias)
{
    AddNotice(u"["_s + timeText() + u"] "_s + alias + u" n'accèpte pas les privés"_s);
}

void PrivateConversation::ShowGoneNotice()
{
    AddNotice(u"["_s + timeText() + u"] "_s + m_peer.alias + u" n'est plus connecté(e)"_s);
}

void PrivateConversation::ShowBackNotice()
{
    AddNotice(u"["_s + timeText() + u"] "_s + m_peer.alias + u" s'est reconnecté(e)"_s);
}

void PrivateConversation::ShowIgnoredNotice()
{
    AddNotice(u"["_s + timeText() + u"] "_s + m_peer.alias + u" vous a ignoré"_s);
}

void PrivateConversation::ShowFriendGoneNotice()
{
    AddNotice(u"["_s + timeText() + u"] Votre ami(e) "_s + m_peer.alias + u" n'est plus connecté(e)"_s);
}

PrivateConversation::TLineResult PrivateConversation::ShowPrivateLine(const QString &text, bool own,
                                                                      bool windowActive)
{
    // The first four characters of text are two two-character codes for ChatStyleIndex, and the
    // message follows them. Filtered lines return shown false; unread is set only for a peer's
    // line while the window is inactive.
    TLineResult result;
    if (!m_model)
        return result;
    // 1. Notices between clients are never shown.
    if (text.contains(u"::XZV.::"_s) || text.contains(u"!rapJ'utilise"_s))
        return result;
    // 2. The extended-functions announcement.
    if (text.startsWith(kAnnouncement)) {
        // The echo of the user's own announcement is dropped without a notice.
        if (own)
            return result;
        QString rest = text;
        // remove drops every occurrence of the prefix, not only the leading one.
        rest.remove(kAnnouncement);
        // Only whether the announcement deciphers matters here; the address and port are not kept.
        if (decipherAnnouncement(m_host->dataFolder(), rest))
            AddNotice(u"[INFO DCC] "_s + m_peer.alias + u" a activé les fonctions étendues."_s);
        else
            m_host->DebugText(u"Annonce des fonctions étendues illisible de "_s + m_peer.alias);
        return result;
    }
    // 3-4. The sender and its link.
    const QString name = own ? m_host->ownAlias() : m_peer.alias;
    const QString sexe = own ? m_host->ownSexCode() : m_peer.sexe;
    const QString tag = own ? senderTag(sexe, m_host->ownAge(), m_host->ownCity())
                            : senderTag(sexe, m_peer.age, m_peer.ville);
    const int linkStyle = senderStyle(sexe, own);
    // 5. In the no-new-private mode, a conversation the user writes in is kept open.
    if (own) {
        // Matching the echo removes it from the unconfirmed lines, so takeUndelivered will not
        // return it.
        confirm(text);
        const QString ident = currentIdent();
        if (m_host->presenceMode() == 1 && !ident.isEmpty())
            m_output->SendLine(ChatCommands::keepPrivate(ident));
    }
    // 6. The paragraph with the sender item.
    const TConfig &config = m_host->config();
    const QString time = timeText();
    QString linkText = name + u'>';
    if (config.AfficheHeure)
        linkText.prepend(u"["_s + time + u"] "_s);
    MessageBuilder paragraph(*m_model, ChatStyleTable::ParagraphLeft);
    paragraph.setTime(m_clock().toMSecsSinceEpoch());
    paragraph.setSender(name);
    paragraph.appendLink(linkStyle, linkText, RoomConversation::hrefOfTag(tag));
    paragraph.appendText(0, u" "_s);
    // 7. The message, and the remote macro of the correspondent. Only the part of a long text that
    // is shown is read, shown and logged.
    const QString message = RenderLimits::shownText(QStringView(text).mid(4));
    if (!own) {
        // The correspondent's line, with its four-character code, may trigger a macro whose reply
        // goes back as an automatic private answer.
        const auto answer = TMacros::RemoteReply(text.left(4) + message, macrosOf(m_host));
        if (const QString ident = currentIdent(); answer && !ident.isEmpty())
            m_output->SendLine(ChatCommands::privateAutoReply(ident, *answer));
    }
    RenderChatText(paragraph, text.mid(4, RenderLimits::MaxShownCharacters + 1),
                   ChatStyleIndex(text.left(2), text.mid(2, 2), false), TRenderOptions::fromConfig(config));
    // 11. Links of the new paragraph (earlier ones were styled when they came).
    TChatMessage shown = paragraph.take();
    LinkStyler::styleMessage(shown, *m_model);
    m_model->append(std::move(shown));
    result.shown = true;
    // 8. The log keeps the time in any case.
    log(u"["_s + time + u"] "_s + name + u"> "_s + message);
    // 10. The correspondent's line: sound, unread mark, attention, answering machine.
    if (!own) {
        // Only the first correspondent line after the flag was set is silent.
        if (s_skipSound) {
            s_skipSound = false;
        } else {
            m_host->PlaySoundFile(m_host->soundChoices().TextePrive());
        }
        result.unread = !windowActive;
        if (!m_host->isApplicationActive())
            m_host->AttentionSignal();
        // In presence mode 3 the answering machine replies to each correspondent line, prefixed
        // with "[Répondeur] ".
        if (m_host->presenceMode() == 3) {
            const auto answer = answeringMessage(config, m_peer.alias,
                                                 [this](const QString &a) { return m_host->IsFriend(a); });
            if (const QString ident = currentIdent(); answer && !ident.isEmpty())
                m_output->SendLine(ChatCommands::privateAutoReply(ident, u"[Répondeur] "_s + *answer));
        }
    }
    return result;
}

PrivateConversation::SendResult PrivateConversation::SendInput(const QString &typed, const QString &sizeCode,
                                                               const QString &colourCode)
{
    // Blank covers a macro that yields nothing and, below, a line whose text trims to empty;
    // Unreachable means the peer has no current ident.
    const auto line = TMacros::LocalSend(typed, sizeCode, colourCode, macrosOf(m_host));
    if (!line)
        return SendResult::Blank;
    if (currentIdent().isEmpty())
        return SendResult::Unreachable;
    // The line counts as typed, before the macro.
    m_host->CountPrivateLine(RoomLine::wordCount(typed));
    if (!SendPrivateText(line->text, line->sizeCode, line->colourCode))
        return SendResult::Blank;
    // At most MaxUnconfirmed lines wait for their echo; the oldest is dropped first. The echo kept
    // is the codes plus the message text, which confirm compares with the received line.
    if (m_unconfirmed.size() >= MaxUnconfirmed)
        m_unconfirmed.removeFirst();
    m_unconfirmed.append({typed, line->sizeCode + line->colourCode + ChatCommands::messageText(line->text)});
    return SendResult::Sent;
}

bool PrivateConversation::SendPrivateText(const QString &text, const QString &sizeCode,
                                          const QString &colourCode)
{
    // Called before the checks, so it runs even when nothing is sent.
    m_host->ReturnFromAutoBusy();
    const QString ident = currentIdent();
    if (text.trimmed().isEmpty() || ident.isEmpty())
        return false;
    m_output->SendLine(ChatCommands::privateMessage(ident, sizeCode + colourCode, text));
    return true;
}

namespace {

// A text as the service passes it on: without control characters.
QString withoutControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Drops characters below 0x20 and DEL, so an echo that lost them still matches.
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x20 && ch.unicode() != 0x7F)
            out.append(ch);
    }
    return out;
}

} // namespace

void PrivateConversation::confirm(const QString &echo)
{
    const QString seen = withoutControls(echo);
    // Only the first match is removed, so two identical sends need two echoes.
    for (qsizetype i = 0; i < m_unconfirmed.size(); ++i) {
        if (withoutControls(m_unconfirmed.at(i).echo) == seen) {
            m_unconfirmed.removeAt(i);
            return;
        }
    }
}

QStringList PrivateConversation::takeUndelivered()
{
    // Returns the lines as typed, before macros, oldest first, and empties the list.
    QStringList typed;
    for (const Unconfirmed &line : std::as_const(m_unconfirmed))
        typed.append(line.typed);
    m_unconfirmed.clear();
    return typed;
}

QString PrivateConversation::announcedAddress(const QString &dataFolder)
{
    // Read from key AdrFonctionsEtendues, section General, of config.qel, trimmed before the
    // check.
    const QString stored = IniFile(DataFolder::resolve(dataFolder, u"config.qel"_s))
                               .readString(u"General"_s, u"AdrFonctionsEtendues"_s, kDefaultAnnouncedAddress)
                               .trimmed();
    return isAnnouncedAddress(stored) ? stored : kDefaultAnnouncedAddress;
}

void PrivateConversation::SendExtendedAnnouncement()
{
    const PasswordCipher cipher(PasswordCipher::keyFromSettings(m_host->dataFolder()));
    // The plain text is "address;port", enciphered with the key derived from the settings.
    const QString plain = announcedAddress(m_host->dataFolder()) + u';' + QString::number(AnnouncedPort);
    if (const QString ident = currentIdent(); !ident.isEmpty())
        m_output->SendLine(ChatCommands::privateAutoReply(ident, u"$!!!!%"_s + cipher.encipher(plain)));
}

std::optional<std::pair<QString, int>> PrivateConversation::decipherAnnouncement(const QString &dataFolder,
                                                                                 const QString &text)
{
    const PasswordCipher cipher(PasswordCipher::keyFromSettings(dataFolder));
    QString plain;
    // Texts over 512 characters, or that fail to decipher, are refused.
    if (text.size() > 512 || !cipher.decipher(text.trimmed(), plain))
        return std::nullopt;
    const qsizetype semicolon = plain.indexOf(u';');
    if (semicolon < 0)
        return std::nullopt;
    const QString address = plain.left(semicolon);
    bool ok = false;
    const int port = plain.mid(semicolon + 1).toInt(&ok);
    if (!ok || port < 1 || port > 65535 || !isAnnouncedAddress(address))
        return std::nullopt;
    return std::pair{address, port};
}

TChatMessage PrivateConversation::logLineMessage(const QString &line, ConversationModel &model)
{
    // Stored log lines get no time and use LogStyle; LogHistory calls this to build each paragraph
    // it loads.
    MessageBuilder message(model, ChatStyleTable::ParagraphLeft);
    message.appendText(LogStyle, RenderLimits::shownText(line));
    TChatMessage built = message.take();
    LinkStyler::styleMessage(built, model);
    return built;
}

void PrivateConversation::LoadStoredLog()
{
    // History is loaded only when stored logs are shown and the file exists; the session notice
    // follows it in every case.
    if (m_model && m_host->config().AfficheLog && QFile::exists(logPath())) {
        m_model->setHistory(std::make_unique<LogHistory>(logPath(), &PrivateConversation::logLineMessage));
        m_model->loadOlder(LogLinesAtOpening);
    }
    AddNotice(sessionStartedLine());
}

std::optional<QString>
PrivateConversation::answeringMessage(const TConfig &config, const QString &alias,
                                      const std::function<bool(const QString &)> &isFriend)
{
    // Type 0 always gives the general message; 1 the friends message to friends; 2 the personal
    // one to aliases in RepPerso; 3 tries personal, then friends, then general; other types give
    // no answer.
    const bool personal = config.RepPerso.contains(alias);
    switch (config.RepType) {
    case 0:
        return config.RepMsgGeneral;
    case 1:
        return isFriend(alias) ? config.RepMsgAmis : config.RepMsgGeneral;
    case 2:
        return personal ? config.RepMsgPerso : config.RepMsgGeneral;
    case 3:
        return personal ? config.RepMsgPerso : isFriend(alias) ? config.RepMsgAmis : config.RepMsgGeneral;
    default:
        return std::nullopt;
    }
}

PrivateConversation::TStyleChoice
PrivateConversation::loadStyle(const QString &dataFolder, const QString &nickname, int defColor, int defSize)
{
    const IniFile ini(DataFolder::resolve(dataFolder, u"session.qel"_s));
    const QString section = u"PV_"_s + nickname;
    TStyleChoice choice{defColor, defSize};
    // Defaults stay when the nickname's section is absent; a negative size becomes 1 rather than
    // defSize, so a stored -1 loads as 1.
    if (ini.sectionExists(section)) {
        choice.color = ini.readInteger(section, u"Combo_Color"_s, defColor);
        choice.size = ini.readInteger(section, u"Combo_Taille"_s, defSize);
    }
    if (choice.size < 0)
        choice.size = 1;
    return choice;
}

bool PrivateConversation::saveStyle(const QString &dataFolder, const QString &nickname, int color, int size)
{
    IniFile ini(DataFolder::resolve(dataFolder, u"session.qel"_s));
    const QString section = u"PV_"_s + nickname;
    // True only if both writes succeed; when the colour write fails, the size is not written.
    return ini.writeInteger(section, u"Combo_Color"_s, color) &&
           ini.writeInteger(section, u"Combo_Taille"_s, size);
}
