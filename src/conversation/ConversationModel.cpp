/*
 * Keeps a conversation's newest messages in a deque and older ones in a MessageSpill file, with
 * ids running without gaps from m_first to m_end. append stores a message and, once the deque
 * holds a whole chunk beyond the kept count, spillOldest writes the oldest chunks out; find serves
 * an id from memory or reloads the chunk holding it into m_readBack. loadOlder puts history
 * messages below m_first, into memory when they fit and otherwise into the spill. The model also
 * shares sender names, numbers link targets, and splits messages into pieces of one style.
 */
#include "ConversationModel.h"

#include "RenderLimits.h"

ConversationModel::ConversationModel(QObject *parent)
    : QObject(parent)
    , m_spill(std::make_unique<MessageSpill>())
{
}

ConversationModel::~ConversationModel() = default;

const TChatMessage *ConversationModel::find(qint64 id) const
{
    if (!contains(id))
        return nullptr;
    // Ids from m_memoryFirst on are in the deque, at their offset from it.
    if (id >= m_memoryFirst)
        return &m_memory[size_t(id - m_memoryFirst)];
    const qint64 inChunk = id - m_readBackFirst;
    // Only one chunk is cached: a miss drops it and asks the spill for the chunk holding id, which
    // also sets m_readBackFirst; a failed read gives null, which message() and forEach turn into
    // an empty message.
    if (inChunk < 0 || inChunk >= qint64(m_readBack.size())) {
        m_readBack.clear();
        if (!m_spill->read(id, m_readBackFirst, m_readBack))
            return nullptr;
    }
    const qint64 at = id - m_readBackFirst;
    // The bounds are checked again because the chunk read back is not checked here to hold id.
    return at >= 0 && at < qint64(m_readBack.size()) ? &m_readBack[size_t(at)] : nullptr;
}

TChatMessage ConversationModel::message(qint64 id) const
{
    const TChatMessage *m = find(id);
    return m ? *m : TChatMessage();
}

void ConversationModel::forEach(qint64 from, qint64 to,
                                const std::function<bool(qint64, const TChatMessage &)> &visit) const
{
    from = qMax(from, m_first);
    to = qMin(to, m_end);
    // An unreadable id still reaches the visitor, as an empty message, so the ids it sees stay
    // gapless.
    static const TChatMessage empty;
    for (qint64 id = from; id < to; ++id) {
        const TChatMessage *m = find(id);
        if (!visit(id, m ? *m : empty))
            return;
    }
}

const TChatMessage &ConversationModel::last() const
{
    static const TChatMessage empty;
    return m_memory.empty() ? empty : m_memory.back();
}

qint64 ConversationModel::append(TChatMessage message)
{
    if (!message.sender.isEmpty()) {
        // Every message of one sender shares one copy of the name.
        auto it = m_senders.constFind(message.sender);
        if (it == m_senders.cend())
            it = m_senders.insert(message.sender, message.sender);
        message.sender = *it;
    }
    // A message added to an empty deque is its first one, so m_memoryFirst must point at its id.
    if (m_memory.empty())
        m_memoryFirst = m_end;
    m_memory.push_back(std::move(message));
    const qint64 id = m_end++;
    // Spilling waits for a whole chunk over the limit: with 10000 kept and chunks of 256, the
    // deque reaches 10256 before 256 messages are written out.
    if (qint64(m_memory.size()) >= qint64(m_keptInMemory) + SpillChunk)
        spillOldest();
    emit appended(id);
    return id;
}

void ConversationModel::changeLast(const std::function<void(TChatMessage &)> &change)
{
    if (m_memory.empty()) {
        // append emits appended for the new empty message before changed is emitted for the same
        // id.
        append(TChatMessage());
    }
    change(m_memory.back());
    emit changed(m_end - 1);
}

void ConversationModel::spillOldest()
{
    // After one failed write no spill is tried again until clear(); the messages then stay in the
    // deque.
    if (m_spillFailed)
        return;
    while (qint64(m_memory.size()) > qint64(m_keptInMemory)) {
        // Each round writes at most one chunk of the oldest messages under id m_memoryFirst and
        // drops them from the deque only after the write succeeded.
        const qint64 n = qMin<qint64>(SpillChunk, qint64(m_memory.size()) - m_keptInMemory);
        std::vector<TChatMessage> chunk;
        chunk.reserve(size_t(n));
        for (qint64 i = 0; i < n; ++i)
            chunk.push_back(m_memory[size_t(i)]);
        if (!m_spill->write(m_memoryFirst, chunk)) {
            // Nothing is dropped: the messages stay in memory.
            qWarning("conversation: the temporary file cannot be written, messages stay in memory");
            m_spillFailed = true;
            return;
        }
        m_memory.erase(m_memory.begin(), m_memory.begin() + n);
        m_memoryFirst += n;
    }
}

