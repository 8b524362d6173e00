#pragma once

#include <QByteArray>

// The skins archive offered on the maker's site: one folder per skin, each with its skin.ini and
// its Qt style sheet. Built in memory at start.
//
//   <Skin name>/skin.ini    [Skin] Name=..., Author=..., StyleSheet=style.qss
//   <Skin name>/style.qss
class SkinPack
{
public:
    static QByteArray build();
};
