/*
 * Sends a list of lines as chat messages, one line at a time with a pause after each. start checks
 * the target, clamps the pause and calls next; next hands over one line and arms the Pause with a
 * callback that calls next again, until the lines run out, the connection is down or a private
 * correspondent has no identifier, where end resets the sender. stop, end and setPause each bump
 * m_generation, so a callback armed during an earlier run finds a different generation and does
 * nothing. next also checks the generation again after each signal and each hand-over, since a
 * slot or sendLine may call stop or start from inside it.
 */
#include "TextFileSender.h"

#include "ChatCommands.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class TimerPause : public TextFileSender::Pause
{
public:
    TimerPause()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The call may start the next pause, which replaces the stored one.
            const std::function<void()> elapsed = std::move(m_elapsed);
            // A moved-from std::function is valid but its state is unspecified, so it is cleared
            // explicitly to be sure no earlier callback stays stored.
            m_elapsed = nullptr;
            if (elapsed)
                elapsed();
        });
    }
    void start(int milliseconds, std::function<void()> elapsed) override
    {
        m_elapsed = std::move(elapsed);
        m_timer.start(milliseconds);
    }
    void stop() override
    {
        m_timer.stop();
        m_elapsed = nullptr;
    }

private:
    QTimer m_timer;
    std::function<void()> m_elapsed;
};

} // namespace

TextFileSender::TextFileSender(std::function<void(const QString &)> sendLine, std::function<bool()> chatUp,
                               QObject *parent)
    : QObject(parent)
    , m_sendLine(std::move(sendLine))
    , m_chatUp(std::move(chatUp))
    , m_pause(std::make_unique<TimerPause>())
{
}

TextFileSender::~TextFileSender()
{
    m_running = false;
    if (m_pause)
        m_pause->stop();
}

void TextFileSender::setPause(std::unique_ptr<Pause> pause)
{
    if (m_pause)
        m_pause->stop();
    // A null pause falls back to a new TimerPause, so m_pause is never null after this. The
    // generation bump makes any callback armed on the old pause stale.
    m_pause = pause ? std::move(pause) : std::make_unique<TimerPause>();
    m_running = false;
    ++m_generation;
}

bool TextFileSender::isValidTarget(const Target &target)
{
    return target.type == u"Salon"_s || target.type == u"Privé"_s;
}

QStringList TextFileSender::linesOf(const QString &text)
{
    // An empty text gives no lines at all, not one empty line.
    if (text.isEmpty())
        return {};
    QString t = text;
    // "\r\n" is replaced before a lone '\r' so that a Windows line break counts once. For example,
    // "a\r\nb\n" becomes "a\nb\n", which splits into "a", "b" and "", and the trailing empty item
    // is then dropped.
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\r', u'\n');
    t.replace(QChar(QChar::ParagraphSeparator), u'\n');
    t.replace(QChar(QChar::LineSeparator), u'\n');
    QStringList lines = t.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString TextFileSender::lineFor(const Target &target, const QString &line)
{
    QString text = line;
    text.remove(u'\r');
    text.remove(u'\n');
    if (target.type == u"Salon"_s)
        return u"70\t0100"_s + text;
    // The identifier came from the network: it must stay one field of one line.
    return u"72\t"_s + ChatCommands::field(target.id) + u"\t0100"_s + text;
}

QString TextFileSender::targetCaption(const Target &target)
{
    return u"Nom : "_s + target.name + u" Type : "_s + target.type + u" ID : "_s + target.id;
}

void TextFileSender::start(const QStringList &lines, const Target &target, int pauseSeconds)
{
    if (m_running)
        stop();
    if (!isValidTarget(target)) {
        emit message(u"Vous devez d'abord selectionner un salon ou un privé"_s);
        return;
    }
    // Out of range falls back to the minimum: 0 or 7 becomes 1 second, so m_pauseMs is 1000.
    if (pauseSeconds < kMinPause || pauseSeconds > kMaxPause)
        pauseSeconds = kMinPause;
    m_lines = lines;
    m_target = target;
    m_index = 0;
    m_pauseMs = pauseSeconds * 1000;
    m_running = true;
    next();
}

void TextFileSender::stop()
{
    const bool wasRunning = m_running;
    m_running = false;
    ++m_generation;
    if (m_pause)
        m_pause->stop();
    emit captionChanged(targetCaption(m_target));
    if (wasRunning)
        emit finished();
}

void TextFileSender::next()
{
    if (!m_running)
        return;
    if (m_index >= m_lines.size()) {
        end();
        return;
    }
    // The generation of this step, compared after each call that could re-enter stop or start.
    const quint64 generation = m_generation;
    const qsizetype left = m_lines.size() - m_index;
    emit captionChanged(u"Lignes a faire: "_s + QString::number(left) +
                        u".   Cliquez sur Annuler pour interrompre"_s);
    // A slot of the caption may have stopped or restarted the sender.
    if (!m_running || generation != m_generation)
        return;
    // Without a chatUp callback, or with the chat down, the run ends as if the lines were done,
    // and finished is emitted.
    if (!m_chatUp || !m_chatUp()) {
        end();
        return;
    }
    Target target = m_target;
    if (target.type == u"Privé"_s && m_identOf) {
        // After a reconnection the correspondent has another identifier, which may be someone
        // else's old one: the line goes to the person, or not at all.
        target.id = m_identOf(target.name);
        if (target.id.isEmpty()) {
            emit message(u"Envoi interrompu : "_s + target.name + u" n'est pas joignable pour l'instant"_s);
            end();
            return;
        }
    }
    const QString line = lineFor(target, m_lines.at(m_index));
    // The index moves on before sendLine, so the caption's "left" count and any re-entrant call
    // already see this line as sent.
    ++m_index;
    if (m_sendLine)
        m_sendLine(line);
    // Handing the line over may have stopped or restarted the sender.
    if (!m_running || generation != m_generation)
        return;
    // The callback carries this run's generation. If stop, end, setPause or a new start comes
    // before the timeout, the generations differ and the callback does nothing.
    m_pause->start(m_pauseMs, [this, generation] {
        if (generation == m_generation)
            next();
    });
}

// Unlike stop, end always emits finished, because it is reached only from a running send.
void TextFileSender::end()
{
    m_running = false;
    ++m_generation;
    if (m_pause)
        m_pause->stop();
    emit captionChanged(targetCaption(m_target));
    emit finished();
}
