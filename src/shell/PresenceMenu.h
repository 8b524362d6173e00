#pragma once

#include "PresenceModes.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

// The "Privés" menu: the presence modes (one checked), the filters of new private conversations and
// the answering machine's settings. The user's choices go to the presence state; the check marks
// follow the state, so a mode the program enters by itself never runs a handler of the menu.
class PresenceMenu : public QObject
{
    Q_OBJECT

public:
    // Fills `menu`, whose items are named after the program's menu names ("Occupe1"...).
    PresenceMenu(QMenu *menu, PresenceModes &presence);

    // Asks the busy reason (the main window's input box; tests answer instead).
    void setBusyReasonAsker(std::function<QString()> ask) { m_askBusyReason = std::move(ask); }
    // The identifiers of the open private conversations (they stay allowed with no new private).
    void setOpenConversations(std::function<QStringList()> idents) { m_openConversations = std::move(idents); }

signals:
    // "Configuration du répondeur ...".
    void answeringMachineSettingsRequested();

private:
    void chooseMode(PresenceModes::Mode mode);
    void showState();

    PresenceModes &m_presence;
    QAction *m_modes[4] = {};
    QAction *m_noMen = nullptr;
    QAction *m_noWomen = nullptr;
    QAction *m_noUnknown = nullptr;
    std::function<QString()> m_askBusyReason;
    std::function<QStringList()> m_openConversations;
};
