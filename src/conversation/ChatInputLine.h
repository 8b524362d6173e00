#pragma once

#include "SendHistory.h"

#include <functional>

#include <QLineEdit>

// The input line of the room and private windows: at most 187 characters; Up and Down walk the
// lines sent before, Enter and Alt+S ask to send (without the warning beep), and entering the
// line puts the caret at its end without a selection. What sending means is the window's.
class ChatInputLine : public QLineEdit
{
    Q_OBJECT

public:
    explicit ChatInputLine(QWidget *parent = nullptr);

    SendHistory &history() { return m_history; }
    const SendHistory &history() const { return m_history; }
    // Beep when Up or Down finds no line (the private window does).
    void setBeepAtHistoryEnd(bool on) { m_beepAtEnd = on; }

    // Appends a text, focuses the line and puts the caret at its end.
    void appendText(const QString &text);
    // Replaces the text, focuses the line and puts the caret at its end.
    void putText(const QString &text);
    // The colour of the typed text (the colour choice of the window).
    void setTextColour(const QColor &colour);
    // Tab completes the nickname being typed from the nicknames given (none: Tab moves the focus).
    void setNickCompletion(class NickCompleter *completer, std::function<QStringList()> nicks);

signals:
    void sendRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    void showHistoryEntry(const std::optional<QString> &entry);

    SendHistory m_history;
    bool m_beepAtEnd = false;
    class NickCompleter *m_completer = nullptr;
    std::function<QStringList()> m_nicks;
};
