/*
 * Names menu items by object name: those disabled when the main window starts, those tied to the
 * session, and the display item for each window kind.
 */
#include "MenuState.h"

using namespace Qt::StringLiterals;

QStringList MenuState::disabledAtStart()
{
    return {u"SM_A_Debug"_s,        u"SM_A_Salons"_s,
            u"SM_A_Connectes"_s,    u"SM_A_Infos"_s,
            u"SM_A_Amis"_s,         u"SM_A_Salon"_s,
            u"SM_A_Prives"_s,       u"FonctionnementNormal1"_s,
            u"Pasdenouveaupriv1"_s, u"Occupe1"_s,
            u"Repondeur1"_s,        u"Accedezvotreboitemail1"_s,
            u"Systray1"_s,          u"Concepteurdescripts1"_s};
}

QStringList MenuState::sessionItems()
{
    // Every session item is also in the start list, so they begin disabled until the login enables
    // them.
    return {u"FonctionnementNormal1"_s, u"Pasdenouveaupriv1"_s, u"Occupe1"_s, u"Repondeur1"_s, u"Systray1"_s,
            u"Accedezvotreboitemail1"_s};
}

QString MenuState::displayItemFor(TChildKind kind)
{
    switch (kind) {
    case TChildKind::Debug:
        return u"SM_A_Debug"_s;
    case TChildKind::RoomList:
        return u"SM_A_Salons"_s;
    case TChildKind::UserSearch:
        return u"SM_A_Connectes"_s;
    case TChildKind::Infos:
        return u"SM_A_Infos"_s;
    case TChildKind::Friends:
        return u"SM_A_Amis"_s;
    case TChildKind::Room:
        return u"SM_A_Salon"_s;
    default:
        // Any other kind gets an empty name, so no item is enabled for it.
        return {};
    }
}
