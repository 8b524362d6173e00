#pragma once

#include "SearchCriteria.h"

#include <QList>
#include <QString>

// One stored quick search as read back.
struct TFastRecherche {
    QString Nom; // section name
    int RecType = 1;
    QString Texte;
    int Age = 1;
    int Sexe = 1;

    SearchCriteria criteria() const { return {RecType, Texte, Age, Sexe}; }
};

// The quick searches of RECRAPIDE.qel: one section per search, named after its criteria, with the
// keys Rec_Type, Texte, Age and Sexe. Nothing is cached.
class QuickSearches
{
public:
    // folder: the data folder.
    explicit QuickSearches(QString folder);

    QList<TFastRecherche> load() const;
    // Stores (or overwrites) the search under its section name.
    [[nodiscard]] bool store(const SearchCriteria &criteria);
    [[nodiscard]] bool erase(const QString &section);

    // The HTML list item of a search; every value is escaped.
    static QString htmlItem(const TFastRecherche &search);
    // The section name of an item: the text between its first "<b>" and its first "</b>".
    static QString sectionOfItem(const QString &html);

    QString fileName() const;

private:
    QString m_folder;
};
