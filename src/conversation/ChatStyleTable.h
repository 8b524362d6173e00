#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <deque>

// One text style of the conversation views.
struct TChatStyle {
    QString name;
    QString fontName;
    int pointSize = 10;
    bool bold = false;
    bool underline = false;
    QColor color = Qt::black;
    bool link = false;       // a hyperlink style
    QColor hoverBackground;  // background under the mouse (links only); invalid for none
    bool handCursor = false; // the pointing-hand cursor over the text

    // Same attributes (the name does not count).
    bool sameLook(const TChatStyle &other) const;
};

// The shared table of text styles of every conversation view, addressed by index, and its two
// paragraph styles. Styles 0-71: index = 24 x size + 12 x weight + colour; 72-98: link and special
// styles. Styles appended at run time (link styling) stay for the life of the program.
//
// Each style is also a prepared QTextCharFormat carrying its index (property StyleIndexProperty):
// documents insert these very formats, so their format collections stay small.
class ChatStyleTable
{
public:
    enum Property {
        StyleIndexProperty = QTextFormat::UserProperty + 1,
        HoverBackgroundProperty = QTextFormat::UserProperty + 2,
        HandCursorProperty = QTextFormat::UserProperty + 3,
    };
    enum ParagraphStyle { ParagraphLeft = 0, ParagraphCentered = 1 };

    static constexpr int kBuiltInCount = 99;
    static constexpr int kFirstLinkStyle = 72;
    static constexpr int kMini = 96;
    static constexpr int kLien = 97;
    static constexpr int kHyperRouge = 98;

    ChatStyleTable();

    // The process-wide table (created on first use).
    static ChatStyleTable &shared();

    int count() const { return static_cast<int>(m_styles.size()); }
    bool isValid(int index) const { return index >= 0 && index < count(); }
    const TChatStyle &style(int index) const { return m_styles.at(static_cast<size_t>(index)); }
    // The prepared format of a style; style 0 for an invalid index.
    const QTextCharFormat &format(int index) const;
    int indexOf(const QString &name) const;

    // Index of a style with the same look, appended when there is none.
    int findOrAppend(const TChatStyle &style);
    // The link variant of a style (link on, underlined, blue, hand cursor), reused or appended.
    int linkVariant(int index);
    // The plain variant of a style (same look, link off), reused or appended.
    int plainVariant(int index);

    // Style index carried by a document format, -1 when it carries none.
    static int styleOf(const QTextCharFormat &format);

    // A dark skin's background: the formats' text colours are raised (same hue) until they read on
    // it; the styles keep their own colours (exports, the style's identity). An invalid colour
    // gives the styles' own colours back.
    void setReadableOn(const QColor &background);
    QColor readableBackground() const { return m_background; }

    QString paragraphStyleName(int index) const;
    QTextBlockFormat paragraphFormat(int index) const;

private:
    void add(const TChatStyle &style);
    static QTextCharFormat makeFormat(const TChatStyle &style, int index);

    std::deque<TChatStyle> m_styles; // a deque: references stay valid when styles are appended
    std::deque<QTextCharFormat> m_formats;
    QHash<int, int> m_linkOf;
    QColor m_background;
    QHash<int, int> m_plainOf;
};

// The shared style table of every conversation view.
ChatStyleTable &style_chat();
