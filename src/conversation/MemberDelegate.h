#pragma once

#include <QStyledItemDelegate>

#include <functional>

class IQuickNoteSource;

// Draws a row of the room's member list (a MemberModel): the nickname in the colour of its sex,
// orange when busy, grey when ignored, red with a '#' for a moderator, bold for the user, after the
// quick-note icon when there is a note about the member; a dark skin's background with the colours
// raised to read on it. Rows are 15 pixels high.
class MemberDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // ownIdent: the user's identifier on the chat connection.
    MemberDelegate(const IQuickNoteSource *notes, std::function<QString()> ownIdent,
                   QObject *parent = nullptr);

    static constexpr int RowHeight = 15;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const IQuickNoteSource *m_notes;
    std::function<QString()> m_ownIdent;
};
