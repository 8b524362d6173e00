#include "ConversationPane.h"

#include "ConversationExport.h"
#include "ConversationModel.h"
#include "ConversationPrinter.h"
#include "ConversationView.h"
#include "FindBar.h"

#include <UiMessages.h>

#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int kHintDuration = 2500;
}

void ConversationPane::setMessagesShown(int messages)
{
    m_model->setKeptInMemory(qMax(ConversationModel::DefaultKeptInMemory, 2 * messages));
    m_view->setMaxMessages(messages);
}

ConversationPane::ConversationPane(ConversationModel *model, const QString &viewName, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_view(new ConversationView(this))
    , m_linkHint(new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint))
{
    m_view->setObjectName(viewName);
    m_linkHint->setObjectName(u"link_hint"_s);
    m_view->setModel(model);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette white = m_view->palette();
    white.setColor(QPalette::Base, Qt::white);
    m_view->setPalette(white);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_findBar = new FindBar(m_view, this);
    layout->addWidget(m_findBar);
    // Messages arriving while the user is elsewhere are counted; scrolling down past the marker
    // reads it.
    if (model) {
        connect(model, &ConversationModel::appended, this, [this] {
            const int before = m_unread.count();
            m_unread.arrived(m_model->endId());
            if (m_unread.count() != before)
                emit unreadChanged();
        });
        connect(model, &ConversationModel::cleared, this, [this] {
            m_unread.clear();
            showUnread();
        });
    }
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_unread.markerId() < 0 || m_view->followsEnd())
            return;
        const QList<qint64> shown = m_view->messagesOnScreen();
        if (!shown.isEmpty()) {
            m_unread.readFrom(shown.first());
            if (m_unread.markerId() < 0)
                showUnread();
        }
    });

    m_linkHint->setTextFormat(Qt::PlainText);
    m_linkHint->setAutoFillBackground(true);
    m_linkHint->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_linkHint->hide();
    m_linkHintTimer.setSingleShot(true);
    m_linkHintTimer.setInterval(kHintDuration);
    connect(&m_linkHintTimer, &QTimer::timeout, m_linkHint, &QWidget::hide);
}

void ConversationPane::openFindBar()
{
    m_findBar->open();
}

void ConversationPane::conversationLeft()
{
    if (m_model)
        m_unread.leave(m_model->endId());
    showUnread();
}

void ConversationPane::conversationReturned()
{
    m_unread.comeBack();
    showUnread();
}

void ConversationPane::answered()
{
    m_unread.answered();
    showUnread();
}

void ConversationPane::showUnread()
{
    m_view->setUnreadMarker(m_unread.markerId());
    emit unreadChanged();
}

void ConversationPane::showLinkHint(const QRect &linkRect, const QString &text, const QString &colourWord)
{
    QColor colour(255, 255, 192);
    if (colourWord == u"rose"_s)
        colour = QColor(255, 192, 192);
    else if (colourWord == u"bleu"_s)
        colour = QColor(0, 192, 255);
    QPalette palette = m_linkHint->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::black);
    m_linkHint->setPalette(palette);
    m_linkHint->setText(text);
    const QFontMetrics metrics(m_linkHint->font());
    const QPoint topLeft = m_view->viewport()->mapToGlobal(linkRect.topLeft());
    const int top = topLeft.y() + 35 - metrics.height();
    m_linkHint->setGeometry(
        QRect(QPoint(topLeft.x(), top),
              QPoint(topLeft.x() + metrics.horizontalAdvance(text) + 8, topLeft.y() + 36)));
    m_linkHint->show();
    m_linkHintTimer.start();
}

void ConversationPane::hideLinkHint()
{
    m_linkHint->hide();
}

int ConversationPane::printTo(QPrinter &printer, const QString &caption, int from, int to)
{
    ConversationPrinter printing(*m_model);
    printing.setPrivateConversation(m_private);
    return int(printing.print(printer, caption, QDateTime::currentDateTime(), from, to).size());
}

void ConversationPane::printWithDialog(const QString &caption)
{
    if (m_model->isEmpty())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QPrinter printer(QPrinter::HighResolution);
    ConversationPrinter printing(*m_model);
    const int pages = printing.layout(printer);
    QGuiApplication::restoreOverrideCursor();
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pages);
    dialog.setFromTo(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int from = 0;
    int to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    printTo(printer, caption, from, to);
}

QStringList ConversationPane::exportFilters()
{
    return {u"Page web  (*.htm *.html)"_s, u"RichText  (*.rtf)"_s, u"Texte simple  (*.txt)"_s};
}

bool ConversationPane::exportTo(const QString &path, int filterIndex, const QString &title)
{
    const bool ok = ConversationExport::save(*m_model, ConversationExport::formatOfFilter(filterIndex), path,
                                             title, u"smiley"_s);
    if (!ok)
        UiMessages::error(this, u"Erreur durant l'éxportation"_s, u"Erreur"_s);
    return ok;
}

void ConversationPane::exportWithDialog(const QString &title)
{
    QFileDialog dialog(this, u"Sauvegarder la conversation"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(exportFilters());
    // A name typed without an extension takes the chosen format's (the first filter is chosen first).
    const QStringList suffixes = {u"html"_s, u"rtf"_s, u"txt"_s};
    dialog.setDefaultSuffix(suffixes[0]);
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, suffixes](const QString &filter) {
        const qsizetype index = dialog.nameFilters().indexOf(filter);
        if (index >= 0)
            dialog.setDefaultSuffix(suffixes.value(index));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The dialog may write its filters its own way: the chosen one is found among its own list.
    const qsizetype chosen = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
    exportTo(dialog.selectedFiles().constFirst(), chosen >= 0 ? int(chosen) + 1 : 3, title);
}
