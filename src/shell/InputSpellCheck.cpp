#include "InputSpellCheck.h"

#include "ChatCommands.h"
#include "ChatInputLine.h"
#include "ChildWindow.h"
#include "DataFolder.h"
#include "IPrivateWindow.h"
#include "MemberModel.h"
#include "SpellCheckDecorator.h"
#include "SpellChecker.h"
#include "TCaramail.h"
#include "TConfig.h"
#include "TMDITab.h"
#include "Tform_salon.h"
#include "WindowManager.h"

using namespace Qt::StringLiterals;

InputSpellCheck::InputSpellCheck(const QString &dataFolder, const TConfig &config,
                                 const WindowManager &windows, TCaramail &session, QObject *parent)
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
    // The member list changes with these lines, which the dispatcher has handled by now.
    connect(&session, &TCaramail::OnChatEvent, this, [this](const ChatEvents::Event &event) {
        if (std::holds_alternative<ChatEvents::MemberList>(event) ||
            std::holds_alternative<ChatEvents::RoomNotice>(event) ||
            std::holds_alternative<ChatEvents::RoomEntered>(event))
            refreshNicknames();
    });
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
    QStringList nicknames;
    if (const auto *room = qobject_cast<const Tform_salon *>(m_windows.SessionWindow(TChildKind::Room))) {
        nicknames += room->memberModel()->nicknames();
    }
    for (int i = 0; i < m_windows.privateWindowCount(); ++i) {
        if (IPrivateWindow *window = m_windows.privateWindow(i))
            nicknames.append(window->alias());
    }
    nicknames.append(m_session.Identity().Alias());
    m_checker->setNicknames(nicknames);
}
