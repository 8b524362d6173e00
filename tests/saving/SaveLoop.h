#pragma once

#include "IdentityStore.h"
#include "TConfig.h"

#include <QString>

// What the save loop writes, shared by the loop and the test that checks the files it leaves: every
// value of a generation names that generation, so a file that mixes two saves shows it.
namespace SaveLoop {

inline const QString kAlias = QStringLiteral("Moi");
inline const QString kDay = QStringLiteral("01/01/2030");
inline const QString kCorrespondent = QStringLiteral("Anne");

inline TConfig preferences(qint64 generation)
{
    const QString g = QString::number(generation);
    TConfig v;
    v.DefColor = int(generation % 11);
    v.DefTaille = int(generation % 4);
    v.Police = QStringLiteral("Police ") + g;
    v.Image = QStringLiteral("fond-") + g + QStringLiteral(".png");
    v.TimeOccupe = int(generation % 60);
    v.AfficheFiltre = generation % 2;
    v.Revenge = generation % 3;
    v.AdrIDV2 = QStringLiteral("hote-") + g;
    v.PortID = g;
    v.ProxyHTTPAdr = QStringLiteral("proxy-") + g;
    for (size_t i = 0; i < v.F.size(); ++i)
        v.F[i] = QStringLiteral("Phrase %1 de la generation %2").arg(i).arg(g);
    v.RepType = int(generation % 3);
    v.RepMsgGeneral = QStringLiteral("Absent ") + g;
    v.RepMsgAmis = QStringLiteral("Absent pour les amis ") + g;
    v.RepMsgPerso = QStringLiteral("Absent perso ") + g;
    for (qint64 k = 0; k <= generation % 4; ++k)
        v.RepPerso.append(QStringLiteral("Pseudo%1=reponse %2").arg(k).arg(g));
    return v;
}

inline TSavedIdentity identity(qint64 generation)
{
    const QString g = QString::number(generation);
    TSavedIdentity id;
    id.Alias = kAlias;
    id.Pseudo = QStringLiteral("pseudo") + g;
    id.Age = QString::number(generation % 100);
    id.Sexe = generation % 2 ? QStringLiteral("Homme") : QStringLiteral("Femme");
    id.Ville = QStringLiteral("Ville ") + g;
    id.Salon = QStringLiteral("Salon ") + g;
    id.Status = QStringLiteral("statut ") + g;
    id.Amis = generation % 2;
    return id;
}

inline QString password(qint64 generation)
{
    return QStringLiteral("secret") + QString::number(generation);
}

// Line n of the private log: long, so that a kill can land in the middle of writing it.
inline QString logLine(qint64 n)
{
    return QStringLiteral("[12:00:00] Anne> ligne %1 ").arg(n) +
           QString(200000, QChar(u'a' + char16_t(n % 26)));
}

} // namespace SaveLoop
