#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

// The program's message boxes. Tests install a handler so that no modal box blocks them.
class UiMessages
{
public:
    enum class Kind { Information, Warning, Error, Question };

    // Returns true for "Oui" on a question; other kinds return true.
    using Handler = std::function<bool(Kind kind, const QString &title, const QString &text)>;
    // Replaces the boxes (an empty handler restores them).
    static void setHandler(Handler handler);

    static void information(QWidget *parent, const QString &text);
    static void warning(QWidget *parent, const QString &text);
    static void error(QWidget *parent, const QString &text);
    // An error box with its own caption.
    static void error(QWidget *parent, const QString &text, const QString &title);
    static bool question(QWidget *parent, const QString &text);
    // The box show() opens (text shown as plain text, never markup); the caller owns it.
    static QMessageBox *createBox(QWidget *parent, Kind kind, const QString &title, const QString &text);

private:
    static bool show(QWidget *parent, Kind kind, const QString &text, const QString &title = QString());
};
