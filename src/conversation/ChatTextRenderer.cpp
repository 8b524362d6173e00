#include "ChatTextRenderer.h"

#include "ChatRenderState.h"
#include "ChatView.h"
#include "PictureComposer.h"
#include "PictureLists.h"
#include "RenderLimits.h"
#include "SmileyCodeSyntax.h"
#include "SmileyPictures.h"
#include "TConfig.h"

#include <QHash>

#include <algorithm>
#include <cmath>

#include <functional>

using namespace Qt::StringLiterals;

TRenderOptions TRenderOptions::fromConfig(const TConfig &config)
{
    TRenderOptions options;
    options.smileys = config.AfficheMSN;
    options.faces = config.AfficheORBE;
    options.pictureRatio = PictureLists::screenRatio();
    return options;
}

namespace {

constexpr int kAbsent = -1;

bool isDigit(int c)
{
    return c >= u'0' && c <= u'9';
}

// Collects the characters of one run (a stretch of the text) and hands them to the view: plain
// text as one run of the base style, rainbow and wave text as one run with its effect (the steps
// before its first character). The shared steps advance as if each character had been rendered by
// itself. Past RenderLimits::MaxStyledCharacters characters of rainbow or wave text, the rest of the
// message is shown in its base style.
class RunBuffer
{
public:
    RunBuffer(ChatView &view, QStringView text, int base)
        : m_view(view)
        , m_source(text)
        , m_base(base)
    {
    }
    // Characters at..at+count-1 of the text, in the run.
    void add(qsizetype at, qsizetype count = 1)
    {
        while (count > 0) {
            const ChatRenderState &state = ChatRenderState::shared();
            const bool effect = (state.rainbow() || state.wave()) && m_styledLeft > 0;
            if (m_length > 0 && (effect != m_isEffect || at != m_start + m_length))
                flush();
            if (m_length == 0) {
                m_start = at;
                m_isEffect = effect;
                m_effect = state.effect();
            }
            const qsizetype taken = effect ? qMin(count, m_styledLeft) : count;
            m_length += taken;
            if (effect)
                m_styledLeft -= taken;
            at += taken;
            count -= taken;
        }
    }
    void flush()
    {
        if (m_length == 0)
            return;
        QString text = m_source.mid(m_start, m_length).toString();
        // A chat text is one paragraph: a peer must not start lines of its own (which could pass
        // for another sender's messages), so line breaks and other control characters show as blanks.
        for (qsizetype k = 0; k < text.size(); ++k) {
            const char16_t u = text.at(k).unicode();
            if (u < 0x20 || u == 0x7F || u == QChar::LineSeparator || u == QChar::ParagraphSeparator)
                text[k] = u' ';
        }
        ChatRenderState &state = ChatRenderState::shared();
        if (m_isEffect) {
            m_view.appendEffectText(m_base, m_effect, text);
            state.advance(m_length);
        } else {
            m_view.appendText(TChatEffect().styleAt(m_base, 0), text);
            // Plain text resets the rainbow's colour step; text past the styled limit leaves the steps.
            if (!m_effect.any())
                state.advance(m_length);
        }
        m_length = 0;
    }

private:
    ChatView &m_view;
    QStringView m_source;
    int m_base;
    qsizetype m_start = 0;
    qsizetype m_length = 0;
    bool m_isEffect = false;
    TChatEffect m_effect;
    qsizetype m_styledLeft = RenderLimits::MaxStyledCharacters;
};

// A picture the renderer hands to views: its key, its image, and for smileys its name. Drawn
// pictures come from caches of the composer; the keys are made once per picture.
struct TPicture {
    QString key;
    QString smiley; // the smiley's name, empty for other pictures
    QImage image;
};

const TPicture &pictureOf(quint64 id, const std::function<TPicture()> &make)
{
    // Bounded like the composer's caches: a hostile text could name every combination of parts.
    static QHash<quint64, TPicture> cache;
    if (const auto it = cache.constFind(id); it != cache.cend())
        return *it;
    if (cache.size() >= 4096)
        cache.clear();
    return *cache.insert(id, make());
}

// Whether a code (smiley, face, special or numbered picture) can start with a character.
bool mayStartCode(char16_t c, const TRenderOptions &options)
{
    switch (c) {
    case u':':
    case u';':
        return options.smileys || options.faces;
    case u'#':
    case u'@':
    case u'8':
    case u'%':
    case u'O':
    case u'B':
    case u']':
    case u'[':
    case u'<':
    case u'>':
    case u'{':
    case u'}':
    case u'(':
    case u'\'':
    case u'|':
        return options.faces;
    default:
        return false;
    }
}

} // namespace

