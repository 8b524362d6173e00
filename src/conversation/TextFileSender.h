#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Sends a text line by line to the room or to a private conversation, one chat message per line,
// with a pause after each line. It runs on the interface thread: each line is handed over from a
// timer, so a stop takes effect before the next line by construction.
class TextFileSender : public QObject
{
    Q_OBJECT

public:
    // Where the lines go: the room ("Salon", identifier "0") or a private conversation ("Privé",
    // the correspondent's identifier).
    struct Target {
        QString name;
        QString type;
        QString id;
    };

    // The pause between two lines. The default one is a single-shot QTimer; tests drive their own.
    class Pause
    {
    public:
        virtual ~Pause() = default;
        virtual void start(int milliseconds, std::function<void()> elapsed) = 0;
        virtual void stop() = 0;
    };

    static constexpr int kMinPause = 1;
    static constexpr int kMaxPause = 5;

    // sendLine hands a line to the send cache; chatUp answers whether the chat connection is up.
    TextFileSender(std::function<void(const QString &)> sendLine, std::function<bool()> chatUp,
                   QObject *parent = nullptr);
    ~TextFileSender() override;

    void setPause(std::unique_ptr<Pause> pause);
    // The identifier a private conversation's correspondent has now, by nickname (empty while the
    // session does not know it). With it, each line to a private conversation goes to the
    // correspondent's identifier of the moment, and the sending stops when there is none; without
    // it, the target's identifier is used.
    void setPrivateIdent(std::function<QString(const QString &)> identOf) { m_identOf = std::move(identOf); }

    // Starts sending the lines (stopping a running send first). pauseSeconds outside 1 to 5 counts
    // as 1.
    void start(const QStringList &lines, const Target &target, int pauseSeconds);
    // Stops at once: no further line is handed over. The caption shows the target.
    void stop();
    bool isRunning() const { return m_running; }

    // The lines of a memo text: an empty text has none, and a final line break does not start a
    // line of its own.
    static QStringList linesOf(const QString &text);
    // The chat line of one text line: the style "0100", the line as it is (tabs included; only line
    // breaks, which would split it, are dropped). The identifier loses its tabs and line breaks.
    static QString lineFor(const Target &target, const QString &line);
    // The caption of an idle sender: "Nom : ... Type : ... ID : ...".
    static QString targetCaption(const Target &target);
    static bool isValidTarget(const Target &target);

signals:
    void captionChanged(const QString &caption);
    // A message for the user (no target chosen).
    void message(const QString &text);
    void finished();

private:
    void next();
    void end();

    std::function<void(const QString &)> m_sendLine;
    std::function<bool()> m_chatUp;
    std::function<QString(const QString &)> m_identOf;
    std::unique_ptr<Pause> m_pause;
    QStringList m_lines;
    Target m_target;
    int m_index = 0;
    int m_pauseMs = 1000;
    bool m_running = false;
    quint64 m_generation = 0;
};
