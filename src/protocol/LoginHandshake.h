#pragma once

#include "QelTypes.h"
#include "TChatIdentity.h"

#include <QByteArray>
#include <QString>

// The login pages the session plays before the chat: the request of each step and the examination
// of its answer. Pure functions, no socket: the session feeds them what it has received so far.
namespace LoginHandshake {

// Everything a request is built from.
struct TRequestContext {
    QString loginHost;   // the service's login host (first step)
    QString authHost;    // the service's authentication host (Referer of the first step)
    QString idAddress;   // host of the current step
    QString loginServer; // host named by the first login page
    QString identifiant; // value of the identification cookie
    QString jsessionId;  // value of the session cookie
    TChatIdentity identity;
};

// The service's own form encoding: digits and ASCII letters are kept, a space becomes "+", the
// letters é è ç à ù stay single bytes, every other byte becomes "%" and two upper-case hex digits.
QString formEncode(const QString &text);

// The request of the step that a state names, without the line feed the line writer appends.
// Empty for the states that send no request (QelSNil, QelSChat). Line breaks are removed from
// every value so that nothing can add a header line.
QString request(TQelState state, const TRequestContext &context);

enum class StepOutcome {
    Incomplete,  // not yet: wait for more of the answer
    Complete,    // the step is done, the values below are set
    Error,       // the answer names a failure (see error)
    ServiceDown, // the validation page says the service is interrupted
};

struct TStepResult {
    StepOutcome outcome = StepOutcome::Incomplete;
    TQelError error = QelEUnknown;
    // The first login page said "msg=4" (identification refused without an error text).
    bool identificationRefused = false;

    QString loginServer;   // step 1
    QString identifiant;   // step 2
    QString jsessionId;    // steps 2 and 3
    QString webHost;       // step 2
    QString serversCookie; // step 2 (empty when the cookie is absent)
    QString tempId;        // step 5
    QString chatAddress;   // step 5
    int chatPort = 0;      // step 5
};

// Examines everything received so far for the step of `state`. `answer` is the raw bytes of the
// answer (the program's code page); `loginServer` is the host found at the first step. A value is
// only taken once its end has arrived (its closing character or a line break), unless `finished`
// says that nothing more will come.
TStepResult examine(TQelState state, const QByteArray &answer, const QString &loginServer,
                    bool finished = false);

// The check made before asking for the temporary identifier: pseudo and alias trimmed and lower
// cased, password trimmed. An empty alias becomes the pseudo (aliasReplaced).
struct TIdentityCheck {
    bool ok = false;
    TQelError error = QelEUnknown;
    bool aliasReplaced = false;
};
TIdentityCheck checkIdentity(TChatIdentity &identity);

} // namespace LoginHandshake
