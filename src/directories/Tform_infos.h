#pragma once

#include "ChildWindow.h"
#include "IProtectionLists.h"
#include "InfosLog.h"
#include "ScriptList.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>

class IBanLists;
class IInfosHost;
class IProtections;
class IQuickNoteSource;
class NoteListDelegate;
class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTabWidget;
class TOrbeRichView;

// The protection lists window ("Infos"): the information log on the left, the ignored people, the
// bans, the anti-spam words and the scripts on the right. Its tab carries an attention mark.
class Tform_infos : public QWidget, public IChildWindow, public IProtectionLists
{
    Q_OBJECT

public:
    // The ignores and bans change through protections, the ban and anti-spam lists are the
    // session's (lists); notes tells which people have a quick note.
    Tform_infos(IInfosHost *host, IProtections *protections, IBanLists *lists, const IQuickNoteSource *notes,
                QWidget *parent = nullptr);

    // --- IProtectionLists ------------------------------------------------------------------------------
    void LogLine(const QString &text, int style, bool attention) override;
    void LogServiceText(const QString &text, const QString &tag) override;
    void LoadLists() override;
    void ShowLists() override;

    // --- IChildWindow ----------------------------------------------------------------------------------
    TChildKind childKind() const override { return TChildKind::Infos; }
    bool activityFlag() const override { return m_activity; }
    void setActivityFlag(bool on) override { m_activity = on; }
    void tabSelected() override;

    // Marks the tab, repaints the tab strip and plays the notify sound, unless the tab is selected.
    void CallAttention();
    // The copy of the session's ignore list (made on each activation) and the scripts.
    void RefreshIgnores();
    void RefreshScripts();

    // Handlers.
    void btn_autoriserClick();
    void btn_AjouterBannisClick();
    void SupBannisClick();
    void ButtonAddSpamClick();
    void ButtonSupSpamClick();
    void ScriptPopupPopup();
    void Dmarrageautomatique1Click();
    void Rich_InfosJump(const QString &href);

    // Replace the input box and the opening of links (tests).
    using Ask = std::function<QString(const QString &caption, const QString &prompt)>;
    void setAsk(Ask ask) { m_ask = std::move(ask); }
    void setOpenUrl(std::function<void(const QUrl &)> open) { m_openUrl = std::move(open); }

    InfosLog &log() { return m_log; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void finishLog();
    void showList(QListWidget *list, const QStringList &entries);
    QString ask(const QString &caption, const QString &prompt);
    QString selectedScript() const;
    void scriptItemChanged(QListWidgetItem *item);

    // Controls, as the form names them.
    TOrbeRichView *rich_infos = nullptr;
    QTabWidget *Controls = nullptr;
    QListWidget *list_ignores = nullptr;
    QPushButton *btn_autoriser = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QListWidget *list_bannis = nullptr;
    QPushButton *btn_AjouterBannis = nullptr;
    QPushButton *SupBannis = nullptr;
    QListWidget *List_AntiSpam = nullptr;
    QPushButton *ButtonAddSpam = nullptr;
    QPushButton *ButtonSupSpam = nullptr;
    QListWidget *Script_ListBox = nullptr;
    QMenu *ScriptPopup = nullptr;
    QAction *Dmarrageautomatique1 = nullptr;

    IInfosHost *m_host;
    IProtections *m_protections;
    IBanLists *m_lists;
    const IQuickNoteSource *m_notes;
    InfosLog m_log;
    ScriptList m_scripts;
    bool m_activity = false;
    bool m_fillingScripts = false;
    Ask m_ask;
    std::function<void(const QUrl &)> m_openUrl;
    // The lines of a turn of the event loop are written at its end, in one edit, and the view moves
    // to the newest once, however many lines came.
    QTimer m_followLog;
};
