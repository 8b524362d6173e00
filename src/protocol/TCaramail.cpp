#include "TCaramail.h"

#include "ChatLineCodec.h"
#include "ChatLineView.h"
#include "CodePage.h"
#include "LoginHandshake.h"
#include "SocketErrorText.h"

#include <QMetaMethod>
#include <QScopedValueRollback>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

bool isLoginStep(TQelState state)
{
    return state >= QelJsessionID && state <= QelSTempID;
}

bool validPort(int port)
{
    return port > 0 && port <= 65535;
}

} // namespace

TCaramail::TCaramail(QObject *parent)
    : QObject(parent)
    , m_watchdog(new QTimer(this))
    , m_retryTimer(new QTimer(this))
    , m_pauseTimer(new QTimer(this))
{
    m_watchdog->setInterval(1000);
    connect(m_watchdog, &QTimer::timeout, this, &TCaramail::onWatchdogTick);

    // The retry runs from the event loop, never inside the call that failed.
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, [this] {
        // Someone may have started a connection meanwhile (from an error handler, for instance).
        if (m_state == QelSNil && !m_socket && !m_pauseTimer->isActive())
            Connect(0);
    });

    m_pauseTimer->setSingleShot(true);
    connect(m_pauseTimer, &QTimer::timeout, this, &TCaramail::onPauseEnded);

    m_state = QelJsessionID;
    m_identity.setSexe(TChatIdentity::SexUnknown);
}

