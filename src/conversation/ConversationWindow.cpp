#include "ConversationWindow.h"

#include "ConversationModel.h"
#include "ConversationPane.h"
#include "OfflineInput.h"

ConversationWindow::ConversationWindow(QWidget *parent)
    : QWidget(parent)
    , m_model(new ConversationModel(this))
{
}

ConversationWindow::~ConversationWindow() = default;

void ConversationWindow::setConversationParts(ConversationPane *pane, ChatInputLine *input,
                                              OfflineInput *offline)
{
    m_pane = pane;
    m_input = input;
    m_offline = offline;
}

QLabel *ConversationWindow::linkHint() const
{
    return m_pane->linkHint();
}

void ConversationWindow::conversationLeft()
{
    m_pane->conversationLeft();
}

void ConversationWindow::conversationReturned()
{
    m_pane->conversationReturned();
}

int ConversationWindow::unreadCount() const
{
    return m_pane->unread().count();
}

void ConversationWindow::focusForTab(bool loginInProgress)
{
    Q_UNUSED(loginInProgress);
    m_input->setFocus();
}

void ConversationWindow::appendToInput(const QString &text)
{
    m_input->appendText(text);
}

void ConversationWindow::setConnectionLost(bool lost, const QString &notice)
{
    m_offline->setConnectionLost(lost, notice);
}