void RenderChatText(ChatView &view, const QString &fullText, int baseStyle, const TRenderOptions &options)
{
    bool cut = false;
    const QStringView text = RenderLimits::shownPart(fullText, &cut);
    const qsizetype n = text.size();
    auto at = [&](qsizetype k) -> int { return k < n ? int(text[k].unicode()) : kAbsent; };
    RunBuffer run(view, text, baseStyle);
    int pictures = 0;
    // Pictures are drawn for the screen's pixel ratio at its whole scale: the scale is part of the
    // cache's identifier, never of the picture's key.
    const qreal ratio = options.pictureRatio;
    const quint64 scale = quint64(std::clamp(int(std::ceil(ratio)), 1, 3)) << 48;
    // The smiley of a code, or nothing.
    auto smileyOf = [ratio, scale](int a, int b) -> const TPicture * {
        const TPicture &picture = pictureOf(scale | (quint64(1) << 40) | (quint64(a) << 16) | quint64(b), [a, b, ratio] {
            const QChar pair[2] = {QChar(a), QChar(b)};
            const QString name = SmileyPictureName(QString(pair, 2));
            return TPicture{QString(), name, name.isEmpty() ? QImage() : SmileyPictures::picture(name, ratio)};
        });
        return picture.smiley.isEmpty() ? nullptr : &picture;
    };
    auto appendSmiley = [&](const TPicture &smiley) {
        run.flush();
        view.appendAnimatedPicture(smiley.smiley, smiley.image);
        ++pictures;
    };

    view.beginUpdate();
    qsizetype i = 0;
    while (i < n) {
        if (i == n - 1) {
            run.add(i);
            break;
        }
        // Past the pictures of one message, codes show as their characters.
        const bool picturesLeft = pictures < options.maxPictures;
        // Text where no code can start goes in one stretch.
        if (!picturesLeft || !mayStartCode(text[i].unicode(), options)) {
            qsizetype j = i + 1;
            while (j < n && (!picturesLeft || !mayStartCode(text[j].unicode(), options)))
                ++j;
            run.add(i, j - i);
            i = j;
            continue;
        }
        const int c0 = at(i), c1 = at(i + 1), c2 = at(i + 2), c3 = at(i + 3);

        if (options.smileys && picturesLeft) {
            bool lastLookupFound = false;
            bool looked = false;
            if (c0 == u':' && c1 != kAbsent && c2 != kAbsent && c3 == u':') {
                const TPicture *smiley = smileyOf(c1, c2);
                looked = true;
                lastLookupFound = smiley != nullptr;
                if (lastLookupFound) {
                    appendSmiley(*smiley);
                    i += 4;
                }
            }
            if ((c0 == u':' || c0 == u';') && SmileyCodeSyntax::isShortSecond(c1)) {
                const TPicture *smiley = smileyOf(c0, c1);
                looked = true;
                lastLookupFound = smiley != nullptr;
                if (lastLookupFound) {
                    appendSmiley(*smiley);
                    i += 2;
                }
            }
            if (c0 == u':' && c1 == u'\'' && c2 == u'(') {
                looked = true;
                lastLookupFound = true;
                appendSmiley(*smileyOf(u'1', u'1'));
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

        if (options.faces && picturesLeft) {
            const TPicture *picture = nullptr;
            auto number = [](int v) { return QString::number(v); };
            if (c0 == u'#' && (c1 == u'0' || c1 == u'1') && isDigit(c2)) {
                const int special = (c1 - u'0') * 10 + (c2 - u'0');
                picture = &pictureOf(scale | (quint64(2) << 40) | quint64(special * 16 + variant + 1), [=] {
                    return TPicture{u"special/"_s + number(special) + u'/' + number(variant), QString(),
                                    SpecialPicture(QChar(c1), QChar(c2), variant, ratio)};
                });
            }
            if ((!picture || picture->image.isNull()) && c0 == u'@' && isDigit(c1) && isDigit(c2) &&
                isDigit(c3)) {
                const int paid = (c1 - u'0') * 100 + (c2 - u'0') * 10 + (c3 - u'0');
                picture = &pictureOf(scale | (quint64(3) << 40) | quint64(paid), [=] {
                    return TPicture{u"paid/"_s + number(paid), QString(),
                                    PaidPicture(QChar(c1), QChar(c2), QChar(c3), ratio)};
                });
            }
            if ((!picture || picture->image.isNull()) && c1 != kAbsent && c2 != kAbsent &&
                !(c0 == u'O' && c1 == u'O' && c2 == u'O')) {
                const int e = PictureLists::eyesIndex(QChar(c0));
                const int no = PictureLists::noseIndex(QChar(c1));
                const int m = PictureLists::mouthIndex(QChar(c2));
                if (e >= 0 && no >= 0 && m >= 0) {
                    const quint64 id = scale | (quint64(4) << 40) | (quint64(e) << 24) | (quint64(no) << 16) |
                                       (quint64(m) << 8) | (quint64(hands) << 4) | quint64(variant + 1);
                    picture = &pictureOf(id, [=] {
                        return TPicture{u"face/"_s + number(e) + u'/' + number(no) + u'/' + number(m) + u'/' +
                                            number(hands) + u'/' + number(variant),
                                        QString(), PictureComposer::composeFace(e, no, m, hands, variant, ratio)};
                    });
                }
            }
            if (picture && !picture->image.isNull()) {
                run.flush();
                view.appendPicture(picture->key, picture->image);
                ++pictures;
                i += presentNotDigit ? 3 : 4;
                if (hands == 5 || hands == 6)
                    i += 2;
                else if (hands >= 1)
                    i += 3;
                continue;
            }
        }

        run.add(i);
        ++i;
    }
    run.flush();
    if (cut)
        view.appendText(TChatEffect().styleAt(baseStyle, 0), RenderLimits::CutMark());
    view.endUpdate();
}

QImage ChatPictureOfKey(const QString &key)
{
    const QStringList parts = key.split(u'/');
    auto number = [&](int i, int &value) {
        bool ok = false;
        value = parts.value(i).toInt(&ok);
        return ok;
    };
    const QString kind = parts.value(0);
    if (kind == u"smiley"_s && parts.size() == 2)
        return SmileyPictures::picture(parts[1]);
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    if (kind == u"special"_s && parts.size() == 3 && number(1, a) && number(2, b))
        return PictureComposer::special(a, b);
    if (kind == u"paid"_s && parts.size() == 2 && number(1, a))
        return PictureComposer::paid(a);
    if (kind == u"face"_s && parts.size() == 6 && number(1, a) && number(2, b) && number(3, c) &&
        number(4, d) && number(5, e))
        return PictureComposer::composeFace(a, b, c, d, e);
    return {};
}
