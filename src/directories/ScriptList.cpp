/*
 * Lists the script folders under the data folder's Scripts directory and reads or writes each
 * one's start-up flag in its script.ini. Nothing is cached: every call rebuilds the paths from
 * m_folder and reads the directory again, so a folder added or removed on disk shows up on the
 * next call.
 */
#include "ScriptList.h"

#include "DataFolder.h"
#include "IniFile.h"
#include "TextUtils.h"

#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

ScriptList::ScriptList(QString folder)
    : m_folder(std::move(folder))
{
}

QString ScriptList::scriptsFolder() const
{
    return DataFolder::resolve(m_folder, u"Scripts"_s);
}

QString ScriptList::iniFile(const QString &script) const
{
    return DataFolder::resolve(scriptsFolder() + u'/' + script, u"script.ini"_s);
}

QStringList ScriptList::Scripts() const
{
    // Only sub-directories count as scripts. NoSort is used because the order is set by the sort
    // just below.
    QStringList names = QDir(scriptsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return TextUtils::foldText(a) < TextUtils::foldText(b);
    });
    return names;
}

bool ScriptList::isScript(const QString &script) const
{
    // An empty name is refused before the directory is read. After that the name must match a
    // listed folder exactly, with case, because QStringList::contains compares case-sensitively by
    // default.
    return !script.isEmpty() && Scripts().contains(script);
}

bool ScriptList::Startup(const QString &script) const
{
    if (!isScript(script))
        return false;
    return IniFile(iniFile(script)).readBool(u"General"_s, u"Startup"_s, false);
}

bool ScriptList::SetStartup(const QString &script, bool on)
{
    // The name is checked first, so SetStartup never writes into a folder that is not among the
    // listed scripts.
    if (!isScript(script))
        return false;
    IniFile ini(iniFile(script));
    return ini.writeBool(u"General"_s, u"Startup"_s, on);
}
