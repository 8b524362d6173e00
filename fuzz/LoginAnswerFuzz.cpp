// Examines arbitrary answers for every login step, and builds every request from hostile values.
// Checks that a completed step carries usable values, that examining more of the same answer never
// takes back a failure, and that no value can add a line to a request.

#include "CodePage.h"
#include "FuzzCheck.h"
#include "LoginHandshake.h"

#include <cstdint>

using LoginHandshake::StepOutcome;

namespace {

int lineFeeds(const QString &text)
{
    return static_cast<int>(text.count(u'\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const auto state = static_cast<TQelState>(data[0] % 7);
    const bool finished = data[0] & 0x80;
    const qsizetype cut = data[1];
    const QByteArray answer(reinterpret_cast<const char *>(data + 2), static_cast<qsizetype>(size - 2));
    const QString loginServer = CodePage::fromWindows1252(answer.left(cut % 16));

    const LoginHandshake::TStepResult whole = LoginHandshake::examine(state, answer, loginServer, finished);
    if (whole.outcome == StepOutcome::Complete && state == QelSTempID)
        FUZZ_CHECK(whole.chatPort > 0 && whole.chatPort <= 65535);
    if (whole.outcome == StepOutcome::Complete) {
        for (const QString &value : {whole.loginServer, whole.identifiant, whole.jsessionId, whole.webHost,
                                     whole.serversCookie, whole.tempId, whole.chatAddress}) {
            FUZZ_CHECK(!value.contains(u'\r') && !value.contains(u'\n'));
        }
    }
    // An error found in part of the answer stays an error when more arrives.
    const LoginHandshake::TStepResult part =
        LoginHandshake::examine(state, answer.left(cut), loginServer, false);
    if (part.outcome == StepOutcome::Error)
        FUZZ_CHECK(whole.outcome == StepOutcome::Error);

    // Requests built from the answer's bytes as every value keep their fixed number of lines.
    LoginHandshake::TRequestContext context;
    const QString hostile = CodePage::fromWindows1252(answer.left(200));
    context.loginHost = hostile;
    context.authHost = hostile;
    context.idAddress = hostile;
    context.loginServer = hostile;
    context.identifiant = hostile;
    context.jsessionId = hostile;
    context.identity.setPseudo(hostile);
    context.identity.setAlias(hostile);
    context.identity.setPass(hostile);
    context.identity.setAge(hostile);
    context.identity.setVille(hostile);
    context.identity.setSalon(hostile);
    context.identity.setStatus(hostile);
    static const int expectedLines[7] = {0, 12, 12, 9, 13, 8, 0};
    FUZZ_CHECK(lineFeeds(LoginHandshake::request(state, context)) == expectedLines[state]);

    const QString encoded = LoginHandshake::formEncode(hostile);
    for (const QChar ch : encoded) {
        const char16_t c = ch.unicode();
        FUZZ_CHECK((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                   c == u'+' || c == u'%' || c == 0xE9 || c == 0xE8 || c == 0xE7 || c == 0xE0 || c == 0xF9);
    }
    TChatIdentity identity = context.identity;
    const LoginHandshake::TIdentityCheck idCheck = LoginHandshake::checkIdentity(identity);
    if (idCheck.ok)
        FUZZ_CHECK(!identity.Pseudo().isEmpty() && !identity.Alias().isEmpty());
    return 0;
}
