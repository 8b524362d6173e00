/*
 * Finds address-like words in text and turns them into links, either in a QTextDocument paragraph
 * through its character formats or in a message's runs. Both paths first turn every existing link
 * back into the plain variant of its style. They then run findLinks over the text and give each
 * matching stretch the link variant of the style it covers, so a word spanning several styles
 * keeps each look. linkTarget decides what counts as an address and where it points;
 * isAllowedTarget accepts the same five schemes and nothing else.
 */
#include "LinkStyler.h"

#include "ChatMessage.h"
#include "ChatStyleTable.h"
#include "ConversationModel.h"

#include <QTextCursor>
#include <QTextDocument>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Range {
    int start;
    int end;
    int style;
};

// The object replacement character, which stands for an inline picture in a document, is a
// delimiter, so a picture ends a word.
bool isDelimiter(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'"':
    case u'\'':
    case u'(':
    case u')':
    case u',':
    case u';':
    case u'\t':
    case u'\n':
    case u'\r':
    case 0x00A0:
    case 0x2028:
    case 0x2029:
    case QChar::ObjectReplacementCharacter:
        return true;
    default:
        return false;
    }
}

bool startsWithCi(QStringView word, QStringView prefix)
{
    return word.startsWith(prefix, Qt::CaseInsensitive);
}

// Text fragments of a block (pictures left out), with their style indexes.
// Positions are counted from the start of the block: asking each fragment for its position would
// walk the document's fragment tree every time.
std::vector<Range> textFragments(const QTextBlock &block, int blockPosition)
{
    std::vector<Range> ranges;
    int position = blockPosition;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const int length = fragment.length();
        const QTextCharFormat format = fragment.charFormat();
        // Image fragments get no range, but their length still advances position, so later ranges
        // stay aligned with document positions.
        if (!format.isImageFormat())
            ranges.push_back({position, position + length, ChatStyleTable::styleOf(format)});
        position += length;
    }
    return ranges;
}

void applyFormat(QTextCursor &cursor, int start, int end, const QTextCharFormat &format)
{
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
}

} // namespace

QString LinkStyler::linkTarget(const QString &word)
{
    // A word without a dot is never a link, even when it has a scheme.
    if (!word.contains(u'.'))
        return {};
    for (QStringView scheme : {u"http://", u"https://", u"ftp://", u"mailto:", u"news:"}) {
        if (startsWithCi(word, scheme))
            return word.size() > scheme.size() ? word : QString();
    }
    if (startsWithCi(word, u"www."))
        return u"http://"_s + word;
    if (startsWithCi(word, u"ftp."))
        return u"ftp://"_s + word;
    // A mail address: an at sign with a dot after it, and no scheme or path of another kind.
    const qsizetype at = word.indexOf(u'@');
    if (at > 0 && word.indexOf(u'.', at + 1) > at + 1 && !word.contains(u':') && !word.contains(u'/') &&
        !word.endsWith(u'.'))
        return u"mailto:"_s + word;
    return {};
}

bool LinkStyler::isAllowedTarget(const QString &href)
{
    for (QStringView scheme : {u"http://", u"https://", u"ftp://", u"mailto:", u"news:"}) {
        if (startsWithCi(href, scheme))
            return true;
    }
    return false;
}

bool LinkStyler::styleBlock(QTextDocument *document, const QTextBlock &block)
{
    if (!document || !block.isValid())
        return false;
    ChatStyleTable &table = style_chat();
    QTextCursor cursor;
    bool changed = false;
    // The cursor and its edit block are opened only at the first change, so an unchanged paragraph
    // leaves no undo step.
    auto edit = [&] {
        if (!changed) {
            cursor = QTextCursor(document);
            cursor.beginEditBlock();
            changed = true;
        }
    };
    const int base = block.position();
    std::vector<Range> fragments = textFragments(block, base);

    // First pass: links become plain copies of their styles.
    for (Range &r : fragments) {
        // A style index outside the table is treated as not a link.
        const bool isLink = table.isValid(r.style) ? table.style(r.style).link : false;
        if (!isLink)
            continue;
        edit();
        // The range keeps the plain style so that the second pass builds the link variant from it.
        r.style = table.plainVariant(r.style);
        applyFormat(cursor, r.start, r.end, table.format(r.style));
    }

    // Second pass: address-like words become links, each piece keeping its own style's look.
    for (const TFound &found : findLinks(block.text())) {
        const QString &href = found.href;
        const int wordStart = base + int(found.start);
        const int wordEnd = base + int(found.end);
        for (const Range &f : fragments) {
            // Each fragment that overlaps the word gets its own link format. A word at 10..20 over
            // fragments 5..15 and 15..30 is formatted as 10..15 and 15..20.
            const int s = qMax(f.start, wordStart);
            const int e = qMin(f.end, wordEnd);
            if (s >= e)
                continue;
            // An invalid style uses style 0 as the base for its link variant.
            QTextCharFormat format = table.format(table.linkVariant(table.isValid(f.style) ? f.style : 0));
            format.setAnchorHref(href);
            edit();
            applyFormat(cursor, s, e, format);
        }
    }
    if (changed)
        cursor.endEditBlock();
    return changed;
}

