#include "ChatTextRenderer.h"

#include "ChatRenderState.h"
#include "ChatView.h"
#include "PictureComposer.h"
#include "PictureLists.h"
#include "SmileyPictures.h"
#include "TConfig.h"

using namespace Qt::StringLiterals;

TRenderOptions TRenderOptions::fromConfig(const TConfig &config)
{
    return TRenderOptions{config.AfficheMSN, config.AfficheORBE, PictureLists::screenRatio()};
}

namespace {

constexpr int kAbsent = -1;

bool isDigit(int c)
{
    return c >= u'0' && c <= u'9';
}

// Collects characters of one style and hands them to the view as one run.
class RunBuffer
{
public:
    explicit RunBuffer(ChatView &view)
        : m_view(view)
    {
    }
    void add(int style, QChar c)
    {
        if (style != m_style)
            flush();
        m_style = style;
        // A chat text is one paragraph: a peer must not start lines of its own (which could pass
        // for another sender's messages), so line breaks and other control characters show as blanks.
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == QChar::LineSeparator || u == QChar::ParagraphSeparator)
            c = u' ';
        m_text.append(c);
    }
    void flush()
    {
        if (!m_text.isEmpty())
            m_view.appendText(m_style, m_text);
        m_text.clear();
    }

private:
    ChatView &m_view;
    int m_style = -1;
    QString m_text;
};

bool isSmileyShortSecond(int c)
{
    switch (c) {
    case u'#':
    case u'$':
    case u'(':
    case u')':
    case u'@':
    case u'[':
    case u'd':
    case u'o':
    case u'p':
    case u's':
    case u'|':
        return true;
    default:
        return false;
    }
}

} // namespace

void RenderChatText(ChatView &view, const QString &text, int baseStyle, const TRenderOptions &options)
{
    const qsizetype n = text.size();
    auto at = [&](qsizetype k) -> int { return k < n ? int(text[k].unicode()) : kAbsent; };
    RunBuffer run(view);
    auto appendSmiley = [&](const QString &name) {
        run.flush();
        view.appendAnimatedPicture(name, SmileyPictures::picture(name, options.pictureRatio));
    };
    auto code = [](int a, int b) {
        const QChar pair[2] = {QChar(a), QChar(b)};
        return QString(pair, 2);
    };

    view.beginUpdate();
    qsizetype i = 0;
    while (i < n) {
        if (i == n - 1) {
            run.add(NextStyle(baseStyle), text[i]);
            break;
        }
        const int c0 = at(i), c1 = at(i + 1), c2 = at(i + 2), c3 = at(i + 3);

        if (options.smileys) {
            bool lastLookupFound = false;
            bool looked = false;
            if (c0 == u':' && c1 != kAbsent && c2 != kAbsent && c3 == u':') {
                const QString name = SmileyPictureName(code(c1, c2));
                looked = true;
                lastLookupFound = !name.isEmpty();
                if (lastLookupFound) {
                    appendSmiley(name);
                    i += 4;
                }
            }
            if ((c0 == u':' || c0 == u';') && isSmileyShortSecond(c1)) {
                const QString name = SmileyPictureName(code(c0, c1));
                looked = true;
                lastLookupFound = !name.isEmpty();
                if (lastLookupFound) {
                    appendSmiley(name);
                    i += 2;
                }
            }
            if (c0 == u':' && c1 == u'\'' && c2 == u'(') {
                looked = true;
                lastLookupFound = true;
                appendSmiley(SmileyPictureName(u"11"_s));
                i += 3;
            }
            if (looked && lastLookupFound)
                continue;
        }

        // Variant digit and hands after the three characters of a face.
        const int v3 = at(i + 3);
        const bool variantDigit = isDigit(v3);
        const int variant = variantDigit ? v3 - u'0' : -1;
        const qsizetype length = variantDigit ? 4 : 3;
        const bool presentNotDigit = v3 != kAbsent && !variantDigit;
        int hands = 0;
        if (at(i + length) == u'#') {
            const int h1 = at(i + length + 1);
            const int h2 = at(i + length + 2);
            const bool h1Letter = h1 == u'd' || h1 == u'c';
            if (h1Letter && (h2 == u'd' || h2 == u'c'))
                hands = h1 == u'd' ? (h2 == u'd' ? 1 : 4) : (h2 == u'd' ? 2 : 3);
            else if (h1 == u'd')
                hands = 5;
            else if (h1 == u'c')
                hands = 6;
        }

        if (options.faces) {
            QImage picture;
            QString key;
            if (c0 == u'#' && (c1 == u'0' || c1 == u'1') && isDigit(c2)) {
                picture = SpecialPicture(QChar(c1), QChar(c2), variant, options.pictureRatio);
                key = u"special/%1/%2"_s.arg((c1 - u'0') * 10 + (c2 - u'0')).arg(variant);
            }
            if (picture.isNull() && c0 == u'@' && isDigit(c1) && isDigit(c2) && isDigit(c3)) {
                picture = PaidPicture(QChar(c1), QChar(c2), QChar(c3), options.pictureRatio);
                key = u"paid/%1"_s.arg((c1 - u'0') * 100 + (c2 - u'0') * 10 + (c3 - u'0'));
            }
            if (picture.isNull() && c1 != kAbsent && c2 != kAbsent &&
                !(c0 == u'O' && c1 == u'O' && c2 == u'O')) {
                const int e = PictureLists::eyesIndex(QChar(c0));
                const int no = PictureLists::noseIndex(QChar(c1));
                const int m = PictureLists::mouthIndex(QChar(c2));
                if (e >= 0 && no >= 0 && m >= 0) {
                    picture = PictureComposer::composeFace(e, no, m, hands, variant, options.pictureRatio);
                    key = u"face/%1/%2/%3/%4/%5"_s.arg(e).arg(no).arg(m).arg(hands).arg(variant);
                }
            }
            if (!picture.isNull()) {
                run.flush();
                view.appendPicture(key, picture);
                i += presentNotDigit ? 3 : 4;
                if (hands == 5 || hands == 6)
                    i += 2;
                else if (hands >= 1)
                    i += 3;
                continue;
            }
        }

        run.add(NextStyle(baseStyle), text[i]);
        ++i;
    }
    run.flush();
    view.endUpdate();
}
