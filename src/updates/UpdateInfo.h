#pragma once

#include <QString>

// The update information file of the maker's server, read as pure functions.
//
// A text is an information file when its first character is '#'. Two fields of the program may
// appear anywhere in it: "SALON:" (the default meeting room: all the text after the marker, to the
// end of the file) and "INFOSORBE:" (the message shown after login: the text after the marker up to
// the next ';'). The updater's own part is a list of "Key=Value" lines (ended by LF, CR LF or CR)
// before the "SALON:" marker:
//
//   #Orbelia - informations de mise à jour
//   [Orbelia]
//   Version=1.5.0
//   Date=01/02/2027
//   Lien=/telechargement/                     (the page the user is sent to)
//   Fichier=Orbelia-1.5.0.tar.gz              (the name of the new release)
//   INFOSORBE:text;
//   SALON:room
namespace UpdateInfo {

bool isInformation(const QString &text);

// Reads "SALON:" and "INFOSORBE:" into the two values. They are looked for only when the text
// contains "SALON:"; then the message is first emptied and set when "INFOSORBE" occurs. The
// presence tests are exact; the values are taken after the first occurrence of the marker in any
// letter case.
void readFields(const QString &text, QString &defaultRoom, QString &infoMessage);

// What the updater's part announces.
struct Offer {
    QString version; // empty when the text names none
    QString date;
    QString link;     // http or https only; empty otherwise
    QString fileName; // the release's file name, "Orbelia <version>" when not given
};
// A relative link is read against the address the text came from.
Offer readOffer(const QString &text, const QString &baseAddress = QString());

// Compares dotted version numbers by number ("1.10" > "1.9"; missing parts count as 0). An
// unreadable version compares below every readable one.
int compareVersions(const QString &a, const QString &b);

// Whether the offer names a version newer than the running one.
bool isNewer(const Offer &offer, const QString &currentVersion);

} // namespace UpdateInfo
