/*
 * Wraps a Hunspell dictionary to check French chat text as it is typed. findDictionary locates a
 * dictionary, and load or loadInBackground builds it and hands it to install, which also feeds it
 * the personal word list. A generation counter makes the latest load request win. misspelt masks
 * picture codes, addresses and marked nicknames, cuts the rest into words and asks checkWord,
 * which remembers each answer in m_known until the dictionary or personal list changes.
 */
#include "SpellChecker.h"

#include "LineListFile.h"
#include "SpellSkipRules.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>

#include <hunspell/hunspell.hxx>

using namespace Qt::StringLiterals;

namespace {

// Remembered answers are dropped past this many words (a long session types many).
constexpr qsizetype kKnownLimit = 20000;

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

bool isWordLetter(QChar c)
{
    return c.isLetter();
}

// Swaps the last four characters, the ".aff" extension, for ".dic":
// "/usr/share/hunspell/fr_FR.aff" gives "/usr/share/hunspell/fr_FR.dic".
QString dicOf(const QString &affFile)
{
    QString dic = affFile;
    dic.chop(4);
    return dic + u".dic"_s;
}

// Hunspell names encodings its own way ("ISO8859-1"); Qt wants "ISO-8859-1".
QString qtEncodingName(const QString &hunspellName)
{
    // Example: " ISO8859-15 " trims to "ISO8859-15" and gains a hyphen after "ISO", giving
    // "ISO-8859-15"; "UTF-8" passes unchanged.
    QString name = hunspellName.trimmed();
    if (name.startsWith(u"ISO8859"_s, Qt::CaseInsensitive))
        name.insert(3, u'-');
    return name;
}

} // namespace

SpellChecker::SpellChecker(QString personalFile, QObject *parent)
    : QObject(parent)
    , m_personalFile(std::move(personalFile))
{
}

SpellChecker::~SpellChecker() = default;

QStringList SpellChecker::defaultFolders()
{
    return {u"/usr/share/hunspell"_s, u"/usr/share/myspell"_s, u"/usr/share/myspell/dicts"_s};
}

// The name outranks the folder: fr_FR in the last folder beats fr in the first. A name counts only
// when its .aff and .dic files both exist.
QString SpellChecker::findDictionary(const QStringList &folders)
{
    for (const QString &name : {u"fr_FR"_s, u"fr"_s}) {
        for (const QString &folder : folders) {
            const QString aff = QDir(folder).filePath(name + u".aff"_s);
            if (QFileInfo::exists(aff) && QFileInfo::exists(dicOf(aff)))
                return aff;
        }
    }
    for (const QString &folder : folders) {
        const QStringList variants = QDir(folder).entryList({u"fr_*.aff"_s}, QDir::Files, QDir::Name);
        for (const QString &variant : variants) {
            const QString aff = QDir(folder).filePath(variant);
            if (QFileInfo::exists(dicOf(aff)))
                return aff;
        }
    }
    return {};
}

bool SpellChecker::load(const QString &affFile)
{
    // Raising the generation makes the finished handler of any pending background load drop its
    // result, so an older load never replaces this one.
    ++m_loadGeneration; // a background load still running is superseded
    if (affFile.isEmpty() || !QFileInfo::exists(affFile) || !QFileInfo::exists(dicOf(affFile)))
        return install(nullptr, {});
    auto speller = std::make_unique<Hunspell>(QFile::encodeName(affFile).constData(),
                                              QFile::encodeName(dicOf(affFile)).constData());
    const QString encoding = QString::fromStdString(speller->get_dict_encoding());
    return install(std::move(speller), encoding);
}

