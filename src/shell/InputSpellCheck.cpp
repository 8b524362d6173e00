#include "InputSpellCheck.h"

#include "ChatCommands.h"
#include "ChatInputLine.h"
#include "ChildWindow.h"
#include "DataFolder.h"
#include "IPrivateWindow.h"
#include "MemberModel.h"
#include "SpellCheckDecorator.h"
#include "SpellChecker.h"
#include "ChatSession.h"
#include "CommandDispatcher.h"
#include "ISessionPort.h"
#include "TChatIdentity.h"
#include "TConfig.h"
#include "TMDITab.h"
#include "Tform_salon.h"
#include "WindowManager.h"

using namespace Qt::StringLiterals;

InputSpellCheck::InputSpellCheck(const QString &dataFolder, const TConfig &config,
                                 const WindowManager &windows, ChatSession &session, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_windows(windows)
    , m_session(session)
{
    m_checker = new SpellChecker(DataFolder::resolve(dataFolder, QString::fromUtf16(PersonalFileName)), this);
    followConfig();
    // Reading the dictionary takes a moment: the program starts without waiting for it.
    m_checker->loadInBackground();
    connect(windows.tabStrip(), &TMDITab::tabsChanged, this, [this] {
        attachToWindows();
        refreshNicknames();
    });
    // The room's members change (the room window, which follows the session first, shows them now):
    // the nicknames are read again once the turn's lines are handled.
    m_refreshLater.setSingleShot(true);
    m_refreshLater.setInterval(0);
    connect(&m_refreshLater, &QTimer::timeout, this, &InputSpellCheck::refreshNicknames);
    const auto later = [this] {
        if (!m_refreshLater.isActive())
            m_refreshLater.start();
    };
    CommandDispatcher *changes = &session.dispatcher();
    connect(changes, &CommandDispatcher::roomEntered, this, later);
    connect(changes, &CommandDispatcher::membersAdded, this, later);
    connect(changes, &CommandDispatcher::membersRemoved, this, later);
    attachToWindows();
}

InputSpellCheck::~InputSpellCheck() = default;

void InputSpellCheck::followConfig()
{
    m_checker->setEnabled(m_config.Orthographe);
}

void InputSpellCheck::attachToWindows()
{
    TMDITab *tab = m_windows.tabStrip();
    for (int i = 0; i < tab->count(); ++i) {
        QWidget *window = tab->window(i);
        const auto *child = dynamic_cast<const IChildWindow *>(window);
        if (!child || (child->childKind() != TChildKind::Room && child->childKind() != TChildKind::Private))
            continue;
        const QList<ChatInputLine *> inputs = window->findChildren<ChatInputLine *>();
        for (ChatInputLine *input : inputs)
            SpellCheckDecorator::attach(input, m_checker);
    }
}

void InputSpellCheck::refreshNicknames()
{
    m_refreshLater.stop();
    QStringList nicknames;
    if (const auto *room = qobject_cast<const Tform_salon *>(m_windows.SessionWindow(TChildKind::Room))) {
        nicknames += room->memberModel()->nicknames();
    }
    for (int i = 0; i < m_windows.privateWindowCount(); ++i) {
        if (IPrivateWindow *window = m_windows.privateWindow(i))
            nicknames.append(window->alias());
    }
    nicknames.append(m_session.port().Identity().Alias());
    m_checker->setNicknames(nicknames);
}
