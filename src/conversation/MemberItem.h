#pragma once

#include "TMembreInfo.h"

#include <QString>

// The text of one member list item: fields separated by line feeds. Field 1 is the nickname (the
// key of hints and quick notes), field 2 the hint colour word, field 3 the hint text. Line breaks
// inside a member's fields are written as blanks, so that no field can shift the others.
class MemberItem
{
public:
    // The item of a member: the hint text "age ; letter ; city, extra" and a final LF; for an
    // ignored member the grey word, "Personne ignorée" and no final LF.
    static QString build(const TMembreInfo &member, const QString &colourWord);
    static QString buildIgnored(const TMembreInfo &member);

    // The record back from an item (fields in item order; missing fields are empty).
    static TMembreInfo parse(const QString &item);
    // The text before the first LF.
    static QString key(const QString &item);
    // Field n (0-based), empty when missing.
    static QString field(const QString &item, int n);

    // "H" for sex "1", "F" for "0", "I" otherwise.
    static QString sexLetter(const QString &sexe);
};
