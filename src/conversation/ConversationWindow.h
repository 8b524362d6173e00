#pragma once

#include "ChatInputLine.h"
#include "ConversationView.h"

#include <ChildWindow.h>

#include <QWidget>

class ConversationModel;
class ConversationPane;
class OfflineInput;
class QLabel;

// What the room and private windows have in common: the conversation as data, its pane (view,
// link hint, printing, export), the input line and the offline banner's waiting line. The child
// window's calls about the conversation and the input go to them here, once for both windows.
class ConversationWindow : public QWidget, public IChildWindow
{
    Q_OBJECT

public:
    ~ConversationWindow() override;

    // IChildWindow
    void focusForTab(bool loginInProgress) override;
    void conversationLeft() override;
    void conversationReturned() override;
    int unreadCount() const override;
    void appendToInput(const QString &text) override;
    void setConnectionLost(bool lost, const QString &notice) override;

    // The conversation as data, and its pane (view, link hint, printing, export).
    ConversationModel *conversationModel() const { return m_model; }
    ConversationPane *conversationPane() const { return m_pane; }
    QLabel *linkHint() const;
    // The offline banner and the line waiting for the chat.
    OfflineInput *offlineInput() const { return m_offline; }

protected:
    // Makes the conversation model; the window builds its controls over it.
    explicit ConversationWindow(QWidget *parent = nullptr);

    // The parts the window built: its pane, its input line and the input's offline waiting line.
    void setConversationParts(ConversationPane *pane, ChatInputLine *input, OfflineInput *offline);

private:
    ConversationModel *m_model;
    ConversationPane *m_pane = nullptr;
    ChatInputLine *m_input = nullptr;
    OfflineInput *m_offline = nullptr;
};
