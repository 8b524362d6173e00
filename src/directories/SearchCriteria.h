#pragma once

#include <QString>
#include <QStringList>

// The three choice lists of the user search and the codes the service expects for them, the line a
// search sends and the name a quick search is stored under.
struct SearchCriteria {
    int type = 0; // 0: nickname begins with, 1: city begins with
    QString text;
    int age = 0;
    int sex = 0;

    static const QStringList &typeTexts();
    static const QStringList &ageTexts();
    static const QStringList &sexTexts();

    // Codes by choice index; an index outside its list gives an empty code.
    static QString typeCode(int index);
    static QString ageCode(int index);
    static QString sexCode(int index);
    // The text of a choice, "?" for an index outside its list.
    static QString choiceText(const QStringList &texts, int index);

    // The chat line of the search (code, text, age code, sex code); empty when a choice has no code.
    // Tabs and line breaks of the text are dropped so the text stays one field.
    QString searchLine() const;
    // "Pseudo:" or "Ville:", the text, ":", the age choice without blanks and "ans", ":", the sex choice.
    QString sectionName() const;

    // The whole text fits the edit (at most this many characters) and a search needs at least two.
    static constexpr int MaxTextLength = 22;
    static constexpr int MinTextLength = 2;
};
