#pragma once

#include "TextFileSender.h"

#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The text-file sender window: a text, typed or loaded from a file, sent line by line to the
// current room or private conversation with a pause after each line. A tool window that stays on
// top; "Quitter" hides it.
class tform_ascii : public QWidget
{
    Q_OBJECT

public:
    // What the window needs of the main window: the current target, the send cache, and whether
    // the chat connection is up.
    struct Host {
        std::function<TextFileSender::Target()> currentTarget;
        std::function<void(const QString &)> sendLine;
        std::function<bool()> chatUp;
        // The identifier of a private conversation's correspondent now, by nickname (optional).
        std::function<QString(const QString &)> privateIdent;
    };

    explicit tform_ascii(Host host, QWidget *parent = nullptr);

    TextFileSender &sender() { return *m_sender; }

    // Messages and file errors go to a message box; tests observe them instead.
    void setMessageHandler(std::function<void(const QString &)> show) { m_showMessage = std::move(show); }
    // The file dialogs (save: true for the save dialog); an empty answer is a cancelled dialog.
    void setFileChooser(std::function<QString(bool save)> choose) { m_chooseFile = std::move(choose); }

    // Handlers.
    void FormShow();
    void ButOkClick();
    void ButAnnulerClick();
    void ButQuitterClick();
    void BoutonChargerClick();
    void BoutonSauverClick();
    // Replace the memo by a file's text / write the memo's lines; false (reported) on failure.
    bool loadFile(const QString &path);
    bool saveFile(const QString &path);
    // The memo's lines as they are sent (in the program's code page).
    QStringList memoLines() const;

protected:
    void showEvent(QShowEvent *event) override;
    // Closing the window stops a running send as "Quitter" does: nothing goes on out of sight.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void showMessage(const QString &text);
    QString chooseFile(bool save);

    // Controls, as the form names them.
    QPlainTextEdit *Flatmemo1 = nullptr;
    QSpinBox *VitesseSec = nullptr;
    QPushButton *ButOk = nullptr;
    QPushButton *ButAnnuler = nullptr;
    QPushButton *ButQuitter = nullptr;
    QPushButton *BoutonCharger = nullptr;
    QPushButton *BoutonSauver = nullptr;

    Host m_host;
    TextFileSender *m_sender;
    std::function<void(const QString &)> m_showMessage;
    std::function<QString(bool)> m_chooseFile;
};
