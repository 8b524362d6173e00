/*
 * Builds the mentions list, a four-column tree. It is filled first from the collector's current
 * mentions and then kept up to date through the collector's mentionAdded signal. Activating a row
 * hands its position back to the collector, which opens that mention.
 */
#include "Tform_mentions.h"

#include "MentionsCollector.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tform_mentions::Tform_mentions(MentionsCollector *mentions, QWidget *parent)
    : QWidget(parent)
    , m_mentions(mentions)
{
    setObjectName(u"form_mentions"_s);
    setWindowTitle(u"Mentions"_s);
    auto *layout = new QVBoxLayout(this);
    tree_mentions = new QTreeWidget(this);
    tree_mentions->setObjectName(u"tree_mentions"_s);
    tree_mentions->setRootIsDecorated(false);
    tree_mentions->setHeaderLabels({u"Heure"_s, u"Salon"_s, u"Auteur"_s, u"Message"_s});
    tree_mentions->header()->setStretchLastSection(true);
    layout->addWidget(tree_mentions);
    // The mentions the collector already holds are listed before the signal is connected, so each
    // new one is appended after them in the same order.
    for (const TMention &m : mentions->mentions())
        addRow(m);
    connect(mentions, &MentionsCollector::mentionAdded, this, &Tform_mentions::addRow);
    connect(tree_mentions, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // The row's position is what is passed. Rows are appended in the collector's order and
        // trimmed from the front as the collector trims, so the position names the same mention in
        // both.
        m_mentions->openMention(tree_mentions->indexOfTopLevelItem(item));
    });
    resize(640, 360);
}

void Tform_mentions::focusForTab(bool loginInProgress)
{
    // The focus goes to the list whether or not a login is running.
    Q_UNUSED(loginInProgress);
    tree_mentions->setFocus();
}

void Tform_mentions::addRow(const TMention &mention)
{
    // Texts only: a line is shown as written, never read as markup.
    auto *item = new QTreeWidgetItem(tree_mentions, {mention.time.toString(u"dd/MM HH:mm:ss"_s), mention.room,
                                                     mention.sender, mention.line});
    item->setToolTip(3, mention.line);
    // The collector keeps MaxMentions: the list drops its oldest rows alike.
    while (tree_mentions->topLevelItemCount() > MentionsCollector::MaxMentions)
        delete tree_mentions->takeTopLevelItem(0);
}
