/*
 * Maps the search form's choice indices to the codes the service expects and to the texts shown or
 * stored. Each code list runs parallel to its text list, index for index, and one field of the
 * struct picks both. searchLine turns a selection into a chat command, and sectionName turns it
 * into the name a quick search is stored under.
 */
#include "SearchCriteria.h"

#include "ChatCommands.h"
#include "TextUtils.h"

using namespace Qt::StringLiterals;

namespace {

const QStringList kTypeCodes = {u"56"_s, u"58"_s};
// This list has the same length and order as ageTexts(), so ageCode(age) and
// choiceText(ageTexts(), age) describe the same choice.
const QStringList kAgeCodes = {u"-2"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s,  u"5"_s,
                               u"6"_s,  u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"-1"_s};
const QStringList kSexCodes = {u"-2"_s, u"0"_s, u"1"_s, u"-1"_s};

QString codeAt(const QStringList &codes, int index)
{
    // A negative or too-large index gives an empty QString. searchLine reads an empty code as "no
    // search to send".
    return index >= 0 && index < codes.size() ? codes.at(index) : QString();
}

} // namespace

const QStringList &SearchCriteria::typeTexts()
{
    static const QStringList texts = {u"dont le pseudo commence par"_s, u"dont la ville commence par"_s};
    return texts;
}

const QStringList &SearchCriteria::ageTexts()
{
    static const QStringList texts = {u"Indifférent"_s, u"5 - 10 ans"_s,  u"10 - 15 ans"_s, u"15 - 20 ans"_s,
                                      u"20 - 25 ans"_s, u"25 - 30 ans"_s, u"30 - 40 ans"_s, u"40 - 50 ans"_s,
                                      u"50 - 60 ans"_s, u"60 - 70 ans"_s, u"70 et plus"_s,  u"Autre ..."_s};
    return texts;
}

const QStringList &SearchCriteria::sexTexts()
{
    static const QStringList texts = {u"Indifférent"_s, u"Femme"_s, u"Homme"_s, u"Inconnu"_s};
    return texts;
}

QString SearchCriteria::typeCode(int index)
{
    return codeAt(kTypeCodes, index);
}

QString SearchCriteria::ageCode(int index)
{
    return codeAt(kAgeCodes, index);
}

QString SearchCriteria::sexCode(int index)
{
    return codeAt(kSexCodes, index);
}

QString SearchCriteria::choiceText(const QStringList &texts, int index)
{
    return index >= 0 && index < texts.size() ? texts.at(index) : u"?"_s;
}

QString SearchCriteria::searchLine() const
{
    // A bad age or sex index stops the search here, before the type is even looked at.
    const QString ageC = ageCode(age);
    const QString sexC = sexCode(sex);
    if (ageC.isEmpty() || sexC.isEmpty())
        return {};
    if (type == 0)
        return ChatCommands::searchByNick(text, ageC, sexC);
    if (type == 1)
        return ChatCommands::searchByCity(text, ageC, sexC);
    // Any type other than 0 or 1 also gives an empty line.
    return {};
}

QString SearchCriteria::sectionName() const
{
    QString ageText = choiceText(ageTexts(), age);
    // Example: "20 - 25 ans" loses its blanks to become "20-25ans", then loses "ans" to become
    // "20-25". With type 1, text "Par" and sex 1, the name is "Ville:Par:20-25:Femme".
    TextUtils::DeleteAllChar(ageText, u' ');
    TextUtils::DeleteAllText(ageText, u"ans"_s);
    // Every type except 1 is labelled "Pseudo:", including out-of-range types.
    return (type == 1 ? u"Ville:"_s : u"Pseudo:"_s) + text + u':' + ageText + u':' +
           choiceText(sexTexts(), sex);
}