void SpellChecker::loadInBackground(const QString &affFile)
{
    const int generation = ++m_loadGeneration;
    if (affFile.isEmpty() || !QFileInfo::exists(affFile) || !QFileInfo::exists(dicOf(affFile))) {
        install(nullptr, {});
        emit loaded(false);
        return;
    }
    const QByteArray aff = QFile::encodeName(affFile);
    const QByteArray dic = QFile::encodeName(dicOf(affFile));
    // The worker only builds the dictionary; it is handed over, and used, on this object's thread.
    auto *result = new std::unique_ptr<Hunspell>;
    QThread *worker = QThread::create(
        [aff, dic, result] { *result = std::make_unique<Hunspell>(aff.constData(), dic.constData()); });
    QPointer<SpellChecker> self(this);
    // Runs on this object's thread after the worker ends. With a stale generation, speller is
    // simply destroyed when the lambda returns, so only the newest request is installed.
    connect(worker, &QThread::finished, this, [this, worker, result, generation] {
        std::unique_ptr<Hunspell> speller = std::move(*result);
        delete result;
        worker->deleteLater();
        if (generation != m_loadGeneration)
            return;
        const QString encoding = QString::fromStdString(speller->get_dict_encoding());
        emit loaded(install(std::move(speller), encoding));
    });
    // Should this object go first, the thread still ends and frees what it built.
    connect(worker, &QThread::finished, worker, [self, worker, result] {
        if (self)
            return;
        delete result;
        worker->deleteLater();
    });
    worker->start(QThread::LowPriority);
}

bool SpellChecker::install(std::unique_ptr<Hunspell> speller, const QString &encoding)
{
    m_speller = std::move(speller);
    m_encoding = encoding;
    m_known.clear();
    m_personal.clear();
    if (m_speller) {
        LineListFile file(m_personalFile);
        file.load();
        // Personal words are given to Hunspell in the dictionary's encoding, and blank lines are
        // skipped. The file is read only when a dictionary exists.
        for (const QString &word : file.entries()) {
            const QString w = word.trimmed();
            if (w.isEmpty())
                continue;
            m_personal.append(w);
            m_speller->add(encode(w).toStdString());
        }
    }
    emit changed();
    return m_speller != nullptr;
}

QByteArray SpellChecker::encode(const QString &word) const
{
    // An empty encoding is treated as UTF-8. A name Qt does not know falls back to Latin-1, both
    // here and in decode.
    const QString name = qtEncodingName(m_encoding);
    if (name.isEmpty() || name.compare(u"UTF-8"_s, Qt::CaseInsensitive) == 0)
        return word.toUtf8();
    QStringEncoder encoder(name.toLatin1().constData());
    if (encoder.isValid())
        return encoder.encode(word);
    return word.toLatin1();
}

