/*
 * Builds the process-wide table of chat text styles: 72 text styles (size x weight x colour), 24
 * link styles, then three special ones, 99 in all. Each style gets a prepared QTextCharFormat
 * carrying its own index. linkVariant and plainVariant derive new styles from existing ones, reuse
 * any style with the same look through findOrAppend, and cache the result per source index.
 * setReadableOn rewrites only the formats' text colours. add applies the current background to
 * styles appended later, so m_styles and m_formats must always grow together and stay
 * index-aligned.
 */
#include "ChatStyleTable.h"

#include "ReadableColours.h"

#include "ChatColors.h"

#include <QFont>

using namespace Qt::StringLiterals;

namespace {

const QString kTahoma = u"Tahoma"_s;
const QColor kHoverBackground(230, 230, 255);
const QColor kLinkBlue(0, 0, 255);

// Every base style is Tahoma, not underlined and not a link.
TChatStyle textStyle(const QString &name, int pointSize, bool bold, const QColor &color)
{
    TChatStyle s;
    s.name = name;
    s.fontName = kTahoma;
    s.pointSize = pointSize;
    s.bold = bold;
    s.color = color;
    return s;
}

// Hyperlink styles get a hover background and the hand cursor but no underline.
TChatStyle hyperStyle(const QString &name, int pointSize, bool bold, const QColor &color)
{
    TChatStyle s = textStyle(name, pointSize, bold, color);
    s.link = true;
    s.hoverBackground = kHoverBackground;
    s.handCursor = true;
    return s;
}

} // namespace

bool TChatStyle::sameLook(const TChatStyle &other) const
{
    // The name is left out so that variants with different names but identical attributes share
    // one index.
    return fontName == other.fontName && pointSize == other.pointSize && bold == other.bold &&
           underline == other.underline && color == other.color && link == other.link &&
           hoverBackground == other.hoverBackground && handCursor == other.handCursor;
}

ChatStyleTable::ChatStyleTable()
{

    const QString sizeLetters[3] = {u"M"_s, u"P"_s, u"H"_s};
    const int pointSizes[3] = {8, 10, 12};
    for (int size = 0; size < 3; ++size) {
        for (int weight = 0; weight < 2; ++weight) {
            // The loop order gives index = 24 x size + 12 x weight + colour, which
            // ChatRenderState::styleIndex relies on. For example, P bold Rouge is 24 + 12 + 2 =
            // 38, named "P_G_Rouge", 10 pt red.
            for (int colour = 0; colour < ChatColors::kColorCount; ++colour) {
                const QString name =
                    sizeLetters[size] + (weight ? u"_G_"_s : u"_N_"_s) + ChatColors::styleColorName(colour);
                // The rainbow column (colour 11) gets black from codeColor; its per-character
                // colours come from the effect steps.
                add(textStyle(name, pointSizes[size], weight == 1, ChatColors::codeColor(colour)));
            }
        }
    }

    // The "Vert" link styles use the colour of "Or", not the green of the "Vert" text styles.
    const QString linkColours[4] = {u"Bleu"_s, u"Rose"_s, u"Vert"_s, u"Gris"_s};
    const QColor linkValues[4] = {kLinkBlue, QColor(255, 0, 200), QColor(155, 155, 20),
                                  QColor(100, 100, 100)};
    for (int weight = 0; weight < 2; ++weight) {
        for (int c = 0; c < 4; ++c) {
            // Here the order is weight, colour, size, so index = 72 + 12 x weight + 3 x colour +
            // size; for example "Hyper_G_P_Rose" is 72 + 12 + 3 + 1 = 88.
            for (int size = 0; size < 3; ++size) {
                const QString name =
                    u"Hyper_"_s + (weight ? u"G_"_s : u"N_"_s) + sizeLetters[size] + u'_' + linkColours[c];
                add(hyperStyle(name, pointSizes[size], weight == 1, linkValues[c]));
            }
        }
    }

    // Appended in this order to land on 96, 97 and 98, the kMini, kLien and kHyperRouge constants.
    add(textStyle(u"mini"_s, 8, false, Qt::black));

    TChatStyle lien = textStyle(u"Lien"_s, 10, false, QColor(0, 0, 128));
    lien.fontName = u"Arial"_s;
    lien.underline = true;
    lien.link = true;
    lien.handCursor = true;
    add(lien);

    add(hyperStyle(u"Hyper_N_P_Rouge"_s, 10, false, QColor(255, 0, 0)));
}