QList<LinkStyler::TFound> LinkStyler::findLinks(QStringView text)
{
    QList<TFound> found;
    qsizetype i = 0;
    while (i < text.size()) {
        // Each round skips delimiters, then takes the word up to the next delimiter, so end is
        // exclusive.
        while (i < text.size() && isDelimiter(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !isDelimiter(text[i]))
            ++i;
        // An empty word happens only at the end of the text, after trailing delimiters.
        if (i == start)
            continue;
        QString href = linkTarget(text.mid(start, i - start).toString());
        if (!href.isEmpty())
            found.append({start, i, std::move(href)});
    }
    return found;
}

bool LinkStyler::styleMessage(TChatMessage &message, ConversationModel &model)
{
    ChatStyleTable &table = style_chat();
    bool changed = false;
    // First pass: links become plain copies of their styles.
    for (TChatRun &run : message.runs) {
        if (run.kind == TChatRun::Link) {
            // A link run with an effect becomes an effect run and keeps its style; one without an
            // effect becomes text with the plain style.
            run.kind = run.hasEffect() ? TChatRun::Effect : TChatRun::Text;
            if (!run.hasEffect())
                run.style = quint16(table.plainVariant(run.style));
            changed = true;
        } else if (run.kind == TChatRun::Text && table.isValid(run.style) && table.style(run.style).link) {
            run.style = quint16(table.plainVariant(run.style));
            changed = true;
        }
    }
    // Second pass: address-like words become link runs. Text runs are split where a word starts or
    // ends inside them; each piece keeps its own look under the link style.
    const QString text = message.plainText();
    const QList<TFound> words = findLinks(text);
    // When no word is an address, only the first pass's changes stand.
    if (words.isEmpty())
        return changed;
    QList<TChatRun> runs;
    runs.reserve(message.runs.size() + 2 * words.size());
    qsizetype character = 0;
    qsizetype word = 0;
    // character tracks where each run starts in the plain text. Picture runs are copied whole and
    // do not advance it.
    for (const TChatRun &run : std::as_const(message.runs)) {
        if (run.kind == TChatRun::Picture) {
            runs.append(run);
            continue;
        }
        const qsizetype runEnd = character + run.length;
        qsizetype at = character;
        // Each run is cut at word boundaries. A text run 0..10 with a word at 4..7 becomes the
        // pieces 0..4, 4..7 (the link) and 7..10.
        while (at < runEnd) {
            while (word < words.size() && words[word].end <= at)
                ++word;
            const bool inWord = word < words.size() && words[word].start <= at;
            qsizetype pieceEnd = runEnd;
            if (inWord)
                pieceEnd = qMin(runEnd, words[word].end);
            else if (word < words.size())
                pieceEnd = qMin(runEnd, words[word].start);
            TChatRun piece = run;
            piece.length = quint16(pieceEnd - at);
            // The effect is shifted by the piece's offset within its run.
            if (run.hasEffect())
                piece.setEffect(run.effect().after(at - character));
            if (inWord) {
                // When the model gives a negative index, the piece stays unlinked in its original
                // form.
                const int index = model.linkIndex(words[word].href);
                if (index >= 0) {
                    piece.kind = TChatRun::Link;
                    piece.index = quint32(index);
                    if (!run.hasEffect())
                        piece.style = quint16(table.linkVariant(run.style));
                    changed = true;
                }
            }
            runs.append(piece);
            at = pieceEnd;
        }
        character = runEnd;
    }
    message.runs = std::move(runs);
    return changed;
}

bool LinkStyler::styleDocument(QTextDocument *document, int firstBlock)
{
    if (!document)
        return false;
    bool changed = false;
    // A negative first block starts at block 0. A number past the end finds an invalid block, so
    // nothing is styled.
    for (QTextBlock block = document->findBlockByNumber(qMax(0, firstBlock)); block.isValid();
         block = block.next())
        changed |= styleBlock(document, block);
    return changed;
}
