#pragma once

#include "ChatTextRenderer.h"

#include <QString>

// What the protection lists window needs of the main window besides the protections themselves
// (IProtections) and the quick notes (IQuickNoteSource). The main window implements it; tests use a
// fake.
class IInfosHost
{
public:
    virtual ~IInfosHost() = default;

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
