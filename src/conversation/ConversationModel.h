#pragma once

#include "ChatMessage.h"
#include "ConversationPictures.h"
#include "IConversationHistory.h"
#include "MessageSpill.h"

#include <QHash>
#include <QObject>

#include <QStringList>
#include <climits>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// A stretch of one look in a message: characters of one style (and link target), or a picture.
struct TChatPiece {
    bool isPicture = false;
    QString text;     // the characters (empty for a picture)
    int style = 0;    // style of the characters
    QString href;     // link target, empty when none
    int picture = -1; // index in the conversation's pictures
    int position = 0; // position of its first character or of the picture in the paragraph
};

// The messages of one room or private conversation, as data, apart from any view: the windows
// show them, printing, exports and copies are made from them, so they keep every colour and
// picture whatever a view holds.
//
// Messages are numbered without gaps from firstId() to endId() - 1; older messages brought back
// from the history (the log of a private conversation) take numbers below the first. The newest
// keptInMemory() messages stay in memory; older ones go, a chunk at a time, to a temporary file
// and are read back when asked for, so that a conversation of any length takes bounded memory and
// loses nothing.
class ConversationModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultKeptInMemory = 10000;
    // Messages written to (and read back from) the temporary file at a time.
    static constexpr int SpillChunk = 256;

    explicit ConversationModel(QObject *parent = nullptr);
    ~ConversationModel() override;

    qint64 firstId() const { return m_first; }
    qint64 endId() const { return m_end; }
    qint64 count() const { return m_end - m_first; }
    bool isEmpty() const { return m_end == m_first; }
    bool contains(qint64 id) const { return id >= m_first && id < m_end; }

    // A message (an empty one for a number outside the conversation or one that cannot be read).
    TChatMessage message(qint64 id) const;
    // The size of a message's text in bytes (0 for a number outside the conversation).
    qsizetype textSize(qint64 id) const
    {
        const TChatMessage *m = find(id);
        return m ? m->text.size() : 0;
    }
    // The messages from..to-1 in order, each read once; the visitor returns false to stop.
    void forEach(qint64 from, qint64 to,
                 const std::function<bool(qint64, const TChatMessage &)> &visit) const;
    // Every message, in order.
    void forEach(const std::function<bool(qint64, const TChatMessage &)> &visit) const
    {
        forEach(m_first, m_end, visit);
    }

    // Adds a message at the end; its number.
    qint64 append(TChatMessage message);
    // Changes the last message (a paragraph that grows); an empty message is added first when
    // there is none.
    void changeLast(const std::function<void(TChatMessage &)> &change);
    // The last message (an empty one when there is none).
    const TChatMessage &last() const;
    // Removes every message, picture and link, and forgets the history.
    void clear();

    ConversationPictures &pictures() { return m_pictures; }
    const ConversationPictures &pictures() const { return m_pictures; }
    // The number of a link target, registered when new; -1 past RenderLimits::MaxLinks.
    int linkIndex(const QString &href);
    QString link(int index) const { return m_links.value(index); }

    // The stretches of one look of a message, in order (rainbow and wave text give one stretch per
    // style); only those between two positions when asked.
    void pieces(const TChatMessage &message, const std::function<void(const TChatPiece &)> &visit,
                int from = 0, int to = INT_MAX) const;

    // What came before the first message.
    void setHistory(std::unique_ptr<IConversationHistory> history);
    bool hasOlder() const { return m_history && !m_history->atStart(); }
    // Brings up to max older messages from the history before the first; how many came.
    int loadOlder(int max);

    void setKeptInMemory(int messages);
    int keptInMemory() const { return m_keptInMemory; }
    qint64 messagesInMemory() const { return qint64(m_memory.size()); }
    // Where spilled messages go (the system's temporary folder by default); before the first spill.
    void setSpillFolder(const QString &folder);
    const MessageSpill &spill() const { return *m_spill; }

signals:
    void appended(qint64 id);
    void changed(qint64 id);
    void prepended(qint64 firstId, int count);
    void cleared();

private:
    void spillOldest();
    const TChatMessage *find(qint64 id) const;

    qint64 m_first = 0;
    qint64 m_end = 0;
    qint64 m_memoryFirst = 0; // messages m_memoryFirst..m_end-1 are in m_memory
    std::deque<TChatMessage> m_memory;
    std::unique_ptr<MessageSpill> m_spill;
    bool m_spillFailed = false;
    int m_keptInMemory = DefaultKeptInMemory;
    // The chunk read back last.
    mutable std::vector<TChatMessage> m_readBack;
    mutable qint64 m_readBackFirst = 0;

    ConversationPictures m_pictures;
    QStringList m_links;
    QHash<QString, int> m_linkIndex;
    QHash<QString, QString> m_senders; // one copy of each sender's name
    std::unique_ptr<IConversationHistory> m_history;
};
