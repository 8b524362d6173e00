/*
 * Runs spell checking on the room and private input lines. One SpellChecker, owned by this object,
 * reads the personal list from the data folder and loads its dictionary in the background. Each
 * change of the tab strip attaches it to conversation windows' input lines and rereads nicknames.
 * Room entries and member updates set a zero-interval timer, so many changes in one event-loop
 * turn cause a single nickname refresh.
 */
#include "InputSpellCheck.h"

#include "ChatInputLine.h"
#include "ChatSession.h"
#include "ChildWindow.h"
#include "CommandDispatcher.h"
#include "DataFolder.h"
#include "ISessionPort.h"
#include "MemberModel.h"
#include "SpellCheckDecorator.h"
#include "SpellChecker.h"
#include "TChatIdentity.h"
#include "TConfig.h"
#include "TMDITab.h"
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
    // The preference is applied before loading starts, so a checker switched off is off from the
    // beginning.
    followConfig();
    // Reading the dictionary takes a moment: the program starts without waiting for it.
    m_checker->loadInBackground();
    connect(windows.tabStrip(), &TMDITab::tabsChanged, this, [this] {
        attachToWindows();
        refreshNicknames();
    });
    // The room's members change: the nicknames are read again once the turn's lines are handled.
    m_refreshLater.setSingleShot(true);
    m_refreshLater.setInterval(0);
    connect(&m_refreshLater, &QTimer::timeout, this, &InputSpellCheck::refreshNicknames);
    const auto later = [this] {
        if (!m_refreshLater.isActive())
            m_refreshLater.start();
    };
    CommandDispatcher *changes = &session.dispatcher();
    connect(changes, &CommandDispatcher::roomEntered, this, later);
    connect(&changes->members(), &MemberModel::membersTaken, this, later);
    // Windows already open before this object existed receive the checker here.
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
        // dynamic_cast because IChildWindow is an interface, not a QObject; only room and private
        // windows have lines to check.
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
    // Stopping the timer lets a direct call also stand for a refresh still pending.
    m_refreshLater.stop();
    // The room's members and the open conversations' correspondents, as the session keeps them.
    QStringList nicknames = m_session.dispatcher().members().nicknames();
    nicknames += m_session.dispatcher().correspondents().openAliases();
    // The user's own alias is added too, so it is never marked.
    nicknames.append(m_session.port().Identity().Alias());
    m_checker->setNicknames(nicknames);
}
