#pragma once

#include "ChildWindow.h"
#include "IRoomList.h"

#include <QWidget>

class QPlainTextEdit;

// A session window whose own module has not landed yet (news, room list, user search, protection
// lists, friends): it holds its place, caption and tab, and shows what it receives as plain text.
// Only the room list kind answers the room list's interface (the rooms' names, one a line).
class TSessionPlaceholder : public QWidget, public IChildWindow, public IRoomList
{
    Q_OBJECT

public:
    TSessionPlaceholder(TChildKind kind, const QString &objectName, const QString &caption,
                        QWidget *parent = nullptr);

    TChildKind childKind() const override { return m_kind; }
    void AddText(const QString &text);
    QString text() const;

    void FillRoomList(const QStringList &params) override;
    void LoadFavourites() override {}

private:
    TChildKind m_kind;
    QPlainTextEdit *m_view = nullptr;
};