ChatStyleTable &ChatStyleTable::shared()
{
    static ChatStyleTable table;
    return table;
}

ChatStyleTable &style_chat()
{
    return ChatStyleTable::shared();
}

const QTextCharFormat &ChatStyleTable::format(int index) const
{
    // An invalid index falls back to style 0, "M_N_Noir".
    if (!isValid(index))
        index = 0;
    return m_formats[static_cast<size_t>(index)];
}

int ChatStyleTable::indexOf(const QString &name) const
{
    // A linear search that returns the first style with the name, or -1.
    for (int i = 0; i < count(); ++i) {
        if (m_styles[static_cast<size_t>(i)].name == name)
            return i;
    }
    return -1;
}

int ChatStyleTable::findOrAppend(const TChatStyle &style)
{
    for (int i = 0; i < count(); ++i) {
        // The first style with the same look wins, so a built-in style is preferred over one
        // appended later.
        if (m_styles[static_cast<size_t>(i)].sameLook(style))
            return i;
    }
    add(style);
    return count() - 1;
}

int ChatStyleTable::linkVariant(int index)
{
    if (!isValid(index))
        index = 0;
    // The cache keeps the answer per source index for the table's life, so repeated calls skip the
    // scan.
    if (const auto it = m_linkOf.constFind(index); it != m_linkOf.cend())
        return *it;
    TChatStyle s = style(index);
    s.name += u"_Lien"_s;
    s.link = true;
    s.underline = true;
    s.color = kLinkBlue;
    s.handCursor = true;
    // For style 38 the copy is bold, 10 pt, blue, underlined, with no hover background. No
    // built-in hyper style matches, since those have a hover background and no underline. So
    // "P_G_Rouge_Lien" is appended at the next free index (99 if nothing was appended before).
    const int result = findOrAppend(s);
    m_linkOf.insert(index, result);
    return result;
}

int ChatStyleTable::plainVariant(int index)
{
    if (!isValid(index))
        index = 0;
    if (const auto it = m_plainOf.constFind(index); it != m_plainOf.cend())
        return *it;
    TChatStyle s = style(index);
    s.name += u"_Texte"_s;
    s.link = false;
    // Only the link flag is cleared; the hover background and hand cursor stay, so the plain
    // variant of a hyper style does not match a built-in text style.
    const int result = findOrAppend(s);
    m_plainOf.insert(index, result);
    return result;
}

int ChatStyleTable::styleOf(const QTextCharFormat &format)
{
    const QVariant v = format.property(StyleIndexProperty);
    // Formats not prepared by this table carry no index and give -1.
    return v.isValid() ? v.toInt() : -1;
}

QString ChatStyleTable::paragraphStyleName(int index) const
{
    return index == ParagraphCentered ? u"Centered"_s : u"Paragraph Style"_s;
}

QTextBlockFormat ChatStyleTable::paragraphFormat(int index) const
{
    QTextBlockFormat f;
    // Any index other than ParagraphCentered gives left alignment.
    f.setAlignment(index == ParagraphCentered ? Qt::AlignHCenter : Qt::AlignLeft);
    return f;
}

void ChatStyleTable::add(const TChatStyle &style)
{
    // count() is taken before the style is pushed, so the format carries the index the style is
    // about to occupy.
    m_formats.push_back(makeFormat(style, count()));
    if (m_background.isValid())
        m_formats.back().setForeground(ReadableColours::readableOn(style.color, m_background));
    m_styles.push_back(style);
}

void ChatStyleTable::setReadableOn(const QColor &background)
{
    m_background = background;
    for (size_t i = 0; i < m_styles.size(); ++i) {
        const QColor own = m_styles[i].color;
        // An invalid background restores each style's own colour.
        m_formats[i].setForeground(background.isValid() ? ReadableColours::readableOn(own, background) : own);
    }
}

QTextCharFormat ChatStyleTable::makeFormat(const TChatStyle &style, int index)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{style.fontName});
    f.setFontPointSize(style.pointSize);
    f.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    f.setFontUnderline(style.underline);
    f.setForeground(style.color);
    if (style.link)
        f.setAnchor(true);
    if (style.hoverBackground.isValid())
        f.setProperty(HoverBackgroundProperty, style.hoverBackground);
    if (style.handCursor)
        f.setProperty(HandCursorProperty, true);
    // The index read back by styleOf.
    f.setProperty(StyleIndexProperty, index);
    return f;
}
