#pragma once

#include "ChildWindow.h"
#include "ConversationKind.h"

#include <QWidget>

class QLabel;
class QTextEdit;

// A conversation read back from its log around one line, without a way to write: what opening a
// found line shows when no window of that conversation can show it (a room, a correspondent whose
// private window is closed). The line found is marked and scrolled into view.
class Tform_journal : public QWidget, public IChildWindow
{
    Q_OBJECT

public:
    explicit Tform_journal(QWidget *parent = nullptr);

    TChildKind childKind() const override { return TChildKind::Other; }
    void focusForTab(bool loginInProgress) override;

    // Shows the lines of a log around the line starting at offset; false when the log cannot be
    // read there (the window then says so).
    bool showAround(TConversationKind kind, const QString &conversation, const QString &logPath,
                    qint64 offset);
    // The text of the line found ("" before any).
    QString targetLine() const { return m_target; }

    // Lines shown above and below the line found.
    static constexpr int LinesAround = 100;

private:
    // Controls, named as in a form (their object names too).
    QLabel *label_titre = nullptr;
    QTextEdit *text_journal = nullptr;
    QString m_target;
};
