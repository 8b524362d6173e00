/*
 * Declares the protection lists window's host. Its overrides answer through a main window held by
 * reference, and it owns nothing.
 */
#pragma once

#include "IInfosHost.h"

class Tform_main;

// The main window as the protection lists window sees it.
class InfosHost : public IInfosHost
{
public:
    explicit InfosHost(Tform_main &main);

    QStringList ignoreList() const override;
    bool IsIgnored(const QString &alias) const override;
    void ToggleIgnore(const QString &alias) override;
    void AddBan(const QString &alias) override;
    bool HasQuickNote(const QString &pseudo) const override;
    void PlayNotifySound() override;
    bool isInfosTabSelected() const override;
    void repaintTabs() override;
    QString dataFolder() const override;
    QString currentTime() const override;
    TRenderOptions renderOptions() const override;

private:
    // Not owned: the main window must outlive this host.
    Tform_main &m_main;
};
