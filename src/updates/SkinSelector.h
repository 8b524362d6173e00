#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QActionGroup;
class QMenu;

class QWidget;
class SkinManager;
class SkinsDownload;

// The "Skins" menu: one checkable item per skin folder (and the built-in ones), the skin applied to
// the whole application and kept in config.qel ([General] skin), and the skins download with its
// progress dialog.
class SkinSelector : public QObject
{
    Q_OBJECT

public:
    // folder ends with '/'; debug receives what the download refused.
    SkinSelector(QMenu *menu, QString folder, QWidget *dialogParent, std::function<void(const QString &)> debug);
    ~SkinSelector() override;

    // Scans the skin folders, builds the items and applies the stored skin (or the first one when
    // the stored one is gone).
    void load();
    // The user's choice of an item: applied and stored (a refused write leaves it for this run).
    void choose(int index);
    // Downloads the skins archive from that address and unpacks it into the skins folder; a second
    // call while one runs brings its dialog forward.
    void download(const QString &address);

    QStringList captions() const { return m_captions; }
    int current() const { return m_current; }

private:
    void apply(int index);

    QMenu *m_menu;
    QString m_folder;
    QWidget *m_dialogParent;
    std::function<void(const QString &)> m_debug;
    QActionGroup *m_group;
    QStringList m_captions;
    int m_current = 1;
    std::unique_ptr<SkinManager> m_manager;
    QPointer<SkinsDownload> m_download;
    QPointer<QProgressDialog> m_dialog;
};
