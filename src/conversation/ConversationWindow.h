#pragma once

#include "ChatInputLine.h"
#include "ConversationView.h"

#include <ChildWindow.h>

#include <QWidget>

class ConversationModel;
class ConversationPane;
class OfflineInput;
class QComboBox;
class QPrinter;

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
    // Brings a message of the model back into the view, at its top, with characters
    // [from, from + length) selected (a found line).
    void showMessage(qint64 id, int from = 0, int length = 0);
    // The offline banner and the line waiting for the chat.
    OfflineInput *offlineInput() const { return m_offline; }

    // Prints the conversation (print dialog); printTo prints without a dialog. The page count.
    void FlatButton2Click();
    int printTo(QPrinter &printer, int from = 0, int to = 0);
    // Export dialog; exportTo saves to a path with a filter number (1 HTML, 2 RTF, 3 text).
    void FlatButton3Click();
    bool exportTo(const QString &path, int filterIndex);

protected:
    // Makes the conversation model; the window builds its controls over it.
    explicit ConversationWindow(QWidget *parent = nullptr);

    // The parts the window built: its pane, its input line and the input's offline waiting line.
    void setConversationParts(ConversationPane *pane, ChatInputLine *input, OfflineInput *offline);
    // The input's style choices, named "combo_taille" and "combo_color": the sizes ("Parler"
    // chosen) and the chat colours with their swatches.
    QComboBox *newSizeChoice();
    QComboBox *newColourChoice();
    // The caption of prints and exports: the room's caption, the correspondent's nickname.
    virtual QString conversationCaption() const = 0;

private:
    ConversationModel *m_model;
    ConversationPane *m_pane = nullptr;
    ChatInputLine *m_input = nullptr;
    OfflineInput *m_offline = nullptr;
};
