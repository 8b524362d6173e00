/*
 * Ties the conversation history to the main window: a ConversationIndex over the data folder's
 * logs and a RoomLog that writes room lines and feeds that index. The index's signals drive the
 * status bar's progress bar. Room lines are queued as they are shown and written by a
 * zero-interval timer once the event loop's turn ends. The search window and a single reused
 * journal window are made on demand, tracked through QPointer, and handed to the host's addWindow
 * and selectWindow.
 */
#include "ConversationSearch.h"

#include "ConversationContext.h"
#include "ConversationIndex.h"
#include "LogFiles.h"
#include "RenderLimits.h"
#include "RoomLog.h"
#include "TConfig.h"
#include "Tform_journal.h"
#include "Tform_recherche.h"

#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace {

// The progress bar's range, so it moves in tenths of a percent while its text still shows whole
// percents.
constexpr int kProgressSteps = 1000;

} // namespace

// m_index must be built before m_roomLog, which is given the index's pointer; the members are
// declared in that order.
ConversationSearch::ConversationSearch(QString dataFolder, const TConfig *config, Host host, QObject *parent)
    : QObject(parent)
    , m_dataFolder(std::move(dataFolder))
    , m_config(config)
    , m_host(std::move(host))
    , m_index(std::make_unique<ConversationIndex>(m_dataFolder))
    , m_roomLog(std::make_unique<RoomLog>(m_dataFolder, m_index.get()))
{
    // Start, each progress step, the end and an unavailable index all go to showProgress, which
    // reads the index's state again each time.
    connect(m_index.get(), &ConversationIndex::indexingStarted, this, &ConversationSearch::showProgress);
    connect(m_index.get(), &ConversationIndex::progressChanged, this, &ConversationSearch::showProgress);
    connect(m_index.get(), &ConversationIndex::indexingFinished, this, &ConversationSearch::showProgress);
    connect(m_index.get(), &ConversationIndex::indexUnavailable, this, &ConversationSearch::showProgress);
    // Zero-interval single shot: fires once control returns to the event loop, so every line
    // queued during one turn is written in one flush.
    m_roomLogFlush.setSingleShot(true);
    m_roomLogFlush.setInterval(0);
    connect(&m_roomLogFlush, &QTimer::timeout, this, [this] { m_roomLog->flush(); });
}

ConversationSearch::~ConversationSearch()
{
    // Writes lines still queued by the timer, which will not fire any more once this object is
    // gone.
    m_roomLog->flush();
    // The windows showing the index go before it.
    delete m_window.data();
    delete m_journal.data();
}

QProgressBar *ConversationSearch::progressBar() const
{
    return m_progress;
}

Tform_recherche *ConversationSearch::searchWindow() const
{
    return m_window;
}

Tform_journal *ConversationSearch::lastJournal() const
{
    return m_journal;
}

void ConversationSearch::start()
{
    m_index->start();
}

void ConversationSearch::setProgressBar(QProgressBar *bar)
{
    m_progress = bar;
    // A null bar only clears the pointer; showProgress then returns at once.
    if (!bar)
        return;
    bar->setRange(0, kProgressSteps);
    bar->setFormat(u"Indexation des journaux %p%"_s);
    bar->setTextVisible(true);
    showProgress();
}

void ConversationSearch::showProgress()
{
    if (!m_progress)
        return;
    // A run with nothing to read (every log already indexed) shows no bar.
    const qint64 total = m_index->progressTotal();
    // Clamping done to total keeps the bar at 1000 at most; for example done 10 of total 40 gives
    // 10 * 1000 / 40 = 250, shown as 25%, the product being computed in 64 bits.
    const bool indexing = m_index->isIndexing() && total > 0;
    m_progress->setVisible(indexing);
    if (indexing)
        m_progress->setValue(int(std::min(m_index->progressDone(), total) * kProgressSteps / total));
}

void ConversationSearch::roomMessageShown(const QString &room, const QString &alias, const QString &text)
{
    if (!m_config || !m_config->EnregistreLogSalons || room.isEmpty())
        return;
    // Enabled on each shown message, so switching the preference on takes effect with the next
    // room line.
    m_roomLog->setEnabled(true);
    // The log keeps what the room showed: the text without its style digits, cut as it was shown.
    m_roomLog->queue(room, alias, RenderLimits::shownText(QStringView(text).mid(4)));
    // Later messages of the same turn find the timer running and leave it alone, so one flush
    // serves them all.
    if (!m_roomLogFlush.isActive())
        m_roomLogFlush.start();
}

bool ConversationSearch::roomLinesPending() const
{
    return m_roomLog->hasPending();
}

void ConversationSearch::privateLineLogged(const QString &alias, const QString &logPath)
{
    m_index->addLine(TConversationKind::Private, alias, logPath);
}

void ConversationSearch::openSearchWindow()
{
    // QPointer turns null when the window is destroyed, so a closed search window is made again on
    // the next call.
    if (m_window) {
        m_host.selectWindow(m_window);
        return;
    }
    m_window = new Tform_recherche(m_index.get());
    connect(m_window, &Tform_recherche::resultOpened, this, &ConversationSearch::openResult);
    m_host.addWindow(m_window);
}

void ConversationSearch::openResult(TConversationKind kind, const QString &conversation,
                                    const QString &logPath, qint64 offset)
{
    // Only the logs of this data folder are read, whatever the result says.
    if (!LogFiles::describe(m_dataFolder, logPath))
        return;
    // A context of zero lines before and after gives just the found line; if the host shows it in
    // the open private window, no journal is opened. If the host has no showInPrivate, or it
    // returns false, the journal is used.
    if (kind == TConversationKind::Private && m_host.showInPrivate) {
        const QList<TContextLine> line = ConversationContext::around(logPath, offset, 0, 0);
        if (!line.isEmpty() && m_host.showInPrivate(conversation, line.first().text))
            return;
    }
    // One journal window is reused: made and added (which selects its tab) the first time, later
    // moved to the new place and selected.
    if (!m_journal) {
        m_journal = new Tform_journal;
        m_journal->showAround(kind, conversation, logPath, offset);
        m_host.addWindow(m_journal);
        return;
    }
    m_journal->showAround(kind, conversation, logPath, offset);
    m_host.selectWindow(m_journal);
}
