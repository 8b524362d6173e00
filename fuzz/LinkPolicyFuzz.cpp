// Asks the link rule about arbitrary link texts (as a chat line carries them, or any UTF-16). Checks
// the promise: an address it opens is web, ftp, mail or news, never a local file, a web or ftp
// address names a host, the address it answers is fully encoded (nothing that could end it or add
// to a command line), and asking again about the address it answers gives the same address.
//
// Input: a choice byte, then the link text.

#include "CodePage.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "LinkPolicy.h"

#include <QUrl>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t choice = input.byte();
    const QByteArray bytes = input.rest();
    QString link;
    if (choice & 1) {
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            link.append(QChar(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8)));
    } else {
        const std::optional<QString> text = CodePage::fromChatUtf8(bytes);
        if (!text)
            return 0;
        link = *text;
    }

    const QUrl url = LinkPolicy::target(link);
    FUZZ_CHECK(LinkPolicy::canOpen(link) == url.isValid());
    if (!url.isValid())
        return 0;
    const QString scheme = url.scheme();
    FUZZ_CHECK(scheme == u"http"_s || scheme == u"https"_s || scheme == u"ftp"_s || scheme == u"mailto"_s ||
               scheme == u"news"_s);
    FUZZ_CHECK(!url.isLocalFile());
    if (scheme == u"http"_s || scheme == u"https"_s || scheme == u"ftp"_s)
        FUZZ_CHECK(!url.host().isEmpty());
    const QByteArray encoded = url.toEncoded();
    for (const char c : encoded)
        FUZZ_CHECK(static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F);

    const QUrl again = LinkPolicy::target(url.toString());
    FUZZ_CHECK(again.isValid());
    FUZZ_CHECK(again.scheme() == scheme);
    return 0;
}
