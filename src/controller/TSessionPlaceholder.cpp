/*
 * Stands in for a session window of any kind as a read-only text view capped at 2000 blocks, so
 * the oldest text drops off as new text is appended. FillRoomList acts only when the kind given at
 * construction is the room list. It clears the view and writes one line per room: its Salon field
 * followed by its trimmed Nombre field in parentheses.
 */
#include "TSessionPlaceholder.h"

#include "ChatGroups.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TSessionPlaceholder::TSessionPlaceholder(TChildKind kind, const QString &objectName, const QString &caption,
                                         QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    m_view = new QPlainTextEdit(this);
    m_view->setReadOnly(true);
    m_view->setMaximumBlockCount(2000);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(420, 320);
}

void TSessionPlaceholder::AddText(const QString &text)
{
    m_view->appendPlainText(text);
}

QString TSessionPlaceholder::text() const
{
    return m_view->toPlainText();
}

void TSessionPlaceholder::FillRoomList(const QStringList &params)
{
    if (m_kind != TChildKind::RoomList)
        return;
    m_view->clear();
    const ChatGroups::TGroups<ChatGroups::TRoomGroup> rooms = ChatGroups::readRooms(params);
    for (const ChatGroups::TRoomGroup &room : rooms.groups)
        m_view->appendPlainText(room.Salon + u"  ("_s + room.Nombre.trimmed() + u')');
}