QString SpellChecker::decode(const std::string &bytes) const
{
    const QByteArray data = QByteArray::fromStdString(bytes);
    const QString name = qtEncodingName(m_encoding);
    if (name.isEmpty() || name.compare(u"UTF-8"_s, Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(data);
    QStringDecoder decoder(name.toLatin1().constData());
    if (decoder.isValid())
        return decoder.decode(data);
    return QString::fromLatin1(data);
}

void SpellChecker::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit changed();
}

void SpellChecker::setNicknames(const QStringList &nicknames)
{
    // A nickname made only of letters, like "Zoé", is stored lower-cased in plain and matched
    // against whole words. One with other characters, like "Zoé_93", goes to marked and is
    // searched for in the raw text.
    QSet<QString> plain;
    QStringList marked;
    for (const QString &nick : nicknames) {
        const QString n = nick.trimmed();
        if (n.isEmpty())
            continue;
        bool word = true;
        for (const QChar c : n)
            word = word && isWordLetter(c);
        if (word)
            plain.insert(n.toLower());
        else
            marked.append(n);
    }
    if (plain == m_nicknames && marked == m_nicknamesWithMarks)
        return;
    m_nicknames = std::move(plain);
    m_nicknamesWithMarks = std::move(marked);
    emit changed();
}

bool SpellChecker::checkWord(const QString &word) const
{
    if (const auto it = m_known.constFind(word); it != m_known.cend())
        return *it;
    const bool ok = m_speller->spell(encode(word).toStdString());
    // The cache is emptied, not trimmed: once 20000 answers are stored, the next new word clears
    // all of them before its own answer is inserted.
    if (m_known.size() >= kKnownLimit)
        m_known.clear();
    m_known.insert(word, ok);
    return ok;
}

bool SpellChecker::isCorrect(const QString &word) const
{
    if (!m_speller || word.isEmpty())
        return true;
    return checkWord(word);
}

QList<TSpellRange> SpellChecker::misspelt(const QString &text) const
{
    QList<TSpellRange> out;
    if (!m_enabled || !m_speller || text.isEmpty())
        return out;
    const qsizetype n = text.size();
    QBitArray skip = SpellSkipRules::pictureCodes(text);

    // Addresses: the whole blank-delimited piece.
    for (qsizetype i = 0; i < n;) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && !text[end].isSpace())
            ++end;
        if (SpellSkipRules::isAddress(QStringView(text).mid(i, end - i))) {
            for (qsizetype k = i; k < end; ++k)
                skip.setBit(k);
        }
        i = end;
    }
    // Nicknames made of more than letters ("Zoé_93", "[-Bob-]") are found wherever they stand.
    for (const QString &nick : m_nicknamesWithMarks) {
        for (qsizetype at = text.indexOf(nick, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(nick, at + 1, Qt::CaseInsensitive)) {
            for (qsizetype k = at; k < at + nick.size(); ++k)
                skip.setBit(k);
        }
    }

    auto letterAt = [&](qsizetype k) { return k >= 0 && k < n && !skip.testBit(k) && isWordLetter(text[k]); };
    for (qsizetype i = 0; i < n;) {
        if (!letterAt(i)) {
            ++i;
            continue;
        }
        // A word: letters, with apostrophes and hyphens between letters ("aujourd'hui", "peut-être").
        qsizetype end = i;
        // Example: in "peut-être!" the letters "peut" are read, the hyphen is taken because 'ê'
        // follows it, then "être" is read; the '!' ends the word with end at 9. A trailing hyphen
        // or apostrophe stays outside the word.
        while (true) {
            while (letterAt(end))
                ++end;
            if (end < n && !skip.testBit(end) && (isApostrophe(text[end]) || text[end] == u'-') &&
                letterAt(end + 1))
                ++end;
            else
                break;
        }
        const QChar before = i > 0 ? text[i - 1] : QChar();
        const QChar after = end < n ? text[end] : QChar();
        // A word touching a digit, an underscore or a masked letter is part of a code or
        // identifier. In "abc12", the word "abc" is glued to '1' and never checked.
        const bool glued = before.isDigit() || before == u'_' || after.isDigit() || after == u'_' ||
                           (i > 0 && skip.testBit(i - 1) && before.isLetter()) ||
                           (end < n && skip.testBit(end) && after.isLetter());
        const QString word = text.mid(i, end - i);
        // One-letter words and plain nicknames, compared lower-cased, are never marked. The
        // dictionary is asked last, so skipped words cost no lookup.
        if (!glued && word.size() > 1 && !m_nicknames.contains(word.toLower()) && !checkWord(word))
            out.append(TSpellRange{i, end - i, word});
        i = end;
    }
    return out;
}

QStringList SpellChecker::suggestions(const QString &word, int max) const
{
    QStringList out;
    if (!m_speller || word.isEmpty())
        return out;
    for (const std::string &s : m_speller->suggest(encode(word).toStdString())) {
        if (out.size() >= max)
            break;
        out.append(decode(s));
    }
    return out;
}

bool SpellChecker::addToPersonal(const QString &word)
{
    const QString w = word.trimmed();
    bool blank = w.isEmpty();
    for (const QChar c : w)
        blank = blank || c.isSpace();
    if (blank || !LineListFile::isValidEntry(w)) {
        m_lastError = u"Mot invalide"_s;
        return false;
    }
    LineListFile file(m_personalFile);
    file.load();
    // The file is written only for a word it lacks, compared with case. A word already present
    // still succeeds and is given to the dictionary again.
    if (!file.contains(w, Qt::CaseSensitive)) {
        file.add(w);
        if (!file.save()) {
            m_lastError = file.lastError();
            return false;
        }
    }
    m_lastError.clear();
    if (!m_personal.contains(w))
        m_personal.append(w);
    if (m_speller)
        m_speller->add(encode(w).toStdString());
    // Earlier answers may have marked this word wrong, so the cache is emptied and changed tells
    // views to check again.
    m_known.clear();
    emit changed();
    return true;
}
