#pragma once

#include <QString>
#include <QStringList>

// The scripts of the data folder: each sub-folder of "Scripts" is one script, whose script.ini says
// in section "General", key "Startup" (0 or 1, default 0) whether it starts with the program. The
// program has no script engine: nothing is ever run, only the start-up flag is kept.
class ScriptList
{
public:
    explicit ScriptList(QString folder);

    // The names of the script folders, sorted without regard to case.
    QStringList Scripts() const;
    bool Startup(const QString &script) const;
    // Writes the flag (creating script.ini); false for a name that is not a script folder or when
    // the file cannot be written.
    bool SetStartup(const QString &script, bool on);

    QString scriptsFolder() const;
    QString iniFile(const QString &script) const;

private:
    bool isScript(const QString &script) const;

    QString m_folder;
};
