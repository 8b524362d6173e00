/*
 * Holds what the room and private windows share: the window makes its conversation model at
 * construction, and the subclass later hands over its pane, input line and offline line through
 * setConversationParts. Most other methods forward a child-window call to one of those three
 * parts, so setConversationParts must run before any of them, because the parts start null.
 * Printing and export also pass the subclass's conversationCaption to the pane.
 */
#include "ConversationWindow.h"

#include "ChatColors.h"
#include "ConversationModel.h"
#include "ConversationPane.h"
#include "OfflineInput.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

// The model is parented to this window, so it already exists when the subclass builds its controls
// over it.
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

QComboBox *ConversationWindow::newSizeChoice()
{
    auto *sizes = new QComboBox(this);
    sizes->setObjectName(u"combo_taille"_s);
    sizes->addItems({u"Murmurer"_s, u"Parler"_s, u"Hurler"_s, u"Vague"_s});
    // Index 1 is "Parler", the second of the four sizes.
    sizes->setCurrentIndex(1);
    return sizes;
}

QComboBox *ConversationWindow::newColourChoice()
{
    auto *colours = new QComboBox(this);
    colours->setObjectName(u"combo_color"_s);
    // One entry for each colour code from 0 to kColorCount - 1, in code order, so the entry index
    // matches the code.
    for (int code = 0; code < ChatColors::kColorCount; ++code) {
        const QString name = ChatColors::comboColorName(code);
        colours->addItem(QIcon(QPixmap::fromImage(ChatColors::swatch(name))), name);
    }
    return colours;
}

void ConversationWindow::showMessage(qint64 id, int from, int length)
{
    m_pane->view()->showMessage(id, from, length);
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
    // The unread count is the size of the pane's unread collection.
    return m_pane->unread().count();
}

void ConversationWindow::focusForTab(bool loginInProgress)
{
    // The login state makes no difference: focus always goes to the input line.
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

// --- Printing and export --------------------------------------------------------------------------------

int ConversationWindow::printTo(QPrinter &printer, int from, int to)
{
    return m_pane->printTo(printer, conversationCaption(), from, to);
}

void ConversationWindow::FlatButton2Click()
{
    m_pane->printWithDialog(conversationCaption());
}

bool ConversationWindow::exportTo(const QString &path, int filterIndex)
{
    return m_pane->exportTo(path, filterIndex, conversationCaption());
}

void ConversationWindow::FlatButton3Click()
{
    m_pane->exportWithDialog(conversationCaption());
}
