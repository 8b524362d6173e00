#pragma once

#include "ChildWindow.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The debug console: every step of the connection, one coloured line each, and a line to send a
// raw chat command. It cannot be closed by the user; the main window releases it.
class Tform_debug : public QWidget, public IChildWindow
{
    Q_OBJECT

public:
    explicit Tform_debug(QWidget *parent = nullptr);

    TChildKind childKind() const override { return TChildKind::Debug; }
    void focusForTab(bool loginInProgress) override;

    // The console is a ring of MaxLines lines: once it holds a tenth more, the oldest go all at once
    // (a flood of lines costs no move of the whole list per line), and a message is cut to
    // MaxLineCharacters characters, so what a peer makes the program log stays bounded.
    static constexpr int MaxLines = 5000;
    static constexpr qsizetype MaxLineCharacters = 4000;

    // Appends a line (message and debug kind number). The newest line stays in view unless the user
    // has scrolled away from the end.
    void AddLine(const QString &message, int kind);
    int lineCount() const;
    // The whole text of a line (message, line feed, kind name).
    QString lineText(int row) const;
    // The whole text of the selected line ("" without a selection).
    QString DetailText() const;

    // Sending is possible only while the session is in its chat state.
    void setChatEnabled(bool enabled);

    void btn_tabClick();
    void btn_effacerClick();
    void btn_detailClick();
    void FlatButton1Click();
    void btn_envoyerClick();

signals:
    // A raw line typed by the user, to send unchanged as one chat line.
    void SendLineRequested(const QString &line);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Controls, by their form names (their object names too).
    QListWidget *list_debug = nullptr;
    QPushButton *btn_tab = nullptr;
    QPushButton *btn_effacer = nullptr;
    QPushButton *btn_detail = nullptr;
    QPushButton *FlatButton1 = nullptr;
    QLineEdit *text_debug = nullptr;
    QPushButton *btn_envoyer = nullptr;
    QCheckBox *Check_debug = nullptr;
};
