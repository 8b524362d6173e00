#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

// A word of a text that the dictionary does not know.
struct TSpellRange {
    qsizetype start = 0;
    qsizetype length = 0;
    QString word;

    bool contains(qsizetype position) const { return position >= start && position <= start + length; }
    friend bool operator==(const TSpellRange &a, const TSpellRange &b)
    {
        return a.start == b.start && a.length == b.length && a.word == b.word;
    }
};

// Spell checking of what the user types, with Hunspell and the French dictionary of the system,
// plus a personal word list of the data folder (dictionnaire.qel: one word per line, CR LF,
// Windows-1252) that "Ajouter au dictionnaire" appends to.
//
// Never marked: picture and smiley codes, addresses, the nicknames of the room, words glued to a
// digit or an underscore, and one-letter words. Answers for each word are remembered until the
// dictionary changes, so that checking again as the user types costs little.
class SpellChecker : public QObject
{
    Q_OBJECT

public:
    // personalFile: the personal word list (created by the first added word).
    explicit SpellChecker(QString personalFile, QObject *parent = nullptr);
    ~SpellChecker() override;

    // The .aff file of the French dictionary in these folders ("" when there is none): fr_FR first,
    // then fr, then any other French variant.
    static QString findDictionary(const QStringList &folders = defaultFolders());
    static QStringList defaultFolders();

    // Loads the dictionary (a .aff path with its .dic beside it) and the personal list. Takes a
    // noticeable moment (a tenth of a second for the French dictionary). False when the dictionary
    // cannot be read: the checker then marks nothing.
    bool load(const QString &affFile = findDictionary());
    // The same on a worker thread; loaded() follows on this object's thread. Nothing is marked before.
    void loadInBackground(const QString &affFile = findDictionary());
    bool isLoaded() const { return m_speller != nullptr; }
    QString encoding() const { return m_encoding; }

    // Switched off by the preference: nothing is marked.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // The nicknames of the room the input line belongs to (never marked).
    void setNicknames(const QStringList &nicknames);

    // The misspelt words of a text, in order.
    QList<TSpellRange> misspelt(const QString &text) const;
    // Whether the dictionary or the personal list knows a word.
    bool isCorrect(const QString &word) const;
    // Replacements offered for a word, best first, at most max.
    QStringList suggestions(const QString &word, int max = 7) const;
    // Adds a word to the personal list (file and dictionary). False for a word that is blank, holds
    // a blank or a line break, or when the file cannot be written (lastError() says why).
    bool addToPersonal(const QString &word);
    QStringList personalWords() const { return m_personal; }
    // Drops the remembered answers: the next check asks the dictionary for every word again.
    void forgetAnswers() { m_known.clear(); }
    QString lastError() const { return m_lastError; }

signals:
    // What is marked may have changed (dictionary loaded, word added, nicknames, switch).
    void changed();
    // The background load ended (ok false when the dictionary could not be read).
    void loaded(bool ok);

private:
    bool install(std::unique_ptr<Hunspell> speller, const QString &encoding);
    QByteArray encode(const QString &word) const;
    QString decode(const std::string &bytes) const;
    bool checkWord(const QString &word) const;

    QString m_personalFile;
    std::unique_ptr<Hunspell> m_speller;
    QString m_encoding;
    bool m_enabled = true;
    QSet<QString> m_nicknames;        // folded to lower case
    QStringList m_nicknamesWithMarks; // nicknames that are not plain words, searched in the text
    QStringList m_personal;
    mutable QHash<QString, bool> m_known;
    QString m_lastError;
    int m_loadGeneration = 0;
};
