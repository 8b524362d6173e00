/*
 * A QLineEdit subclass with chat key handling. Up and Down read entries from its SendHistory.
 * Enter and Alt+S are turned into the sendRequested signal. Tab is routed to a NickCompleter, but
 * only once setNickCompletion has supplied both a completer and a nickname source. On focus-in, a
 * deferred step clears any selection and puts the caret at the end.
 */
#include "ChatInputLine.h"

#include "NickCompleter.h"
#include "RoomLine.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

ChatInputLine::ChatInputLine(QWidget *parent)
    : QLineEdit(parent)
{
    // Completions that would pass this limit are dropped in event().
    setMaxLength(RoomLine::MaxTextLength);
}

void ChatInputLine::appendText(const QString &text)
{
    putText(this->text() + text);
}

void ChatInputLine::putText(const QString &text)
{
    setText(text);
    setFocus();
    // end(false) moves the caret without extending a selection.
    end(false);
}

void ChatInputLine::setTextColour(const QColor &colour)
{
    QPalette p = palette();
    // An invalid colour, such as ColorFromName gives for the rainbow, shows as black.
    p.setColor(QPalette::Text, colour.isValid() ? colour : QColor(Qt::black));
    setPalette(p);
}

void ChatInputLine::setNickCompletion(NickCompleter *completer, std::function<QStringList()> nicks)
{
    m_completer = completer;
    m_nicks = std::move(nicks);
}

bool ChatInputLine::event(QEvent *event)
{
    // Tab is taken before the focus moves on with it.
    if (event->type() == QEvent::KeyPress && m_completer && m_nicks) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only a bare Tab (keypad flag ignored) completes; Shift+Tab and other combinations keep
        // moving the focus.
        if (key->key() == Qt::Key_Tab && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (const auto done = m_completer->complete(text(), cursorPosition(), m_nicks())) {
                // A completion longer than maxLength is ignored.
                if (done->text.size() <= maxLength()) {
                    setText(done->text);
                    setCursorPosition(done->cursor);
                }
            }
            // Tab is consumed even when nothing completes, so the focus never leaves the line
            // while completion is set.
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void ChatInputLine::showHistoryEntry(const std::optional<QString> &entry)
{
    if (entry) {
        setText(*entry);
        // Selecting the recalled line lets the next keystroke replace it.
        selectAll();
    } else if (m_beepAtEnd) {
        QApplication::beep();
    }
}

void ChatInputLine::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        showHistoryEntry(m_history.up());
        return;
    case Qt::Key_Down:
        showHistoryEntry(m_history.down());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken here, so that no default button nor the warning beep answers it.
        event->accept();
        emit sendRequested();
        return;
    case Qt::Key_S:
        // Plain S falls through so it is typed.
        if (event->modifiers() & Qt::AltModifier) {
            event->accept();
            emit sendRequested();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void ChatInputLine::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // After the line edit's own handling (which may select everything).
    QTimer::singleShot(0, this, [this] {
        deselect();
        end(false);
    });
}
