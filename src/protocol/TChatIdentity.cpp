/*
 * Turns the stored sex and invisibility numbers into the text codes sent out; the member forms
 * reuse the static ones.
 */
#include "TChatIdentity.h"

using namespace Qt::StringLiterals;

QString TChatIdentity::sexLetter(quint8 sexe)
{
    switch (sexe) {
    case SexMan:
        return u"M"_s;
    case SexWoman:
        return u"F"_s;
    default:
        return u"X"_s;
    }
}

QString TChatIdentity::sexWireCode(quint8 sexe)
{
    // Reverses the stored numbering: SexMan (0) becomes "1", SexWoman (1) "0", any other value
    // "-1".
    switch (sexe) {
    case SexMan:
        return u"1"_s;
    case SexWoman:
        return u"0"_s;
    default:
        return u"-1"_s;
    }
}

QString TChatIdentity::sexLetter() const
{
    return sexLetter(m_sexe);
}

QString TChatIdentity::sexWireCode() const
{
    return sexWireCode(m_sexe);
}

QString TChatIdentity::invisibleCode() const
{
    return m_invisible == 1 ? u"1"_s : u"0"_s;
}
