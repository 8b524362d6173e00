#pragma once

#include "ChildWindow.h"

#include <QWidget>

class MentionsCollector;
class QTreeWidget;
struct TMention;

// "Mentions": the room lines that named the user or one of their highlight words (time, room,
// sender, line); a double click (or Enter) opens the room at that line.
class Tform_mentions : public QWidget, public IChildWindow
{
    Q_OBJECT

public:
    explicit Tform_mentions(MentionsCollector *mentions, QWidget *parent = nullptr);

    TChildKind childKind() const override { return TChildKind::Other; }
    void focusForTab(bool loginInProgress) override;

private:
    void addRow(const TMention &mention);

    QTreeWidget *tree_mentions = nullptr;

    MentionsCollector *m_mentions;
};
