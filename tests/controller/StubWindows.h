/*
 * Test doubles for the controller tests. CountingEdit is an input line that counts the function
 * keys reaching it. StubWindow implements IChildWindow around such an edit, so tests can check key
 * routing, focus, appended text, send targets and close requests without the real windows.
 */
#pragma once

#include "ChildWindow.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

// An input line that counts the function keys it receives.
class CountingEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    int functionKeys = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // F1 through F35 are counted and still passed on, so the edit otherwise behaves as a
        // normal QLineEdit.
        if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35)
            ++functionKeys;
        QLineEdit::keyPressEvent(event);
    }
};

// Stands for the windows that later modules bring (room, private, lists...).
class StubWindow : public QWidget, public IChildWindow
{
public:
    StubWindow(TChildKind kind, const QString &caption)
        : m_kind(kind)
    {
        setWindowTitle(caption);
        input = new CountingEdit(this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(input);
        resize(300, 120);
    }

    TChildKind childKind() const override { return m_kind; }
    bool activityFlag() const override { return m_activity; }
    void setActivityFlag(bool on) override { m_activity = on; }
    void focusForTab(bool) override { input->setFocus(); }
    void appendToInput(const QString &text) override
    {
        // The text is appended after what is already typed, then the cursor is moved to the end
        // without selecting.
        input->setText(input->text() + text);
        input->setFocus();
        input->end(false);
    }
    QString sendTargetName() const override { return windowTitle(); }
    QString sendTargetId() const override
    {
        // Only private windows report an id. The fixed value lets tests see which target a send
        // used.
        return m_kind == TChildKind::Private ? QStringLiteral("4242") : QString();
    }
    // Counts the request instead of closing, so the window stays alive for the test to inspect.
    void closeCommand() override { ++closeCommands; }

    CountingEdit *input = nullptr;
    int closeCommands = 0;

private:
    TChildKind m_kind;
    bool m_activity = false;
};
