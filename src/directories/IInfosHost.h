#pragma once

#include "ChatTextRenderer.h"

#include <QString>
#include <QStringList>

// What the protection lists window needs of the main window.
class IInfosHost
{
public:
    virtual ~IInfosHost() = default;

    // The session's ignore list and its operations (the ignore toggle sends the chat line).
    virtual QStringList ignoreList() const = 0;
    virtual bool IsIgnored(const QString &alias) const = 0;
    virtual void ToggleIgnore(const QString &alias) = 0;
    // Adds a nickname or pattern to BANS.qel (reloading it first) and ignores the person; the main
    // window then shows the new list with setBannedList.
    virtual void AddBan(const QString &alias) = 0;
    virtual bool HasQuickNote(const QString &pseudo) const = 0;
    // Plays the sound chosen for notices (the Notify sound).
    virtual void PlayNotifySound() = 0;
    // Whether the window's own tab is the selected one; the tab strip's repaint after a mark.
    virtual bool isInfosTabSelected() const = 0;
    virtual void repaintTabs() = 0;
    virtual QString dataFolder() const = 0;
    // The time written at the start of service texts ("hh:mm:ss").
    virtual QString currentTime() const = 0;
    // Which codes of the texts become pictures.
    virtual TRenderOptions renderOptions() const { return TRenderOptions(); }
};