TCaramail::~TCaramail()
{
    m_watchdog->stop();
    m_retryTimer->stop();
    m_pauseTimer->stop();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

bool TCaramail::IsConnected() const
{
    return m_socket && m_tcpConnected;
}

QString TCaramail::InvisibleCode(quint8 invisible)
{
    return invisible == 1 ? u"1"_s : u"0"_s;
}

QString TCaramail::FormEncode(const QString &text)
{
    return LoginHandshake::formEncode(text);
}

void TCaramail::setWatchdogInterval(int ms)
{
    m_watchdog->setInterval(ms);
}

QString TCaramail::ErrorText(TQelError error)
{
    switch (error) {
    case QelEUnknown:
        break;
    case QelENoServeur:
        return u"Impossible de se connecter au serveur"_s;
    case QelEBadPass:
        return u"Mot de passe incorrect"_s;
    case QelE3:
        return u"Erreur -3"_s;
    case QelE4:
        return u"Erreur -4"_s;
    case QelEMS:
        return u"Erreur Microsoft"_s;
    case QelEIBadState:
        return u"Erreur interne : mauvais QelState (Essayez plus tard ou avec un autre compte - Vérifiez "
               u"votre "
               u"firewall - routeur : désactivez votre firewall, ouvrez le port 80 et 6000 jusqu'à 7000 en "
               u"TCP "
               u"sur votre firewall/routeur!)"_s;
    case QelEBadTextPseudo:
        return u"Pseudo non entré ou érroné"_s;
    case QelEBadTextAlias:
        return u"Alias non entré ou érroné"_s;
    case QelEBadTextPass:
        return u"Pass non entré ou érroné"_s;
    case QelEBadTextServeur:
        return u"Adresse/Ports non entré ou érroné"_s;
    }
    return u"Erreur Inconnue"_s;
}

// --- Operations ----------------------------------------------------------------------------------

void TCaramail::Connect(int timeoutMs)
{
    Q_UNUSED(timeoutMs) // the watchdog bounds every step
    if (m_pauseTimer->isActive()) {
        // A handler running during a pause of the login must not start a second connection.
        debug(u"Connexion déjà en cours : demande ignorée"_s, QelDWarning);
        return;
    }
    m_retryTimer->stop();

    emit ConnectStarting();

    m_countdown = m_watchdogCount;
    m_watchdog->start();

    m_idAddress = m_idAddress.trimmed();
    m_chatAddress = m_chatAddress.trimmed();
    const bool firstStep = m_state == QelSNil || m_state == QelJsessionID;
    // The first step goes to the login host, whatever IDAddress holds.
    const QString stepHost = firstStep ? m_loginHost.trimmed() : m_idAddress;
    if (stepHost.isEmpty() || m_chatAddress.isEmpty() || !validPort(m_idPort) || !validPort(m_chatPort)) {
        fail(QelEBadTextServeur);
        return;
    }

    const quint64 generation = m_generation;
    emit OnConnect();
    if (generation != m_generation || m_pauseTimer->isActive())
        return; // a handler took over
    if (m_state == QelSNil)
        m_state = QelJsessionID;

    if (m_state == QelJsessionID) {
        m_idAddress = m_loginHost.trimmed();
        startConnection(m_idAddress, m_idPort);
    } else if (isLoginStep(m_state)) {
        startConnection(m_idAddress, m_idPort);
    } else {
        debug(u"Connexion au serveur de Chat ["_s + m_chatAddress + u':' + QString::number(m_chatPort) + u']',
              QelDStandard);
        startConnection(m_chatAddress, m_chatPort);
    }
}

bool TCaramail::HasPendingWork() const
{
    const bool connection = m_socket && m_socket->state() != QAbstractSocket::UnconnectedState;
    return connection || m_watchdog->isActive() || m_retryTimer->isActive() || m_pauseTimer->isActive();
}

void TCaramail::Disconnect()
{
    cancelPauses();
    m_retryTimer->stop();
    stopWatchdog();
    if (!closeConnection())
        emit OnDisconnect();
}

bool TCaramail::WriteLn(const QString &text)
{
    if (!IsConnected()) {
        m_state = QelSNil;
        return false;
    }
    QByteArray bytes = m_state == QelSChat ? CodePage::toChatUtf8(text) : CodePage::toWindows1252(text);
    bytes.append('\n');
    if (m_socket->write(bytes) != bytes.size()) {
        m_state = QelSNil;
        return false;
    }
    return true;
}

// --- Connection ----------------------------------------------------------------------------------

void TCaramail::startConnection(const QString &host, int port)
{
    closeConnection();
    m_answer.clear();
    m_refusalReported = false;
    // The line a handler is reading may lie in the framer's buffer: it is emptied once that
    // handler returns.
    if (m_dispatching)
        m_framerStale = true;
    else
        m_framer.clear();

    auto *socket = new QTcpSocket(this);
    m_socket = socket;
    ++m_generation;
    connect(socket, &QTcpSocket::connected, this, &TCaramail::onSocketConnected);
    connect(socket, &QTcpSocket::readyRead, this, &TCaramail::onSocketReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &TCaramail::onSocketDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &TCaramail::onSocketError);
    socket->connectToHost(host, static_cast<quint16>(port));
}

bool TCaramail::closeConnection()
{
    if (!m_socket)
        return false;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    ++m_generation;
    socket->disconnect(this);
    const bool wasConnected = m_tcpConnected;
    m_tcpConnected = false;
    if (socket->state() == QAbstractSocket::ConnectedState) {
        // Let what was written leave before the socket goes.
        socket->disconnectFromHost();
    }
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
    } else if (socket->state() == QAbstractSocket::ClosingState) {
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(3000, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
    } else {
        socket->abort();
        socket->deleteLater();
    }
    if (wasConnected) {
        emit Disconnected();
        emit OnDisconnect();
    }
    return wasConnected;
}

void TCaramail::onSocketConnected()
{
    m_tcpConnected = true;
    const quint64 generation = m_generation;
    emit Connected();
    if (generation != m_generation)
        return;

    if (m_state == QelSChat) {
        debug(u"Démarrage du Thread de connexion (TCP)"_s, QelDStandard);
        debug(u"Connexion effectuée"_s, QelDOK);
        if (generation != m_generation)
            return;
        stopWatchdog();
        // The welcome line goes through the same path as the server's lines, before any of them:
        // the socket's data is only read after this handler returns.
        static const char welcome[] = "100\ttoto";
        {
            const QScopedValueRollback<bool> dispatching(m_dispatching, true);
            dispatchLine(welcome, sizeof(welcome) - 1);
        }
        resumeAfterDispatch();
        return;
    }
    if (!isLoginStep(m_state))
        return;
    debug(u"Connexion effectuée"_s, QelDOK);
    if (generation != m_generation)
        return;
    if (m_state == QelSTempID) {
        debug(u"Vérification des identifiants ..."_s, QelDStandard);
        const LoginHandshake::TIdentityCheck check = LoginHandshake::checkIdentity(m_identity);
        if (!check.ok) {
            fail(check.error);
            return;
        }
        if (check.aliasReplaced)
            debug(u"Alias non indiqué : utilisation du pseudo"_s, QelDWarning);
        if (generation != m_generation)
            return;
        // The service wants a pause before the last page; the event loop keeps running meanwhile.
        m_pauseBeforeRequest = true;
        m_pauseTimer->start(m_tempIdPauseMs);
        return;
    }
    sendStepRequest();
}

void TCaramail::onPauseEnded()
{
    if (m_pauseBeforeRequest) {
        m_pauseBeforeRequest = false;
        if (m_state == QelSTempID && IsConnected())
            sendStepRequest();
        return;
    }
    // The service looked interrupted: start the whole login again.
    Connect(20000);
}

void TCaramail::cancelPauses()
{
    m_pauseTimer->stop();
    m_pauseBeforeRequest = false;
}

void TCaramail::sendStepRequest()
{
    switch (m_state) {
    case QelJsessionID:
        debug(u"Demande de l'identifiant ..."_s, QelDConnex);
        break;
    case QelSPageChat:
        debug(u"Demande de la page de configuration du chat ..."_s, QelDConnex);
        break;
    case QelSValidChat:
        debug(u"Demande de la page de validation du chat ..."_s, QelDConnex);
        break;
    case QelSTempID:
        debug(u"Demande du tempID ..."_s, QelDConnex);
        break;
    default:
        break;
    }
    if (!IsConnected())
        return;
    LoginHandshake::TRequestContext context;
    context.loginHost = m_loginHost.trimmed();
    context.authHost = m_authHost.trimmed();
    context.idAddress = m_idAddress;
    context.loginServer = m_loginServer;
    context.identifiant = m_identifiant;
    context.jsessionId = m_jsessionId;
    context.identity = m_identity;
    WriteLn(LoginHandshake::request(m_state, context));
}

void TCaramail::onSocketReadyRead()
{
    // During a dispatch (a handler's nested event loop) the bytes wait in the socket: they are read
    // in order once the handler returns.
    if (!m_socket || m_dispatching)
        return;
    const QByteArray bytes = m_state == QelSChat ? m_socket->read(ChatReadChunk) : m_socket->readAll();
    if (bytes.isEmpty())
        return;
    if (isLoginStep(m_state))
        handleAnswerChunk(bytes);
    else if (m_state == QelSChat)
        handleChatBytes(bytes);
}

void TCaramail::onSocketDisconnected()
{
    if (!m_socket)
        return;
    if (m_dispatching) {
        // Its last bytes are read once the handler that holds them back returns.
        m_closedSocket = m_socket;
        return;
    }
    // Bytes that came with the close are still to be handled.
    const QByteArray rest = m_socket->readAll();
    const quint64 generation = m_generation;
    if (!rest.isEmpty()) {
        if (isLoginStep(m_state))
            handleAnswerChunk(rest);
        else if (m_state == QelSChat)
            handleChatBytes(rest);
        if (generation != m_generation)
            return;
    }

    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    ++m_generation;
    socket->disconnect(this);
    socket->deleteLater();
    const bool wasConnected = m_tcpConnected;
    m_tcpConnected = false;
    const TQelState state = m_state;
    const bool pausing = m_pauseBeforeRequest;
    if (wasConnected)
        emit Disconnected();

    if (isLoginStep(state) && m_state == state && !m_socket) {
        // The answer is over: look at it once more without waiting for the end of its values.
        if (!pausing && !m_answer.isEmpty()) {
            const quint64 before = m_generation;
            examineAnswer(true);
            if (before != m_generation || m_state != state)
                return;
        }
        // The step's watchdog ends the attempt (its error restarts the login): failing at once would
        // post refused credentials again every second.
        debug(u"Connexion fermée par le serveur avant la fin de l'étape"_s, QelDWarning);
    } else if (state == QelSChat && m_state == QelSChat) {
        debug(u"Connexion au serveur de Chat fermée"_s, QelDWarning);
    }
}

void TCaramail::onSocketError()
{
    if (!m_socket || m_tcpConnected)
        return; // a break of an open connection is handled by onSocketDisconnected
    debug(SocketErrorText::french(m_socket->error()), QelDWarning);
    fail(QelENoServeur);
}

void TCaramail::onWatchdogTick()
{
    if (m_countdown > 0)
        --m_countdown;
    if (m_countdown == 0) {
        stopWatchdog();
        fail(QelEIBadState);
    }
}

void TCaramail::stopWatchdog()
{
    m_watchdog->stop();
}

// --- Login answers -------------------------------------------------------------------------------

void TCaramail::handleAnswerChunk(const QByteArray &chunk)
{
    if (m_answer.size() + chunk.size() > MaxAnswerLength) {
        debug(u"Réponse du serveur trop longue : étape abandonnée"_s, QelDError);
        fail(QelEUnknown);
        return;
    }
    // The server may split its answer anywhere: the step looks at everything received so far.
    m_answer.append(chunk);
    examineAnswer(false);
    if (m_state == QelSNil) {
        closeConnection();
        stopWatchdog();
        return;
    }
    emit OnDataAvailable(CodePage::fromWindows1252(chunk));
}

void TCaramail::examineAnswer(bool finished)
{
    using LoginHandshake::StepOutcome;
    const quint64 generation = m_generation;
    const LoginHandshake::TStepResult r = LoginHandshake::examine(m_state, m_answer, m_loginServer, finished);
    if (r.outcome == StepOutcome::Error) {
        fail(r.error);
        return;
    }
    switch (m_state) {
    case QelJsessionID:
        if (r.identificationRefused && !m_refusalReported) {
            m_refusalReported = true;
            debug(u"Erreur d'identification. Vérifiez votre login/password !!!"_s, QelDError);
        }
        if (r.outcome == StepOutcome::Complete) {
            m_loginServer = r.loginServer;
            m_idAddress = m_loginServer;
            goToStep(QelLoginPage);
        }
        break;
    case QelLoginPage:
        if (r.outcome == StepOutcome::Complete) {
            m_identifiant = r.identifiant;
            m_jsessionId = r.jsessionId;
            m_idAddress = r.webHost;
            m_serversCookie = r.serversCookie;
            emit SessionCookies(m_jsessionId, m_identifiant, m_loginServer, m_serversCookie);
            debug(u"Cookie reçu : "_s + m_identifiant, QelDOK);
            debug(u"Page de login serveurs reçue..."_s, QelDOK);
            if (generation == m_generation)
                goToStep(QelSPageChat);
        }
        break;
    case QelSPageChat:
        if (r.outcome == StepOutcome::Complete) {
            m_jsessionId = r.jsessionId;
            emit JSessionIDChanged(m_jsessionId);
            debug(u"Page de configuration du Chat reçue"_s, QelDOK);
            debug(u"Chat JSessionId: "_s + m_jsessionId, QelDOK);
            if (generation == m_generation)
                goToStep(QelSValidChat);
        }
        break;
    case QelSValidChat:
        if (r.outcome == StepOutcome::ServiceDown) {
            debug(u"Erreur! Le service Caramail semble interrompu. Verifiez par la procédure"_s, QelDError);
            debug(u"de connexion normale (applet java)"_s, QelDError);
            if (generation != m_generation)
                break;
            m_state = QelSNil;
            closeConnection();
            stopWatchdog();
            m_pauseBeforeRequest = false;
            m_pauseTimer->start(m_serviceDownPauseMs);
        } else if (r.outcome == StepOutcome::Complete) {
            debug(u"Page de validation du Chat reçue"_s, QelDOK);
            if (generation == m_generation)
                goToStep(QelSTempID);
        }
        break;
    case QelSTempID:
        if (r.outcome == StepOutcome::Complete) {
            m_tempId = r.tempId;
            m_chatPort = r.chatPort;
            m_chatAddress = r.chatAddress;
            debug(u"tempID reçu : "_s + m_tempId, QelDOK);
            if (generation == m_generation)
                goToStep(QelSChat);
        }
        break;
    case QelSNil:
    case QelSChat:
        break;
    }
}

void TCaramail::goToStep(TQelState next)
{
    m_state = next;
    closeConnection();
    stopWatchdog();
    Connect(20000);
}

// --- Chat lines ----------------------------------------------------------------------------------

void TCaramail::handleChatBytes(const QByteArray &bytes)
{
    const int dropped = m_framer.droppedLines();
    const quint64 generation = m_generation;
    {
        const QScopedValueRollback<bool> dispatching(m_dispatching, true);
        m_framer.feed(bytes.constData(), bytes.size(), [&](const char *line, qsizetype size) {
            dispatchLine(line, size);
            // A handler may have closed or replaced the connection: its remaining lines are dropped.
            return generation == m_generation && m_state == QelSChat;
        });
    }
    if (generation == m_generation && m_framer.droppedLines() != dropped)
        debug(u"Ligne trop longue reçue du serveur de Chat : ignorée"_s, QelDWarning);
    resumeAfterDispatch();
}

void TCaramail::resumeAfterDispatch()
{
    if (m_dispatching)
        return; // an outer dispatch is still running
    if (m_framerStale) {
        m_framer.clear();
        m_framerStale = false;
    }
    // Bytes or a close that came while a handler ran a nested event loop raise no new signal: take
    // them from the event loop, after the handler that held them back, never from inside it.
    if (!m_socket || (m_closedSocket != m_socket && m_socket->bytesAvailable() == 0))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, socket = QPointer<QTcpSocket>(m_socket)] {
            if (!socket || socket != m_socket || m_dispatching)
                return;
            if (m_closedSocket == socket) {
                m_closedSocket = nullptr;
                onSocketDisconnected();
            } else {
                onSocketReadyRead();
            }
        },
        Qt::QueuedConnection);
}

