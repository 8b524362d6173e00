#pragma once

// The syntax of the short smiley codes (":" or ";" then one of these characters), shared by the text
// renderer, which draws them, and the spell check, which never marks them.
namespace SmileyCodeSyntax {

inline bool isShortSecond(int c)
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

} // namespace SmileyCodeSyntax
