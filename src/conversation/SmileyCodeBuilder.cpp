/*
 * Builds a picture code from button presses. The first character picks the kind: '#' is a special
 * picture, '@' is a numbered picture, and anything else is a face made of eyes, nose and mouth.
 * Button methods change the four characters, the variant or the hands. preview() and insertText()
 * first turn back into face parts any digits a picture left behind, then draw or format the code.
 */
#include "SmileyCodeBuilder.h"

#include "PictureComposer.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

QChar digitChar(int value)
{
    // Only values 0 to 9 give a digit.
    return QChar(u'0' + value);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString SmileyCodeBuilder::eyesCharacters()
{
    return u":;8%OB][<>{}('|"_s;
}

QString SmileyCodeBuilder::noseCharacters()
{
    return u"-=oO&*!$#<>"_s;
}

QString SmileyCodeBuilder::mouthCharacters()
{
    return u")/(\\pDoOx}{|*#[$!"_s;
}

QString SmileyCodeBuilder::handsText(int hands)
{
    switch (hands) {
    case 1:
        return u"#dd"_s;
    case 2:
        return u"#cd"_s;
    case 3:
        return u"#cc"_s;
    case 4:
        return u"#dc"_s;
    case 5:
        return u"#d"_s;
    case 6:
        return u"#c"_s;
    default:
        return {};
    }
}

void SmileyCodeBuilder::eyes(QChar c)
{
    // Eyes over a picture turn it into a face while its digits stay; normalizeFace replaces them
    // later.
    if (eyesCharacters().contains(c))
        m_first = c;
}

void SmileyCodeBuilder::nose(QChar c)
{
    if (!noseCharacters().contains(c))
        return;
    // A nose over a picture turns it back into a face with ':' eyes, and a digit mouth left by the
    // picture becomes ')'.
    if (isPicture())
        m_first = u':';
    if (isDigit(m_third))
        m_third = u')';
    m_second = c;
}

void SmileyCodeBuilder::mouth(QChar c)
{
    if (!mouthCharacters().contains(c))
        return;
    if (isPicture())
        m_first = u':';
    if (isDigit(m_second))
        m_second = u'-';
    m_third = c;
}

void SmileyCodeBuilder::special(int number)
{
    if (number < 0 || number > 14)
        return;
    // Examples: 7 gives "#07", 14 gives "#14".
    m_first = u'#';
    m_second = digitChar(number / 10);
    m_third = digitChar(number % 10);
}

void SmileyCodeBuilder::paid(int number)
{
    if (number < 0 || number > 119)
        return;
    // Examples: 42 gives "@042", 119 gives "@119".
    m_first = u'@';
    m_second = digitChar(number / 100);
    m_third = digitChar(number / 10 % 10);
    m_fourth = digitChar(number % 10);
}

void SmileyCodeBuilder::setVariant(int variant)
{
    if (variant >= kNoVariant && variant <= kMaxVariant)
        m_variant = variant;
}

// A lone left hand is the only one these buttons toggle; two hands stay as they are.
bool SmileyCodeBuilder::leftC()
{
    // Hands 0 or 5 become 6, and 6 becomes 0. Codes 1 to 4 are kept, yet the call still answers
    // true.
    if (m_hands == 0 || m_hands == 5)
        m_hands = 6;
    else if (m_hands == 6)
        m_hands = 0;
    return true;
}

bool SmileyCodeBuilder::leftD()
{
    if (m_hands == 0 || m_hands == 6)
        m_hands = 5;
    else if (m_hands == 5)
        m_hands = 0;
    return true;
}

bool SmileyCodeBuilder::rightC()
{
    // Adds or removes a right hand on a lone left one: 6 and 3 swap, 5 and 4 swap. Codes 1 and 2
    // stay as they are.
    if (m_hands == 0)
        return false;
    switch (m_hands) {
    case 6:
        m_hands = 3;
        break;
    case 5:
        m_hands = 4;
        break;
    case 3:
        m_hands = 6;
        break;
    case 4:
        m_hands = 5;
        break;
    default:
        break;
    }
    return true;
}

bool SmileyCodeBuilder::rightD()
{
    // Same pattern with d: 6 and 2 swap, 5 and 1 swap.
    if (m_hands == 0)
        return false;
    switch (m_hands) {
    case 6:
        m_hands = 2;
        break;
    case 5:
        m_hands = 1;
        break;
    case 2:
        m_hands = 6;
        break;
    case 1:
        m_hands = 5;
        break;
    default:
        break;
    }
    return true;
}

void SmileyCodeBuilder::normalizeFace()
{
    if (isPicture())
        return;
    if (isDigit(m_second))
        m_second = u'-';
    if (isDigit(m_third))
        m_third = u')';
}

QImage SmileyCodeBuilder::preview(qreal ratio)
{
    normalizeFace();
    if (m_first == u'#')
        return SpecialPicture(m_second, m_third, m_variant, ratio);
    if (m_first == u'@') {
        const QImage picture = PaidPicture(m_second, m_third, m_fourth, ratio);
        if (picture.isNull())
            return picture;
        // The numbered picture is flattened onto white. Its device pixel ratio is kept so it shows
        // at the same logical size.
        QImage opaque(picture.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(QRect(QPoint(0, 0), picture.size()), picture);
        painter.end();
        opaque.setDevicePixelRatio(picture.devicePixelRatio());
        return opaque;
    }
    return ComposeFace(m_first, m_second, m_third, m_hands, m_variant, ratio);
}

QString SmileyCodeBuilder::code() const
{
    QString text = QString(m_first) + m_second + m_third;
    // m_fourth survives a switch back to a face but is only appended for '@'.
    if (m_first == u'@' && !m_fourth.isNull())
        text += m_fourth;
    return text;
}

QString SmileyCodeBuilder::insertText()
{
    // A face never reaches the chat with a digit for a nose or mouth (it would read as a picture).
    normalizeFace();
    QString text = code();
    // The special pictures drawn in fixed colours take no variant digit.
    static const QStringList fixedColours = {u"#00"_s, u"#01"_s, u"#03"_s, u"#05"_s, u"#06"_s, u"#07"_s,
                                             u"#08"_s, u"#09"_s, u"#10"_s, u"#11"_s, u"#12"_s};
    // The variant is one digit after the code: "#02" with variant 3 gives "#023".
    if (m_variant != kNoVariant && m_first != u'@' && !fixedColours.contains(text))
        text += digitChar(m_variant);
    if (isPicture())
        m_hands = 0;
    // Example: ":-)" with hands 3 gives ":-)#cc".
    return text + handsText(m_hands);
}