void TCaramail::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&TCaramail::OnChatCommande))
        m_textsWanted = true;
}

void TCaramail::disconnectNotify(const QMetaMethod &signal)
{
    // Called with Qt's connection lock held (a receiver being destroyed): the connections are only
    // counted again at the next line. An invalid method means every connection was cut at once.
    if (!signal.isValid() || signal == QMetaMethod::fromSignal(&TCaramail::OnChatCommande))
        m_textsRecount = true;
}

void TCaramail::dispatchLine(const char *line, qsizetype size)
{
    ChatLineView view;
    if (!view.parse(line, size)) {
        debug(u"Ligne reçue ignorée : séquence UTF-8 incomplète"_s, QelDWarning);
        return;
    }
    // The texts of every field are made only while someone still listens for them: handlers of the
    // typed event decode just the fields they use.
    if (m_textsRecount) {
        m_textsWanted = isSignalConnected(QMetaMethod::fromSignal(&TCaramail::OnChatCommande));
        m_textsRecount = false;
    }
    std::optional<ChatLine> texts;
    if (m_textsWanted)
        texts = view.toChatLine();
    emit OnChatEvent(ChatEvents::decode(view));
    if (texts)
        emit OnChatCommande(texts->command, texts->params);
}

// --- Failures ------------------------------------------------------------------------------------

bool TCaramail::retries(TQelError error) const
{
    // Retrying cannot mend a wrong password or missing settings: the user must change them first.
    switch (error) {
    case QelEBadPass:
    case QelEBadTextPseudo:
    case QelEBadTextPass:
    case QelEBadTextServeur:
        return false;
    default:
        return true;
    }
}

void TCaramail::fail(TQelError error)
{
    const TQelState state = m_state;
    m_state = QelSNil;
    cancelPauses();
    closeConnection();
    stopWatchdog();
    emit OnError(error, state);
    m_jsessionId.clear();
    m_identifiant.clear();
    m_tempId.clear();
    if (retries(error) && m_state == QelSNil && !m_socket)
        m_retryTimer->start(m_retryDelayMs);
}

void TCaramail::debug(const QString &text, TQelDebug kind)
{
    emit OnDebug(CodePage::normalized(text), kind);
}
