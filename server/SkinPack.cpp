/*
 * Builds, in memory, a zip archive holding two skins, each a folder with a skin.ini and the
 * style.qss that the ini names. ZipWriter stamps every entry with one fixed time, so build()
 * returns identical bytes on each call.
 */
#include "SkinPack.h"

#include "ZipWriter.h"

using namespace Qt::StringLiterals;

namespace {

QByteArray skinIni(const char *name, const char *description)
{
    // Every line ends with CRLF. The StyleSheet value equals the name of the style.qss entry that
    // build() adds beside each ini.
    return QByteArray("[Skin]\r\nName=") + name + "\r\nAuthor=Orbelia\r\nDescription=" + description +
           "\r\nStyleSheet=style.qss\r\n";
}

} // namespace

QByteArray SkinPack::build()
{
    ZipWriter zip;
    // Each folder entry is added before its files. The trailing '/' is what makes ZipWriter treat
    // the name as a folder.
    zip.addFolder(u"Bleu Nuit/"_s);
    zip.addFile(u"Bleu Nuit/skin.ini"_s, skinIni("Bleu Nuit", "Fonds sombres et bleus"));
    zip.addFile(u"Bleu Nuit/style.qss"_s,
                "QWidget { background-color: #1a1a3c; color: #e6e6ff; }\n"
                "QLineEdit, QTextEdit, QListView, QListWidget, QTextBrowser {\n"
                "    background-color: #25254f; color: #ffffff; border: 1px solid #4a4a8c; }\n"
                "QPushButton { background-color: #2f2f6a; border: 1px solid #6a6ab0; padding: 3px 10px; }\n"
                "QPushButton:hover { background-color: #3c3c88; }\n"
                "QTabBar::tab { background: #25254f; padding: 4px 10px; }\n"
                "QTabBar::tab:selected { background: #3c3c88; }\n"
                "QMenuBar, QMenu { background-color: #1a1a3c; color: #e6e6ff; }\n"
                "QMenu::item:selected { background-color: #3c3c88; }\n");
    zip.addFolder(u"Rose Bonbon/"_s);
    zip.addFile(u"Rose Bonbon/skin.ini"_s, skinIni("Rose Bonbon", "Tons roses et clairs"));
    zip.addFile(u"Rose Bonbon/style.qss"_s,
                "QWidget { background-color: #fff0f7; color: #4a1030; }\n"
                "QLineEdit, QTextEdit, QListView, QListWidget, QTextBrowser {\n"
                "    background-color: #ffffff; border: 1px solid #e08ab8; }\n"
                "QPushButton { background-color: #ffd0e6; border: 1px solid #c8609a; padding: 3px 10px; }\n"
                "QPushButton:hover { background-color: #ffb8da; }\n"
                "QTabBar::tab { background: #ffe0ef; padding: 4px 10px; }\n"
                "QTabBar::tab:selected { background: #ffb8da; }\n");
    // The archive is complete only once finish() has appended the central directory and end record
    // after the last entry.
    return zip.finish();
}