void ConversationModel::clear()
{
    m_memory.clear();
    m_spill->clear();
    m_spillFailed = false;
    m_readBack.clear();
    m_first = m_end = m_memoryFirst = 0;
    m_pictures.clear();
    m_links.clear();
    m_linkIndex.clear();
    m_senders.clear();
    // What the user cleared does not come back by scrolling up (a log stays on disk).
    m_history.reset();
    emit cleared();
}

int ConversationModel::linkIndex(const QString &href)
{
    if (const auto it = m_linkIndex.constFind(href); it != m_linkIndex.cend())
        return *it;
    // A known target keeps its number even past the limit; only a new one gets -1.
    if (m_links.size() >= RenderLimits::MaxLinks)
        return -1;
    const int index = int(m_links.size());
    m_links.append(href);
    m_linkIndex.insert(href, index);
    return index;
}

void ConversationModel::setHistory(std::unique_ptr<IConversationHistory> history)
{
    m_history = std::move(history);
}

int ConversationModel::loadOlder(int max)
{
    if (!hasOlder() || max <= 0)
        return 0;
    // The messages are numbered first..m_first-1 in the order given, so older[0] becomes the
    // oldest.
    std::vector<TChatMessage> older = m_history->older(max, *this);
    if (older.empty())
        return 0;
    const qint64 n = qint64(older.size());
    const qint64 first = m_first - n;
    // They go into memory only when memory still starts at the first message and the total stays
    // within the kept count; otherwise they go to the spill, which keeps the ids in the deque
    // contiguous.
    if (m_memoryFirst == m_first && qint64(m_memory.size()) + n <= qint64(m_keptInMemory)) {
        for (auto it = older.rbegin(); it != older.rend(); ++it)
            m_memory.push_front(std::move(*it));
        m_memoryFirst = first;
    } else if (!m_spill->write(first, older)) {
        return 0;
    }
    // With nothing in memory, m_memoryFirst = m_end makes find look every id up in the spill.
    if (m_memory.empty())
        m_memoryFirst = m_end;
    m_first = first;
    emit prepended(first, int(n));
    return int(n);
}

void ConversationModel::setKeptInMemory(int messages)
{
    // The kept count is at least one chunk, and a deque already past it by a chunk is spilled at
    // once.
    m_keptInMemory = qMax(SpillChunk, messages);
    if (qint64(m_memory.size()) >= qint64(m_keptInMemory) + SpillChunk)
        spillOldest();
}

void ConversationModel::setSpillFolder(const QString &folder)
{
    // The spill is replaced only while it holds no bytes, so changing the folder never loses
    // spilled messages.
    if (m_spill->bytes() == 0)
        m_spill = std::make_unique<MessageSpill>(folder);
}

void ConversationModel::pieces(const TChatMessage &message,
                               const std::function<void(const TChatPiece &)> &visit, int from, int to) const
{
    // position counts paragraph positions, where a picture takes one, and character counts offsets
    // in the plain text, which has no pictures.
    const QString text = message.plainText();
    int position = 0;
    qsizetype character = 0;
    for (const TChatRun &run : message.runs) {
        // Runs from position to on end the walk; pictures before from are counted but not visited.
        if (position >= to)
            break;
        if (run.kind == TChatRun::Picture) {
            if (position >= from) {
                TChatPiece piece;
                piece.isPicture = true;
                piece.picture = int(run.index);
                piece.position = position;
                visit(piece);
            }
            ++position;
            continue;
        }
        // start and end clip the run to the asked range, and k is the offset inside the run.
        const int start = qMax(from, position);
        const int end = qMin(to, position + int(run.length));
        const QString href = run.kind == TChatRun::Link ? link(int(run.index)) : QString();
        // Characters of one style go together (rainbow and wave runs change style on the way).
        int k = start - position;
        while (position + k < end) {
            const int style = run.styleAt(k);
            int stop = k + 1;
            // Effect runs are cut wherever styleAt changes; a plain run goes out as one piece. A
            // plain run at position 2 of length 5 asked from 4 gives one piece of 3 characters at
            // position 4.
            if (run.hasEffect()) {
                while (position + stop < end && run.styleAt(stop) == style)
                    ++stop;
            } else {
                stop = end - position;
            }
            TChatPiece piece;
            piece.text = text.mid(character + k, stop - k);
            piece.style = style;
            piece.href = href;
            piece.position = position + k;
            visit(piece);
            k = stop;
        }
        // Text runs move both counters; a picture moved only position above.
        position += run.length;
        character += run.length;
    }
}
