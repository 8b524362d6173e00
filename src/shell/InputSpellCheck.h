#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class SpellChecker;
class ChatSession;
class WindowManager;
struct TConfig;

// The spell check of the room and private input lines in the running program: one checker for every
// input line (the French dictionary, loaded in the background at start, and the personal list
// dictionnaire.qel of the data folder), put on each conversation window's input line as its tab
// comes, told the nicknames of the room as its member list changes (once per turn of the event loop,
// however many member lines came), and switched by the "Orthographe" preference.
class InputSpellCheck : public QObject
{
    Q_OBJECT

public:
    // dataFolder holds the personal list; config is read again at each followConfig; the windows and
    // the session outlive the spell check.
    InputSpellCheck(const QString &dataFolder, const TConfig &config, const WindowManager &windows,
                    ChatSession &session, QObject *parent = nullptr);
    ~InputSpellCheck() override;

    SpellChecker *checker() const { return m_checker; }
    // The personal word list's file name in the data folder.
    static constexpr const char16_t *PersonalFileName = u"dictionnaire.qel";

    // Follows the saved preference (after the preferences dialog saved).
    void followConfig();
    // Puts the spell check on the input lines of every conversation window that lacks it.
    void attachToWindows();
    // The room's nicknames (and the correspondents') are never marked.
    void refreshNicknames();

private:
    const TConfig &m_config;
    const WindowManager &m_windows;
    ChatSession &m_session;
    SpellChecker *m_checker = nullptr;
    // The member lines of a turn ask for one refresh, at its end.
    QTimer m_refreshLater;
};
