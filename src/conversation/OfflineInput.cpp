/*
 * Ties a chat input line and a banner label to the offline and away states. While either state
 * holds, the window's send goes first through holdWhileOffline(), which parks the typed line in a
 * PendingInput and greys the input. When both states clear, release() sends the line through the
 * window's own send, but only if the input still shows exactly the parked text. Editing the text
 * ends the waiting at once, and updateBanner() rebuilds the banner after every change.
 */
#include "OfflineInput.h"

#include "ChatInputLine.h"

#include <QLabel>

using namespace Qt::StringLiterals;

OfflineInput::OfflineInput(ChatInputLine *input, QLabel *banner, std::function<void()> send, QObject *parent)
    : QObject(parent)
    , m_input(input)
    , m_banner(banner)
    , m_send(std::move(send))
{
    m_banner->setObjectName(u"offline_banner"_s);
    m_banner->setWordWrap(true);
    m_banner->setStyleSheet(u"QLabel { background-color: #fff3cd; color: #5c3c00; padding: 3px; }"_s);
    m_banner->hide();
    // A user edit to a different text ends the waiting: the grey goes and the banner drops its
    // note. An edit that leaves the same text changes nothing.
    connect(m_input, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_pending.inputEdited(text)) {
            showWaiting(false);
            updateBanner();
        }
    });
}

void OfflineInput::setConnectionLost(bool lost, const QString &notice)
{
    m_offline = lost;
    m_notice = notice;
    updateBanner();
    // Release happens only once neither the connection nor the correspondent blocks sending;
    // clearing one flag while the other holds keeps the line waiting.
    if (!isOffline())
        release();
}

void OfflineInput::setCorrespondentAway(bool away, const QString &notice, const QString &waitingFor)
{
    m_away = away;
    m_awayNotice = notice;
    m_waitingFor = waitingFor;
    updateBanner();
    if (!isOffline())
        release();
}

void OfflineInput::release()
{
    // Read before release(), which always clears the pending state.
    const bool wasWaiting = m_pending.isPending();
    const std::optional<QString> line = m_pending.release(m_input->text());
    if (wasWaiting)
        showWaiting(false);
    // m_send reads the input itself; the returned line only tells that the input still matches.
    if (line)
        m_send();
}

bool OfflineInput::holdWhileOffline()
{
    // Returns true whenever offline, so the window never sends then. Blank text, or a line already
    // waiting, is not held again, but the banner is still refreshed.
    if (!isOffline())
        return false;
    const QString text = m_input->text();
    if (!text.trimmed().isEmpty() && !m_pending.isPending()) {
        m_pending.hold(text);
        showWaiting(true);
    }
    updateBanner();
    return true;
}

bool OfflineInput::restore(const QString &line)
{
    if (!isOffline() || line.trimmed().isEmpty() || !m_input->text().isEmpty() || m_pending.isPending())
        return false;
    m_input->setText(line);
    m_pending.hold(line);
    showWaiting(true);
    updateBanner();
    return true;
}

void OfflineInput::showWaiting(bool on)
{
    m_input->setProperty("pending", on);
    if (on) {
        m_normalPalette = m_input->palette();
        QPalette grey = m_normalPalette;
        grey.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
        m_input->setPalette(grey);
        m_input->setToolTip(m_offline || !m_away ? u"Ligne en attente : elle partira dès le retour dans le salon"_s
                                                 : u"Ligne en attente : elle partira dès "_s + m_waitingFor);
    } else {
        m_input->setPalette(m_normalPalette);
        m_input->setToolTip(QString());
    }
}

void OfflineInput::updateBanner()
{
    if (!isOffline()) {
        m_banner->hide();
        return;
    }
    // The lost connection comes first: the correspondent is looked for once it is back.
    QString text = m_offline ? m_notice : m_awayNotice;
    if (m_pending.isPending()) {
        text += m_offline ? u"\nVotre ligne est en attente : elle partira dès le retour dans le salon."_s
                          : u"\nVotre ligne est en attente : elle partira dès "_s + m_waitingFor + u'.';
    }
    m_banner->setText(text);
    m_banner->show();
}
