/*
 * Shows a read-only window of log lines around one offset. The constructor builds a title label
 * and a plain-text editor. showAround sets the titles, asks ConversationContext::around for up to
 * LinesAround lines on each side of the offset, and inserts one block per line. It shows the
 * target line in bold on a highlight and moves the cursor to it. m_target keeps that line's text
 * for targetLine.
 */
#include "Tform_journal.h"

#include "ConversationContext.h"

#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tform_journal::Tform_journal(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"form_journal"_s);
    setWindowTitle(u"Journal"_s);
    auto *layout = new QVBoxLayout(this);
    label_titre = new QLabel(this);
    label_titre->setObjectName(u"label_titre"_s);
    // Plain text, so a conversation name from the network is shown as written.
    label_titre->setTextFormat(Qt::PlainText);
    text_journal = new QTextEdit(this);
    text_journal->setObjectName(u"text_journal"_s);
    text_journal->setReadOnly(true);
    text_journal->setAcceptRichText(false);
    text_journal->setLineWrapMode(QTextEdit::WidgetWidth);
    layout->addWidget(label_titre);
    layout->addWidget(text_journal, 1);
    resize(640, 420);
}

void Tform_journal::focusForTab(bool loginInProgress)
{
    Q_UNUSED(loginInProgress);
    text_journal->setFocus();
}

bool Tform_journal::showAround(TConversationKind kind, const QString &conversation, const QString &logPath,
                               qint64 offset)
{
    const QString name = kind == TConversationKind::Room ? u"Salon « %1 »"_s.arg(conversation)
                                                         : u"Privé avec %1"_s.arg(conversation);
    setWindowTitle(u"Journal - "_s + name);
    label_titre->setText(name);
    text_journal->clear();
    // Cleared first, so a failed read or a result without a target leaves targetLine empty.
    m_target.clear();
    const QList<TContextLine> lines = ConversationContext::around(logPath, offset, LinesAround, LinesAround);
    // An empty list is taken to mean the log cannot be read. The window shows a notice in place of
    // lines and the call returns false.
    if (lines.isEmpty()) {
        text_journal->setPlainText(u"Le journal de cette conversation ne peut pas être lu."_s);
        return false;
    }
    // Plain text only: what a log holds is shown as written, never read as markup.
    QTextCursor cursor(text_journal->document());
    QTextCharFormat normal;
    QTextCharFormat found;
    found.setFontWeight(QFont::Bold);
    found.setBackground(QColor(255, 236, 140));
    int targetBlock = -1;
    for (int i = 0; i < lines.size(); ++i) {
        // A block is opened before every line but the first, so there is no empty last block and
        // block numbers follow the line indexes.
        if (i > 0)
            cursor.insertBlock();
        if (lines[i].target) {
            // The block number is taken before the text goes in, while the cursor is in the
            // target's own block.
            targetBlock = cursor.blockNumber();
            m_target = lines[i].text;
        }
        cursor.insertText(lines[i].text, lines[i].target ? found : normal);
    }
    if (targetBlock >= 0) {
        // Moving the editor's cursor to that block and then calling ensureCursorVisible scrolls
        // the found line into view.
        QTextCursor at(text_journal->document()->findBlockByNumber(targetBlock));
        text_journal->setTextCursor(at);
        text_journal->ensureCursorVisible();
    }
    return true;
}
