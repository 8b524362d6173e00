#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// A skin: a Qt style sheet and palette colours, described by a skin.ini file in a folder of "Skins"
// (or by the program's built-in "MacPC" skin).
//
//   [Skin]
//   Name=Bleu Nuit
//   Author=...
//   Description=...
//   StyleSheet=style.qss          (a file of the same folder)
//   Dark=1                        (a dark skin: the conversation colours are raised to read on it)
//   [Palette]
//   Window=#1a1a3c                (any of the roles of paletteRoles(), as #rrggbb)
struct TSkin {
    QString folder; // where the style sheet's pictures are looked for
    QString name;
    QString author;
    QString description;
    QString styleSheet;
    QList<std::pair<QString, QString>> palette; // role name, "#rrggbb"
    bool dark = false;                          // declared dark: the conversation adapts its colours
    QString error;                              // why the skin could not be read, empty when it was
};

class SkinFile
{
public:
    // A style sheet larger than this is not one (skins come from the network).
    static constexpr qint64 MaxStyleSheetBytes = 1024 * 1024;

    // The built-in skin "MacPC", a resource of the program.
    static TSkin builtIn();
    // The built-in dark skin "Nuit", the last item of the skins menu.
    static TSkin builtInDark();
    // The colour the conversation is drawn on (the palette's Base, else Window; invalid when the
    // skin sets neither).
    static QColor background(const TSkin &skin);
    // Reads a skin.ini and the style sheet it names. A missing file gives a skin with no style sheet
    // and the error set.
    static TSkin load(const QString &skinIni);
    // The palette roles a skin may set, by name.
    static QStringList paletteRoles();
    // Relative url(...) references of a style sheet point into the skin's folder (Qt would read them
    // from the working folder); references that climb out of the folder are dropped.
    static QString rebaseUrls(const QString &styleSheet, const QString &folder);
};
