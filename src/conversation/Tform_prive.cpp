/*
 * Builds and runs the window of one private conversation. buildControls creates and wires the
 * widgets, and a PrivateConversation held in m_conversation does the conversation work (stored
 * log, shown lines, sending, notices); the window passes calls on to it and to the host,
 * correspondents, persons and protections interfaces. The personal sound is read in the
 * constructor; the colour and size are read on the first show, and each later change of either is
 * saved back. Sending goes through the offline input, which holds the line while the connection or
 * the correspondent is away. Closing goes only through closeWindow, which the m_closing flag lets
 * run once and which hands the window to the host.
 */
#include "Tform_prive.h"

#include "ChatColors.h"
#include "ChatCommands.h"
#include "ChatInputLine.h"
#include "OfflineInput.h"
#include "ConversationModel.h"
#include "ConversationPane.h"
#include "ConversationView.h"
#include "IChatOutput.h"
#include "IPersonActions.h"
#include "IProtections.h"
#include "IRoomHost.h"
#include "RoomConversation.h"
#include "RoomLine.h"

#include <LinkPolicy.h>
#include <SoundChoices.h>
#include <TConfig.h>
#include <UiMessages.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The preferences page that the preferences button asks the host to open.
constexpr int kPreferencesPage = 2; // "EasyPhrases"

} // namespace

Tform_prive::Tform_prive(IRoomHost *host, IChatOutput *output, ICorrespondents *correspondents,
                         IPersonActions *persons, IProtections *protections, const TPrivatePeer &peer,
                         bool userOpened, QWidget *parent)
    : ConversationWindow(parent)
    , m_host(host)
    , m_output(output)
    , m_correspondents(correspondents)
    , m_persons(persons)
    , m_protections(protections)
{
    setObjectName(u"form_prive"_s);
    // A close never deletes the widget by itself, and closeEvent refuses every close anyway: the
    // window is left to the host through ClosePrivateWindow.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The default link opener; setUrlOpener can replace it.
    m_openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    // buildControls runs while m_conversation is still null, so it must not call alias() directly:
    // its lambdas call alias() only later, when a control is used.
    buildControls();
    m_conversation = std::make_unique<PrivateConversation>(conversationModel(), host, output, correspondents);
    m_conversation->setPeer(peer);
    setWindowTitle(peer.alias);

    // Creation: the stored conversation, the session line, the personal sound.
    m_conversation->LoadStoredLog();
    {
        // Blocking signals keeps BoxSonChange from running while the box is filled, which would
        // otherwise write the first list entry back as this correspondent's sound.
        const QSignalBlocker block(BoxSon);
        BoxSon->addItems(host->soundList());
        SoundChoices sounds(host->dataFolder());
        sounds.load();
        const int index = BoxSon->findText(sounds.privateSound(peer.alias));
        // A stored sound missing from the list falls back to the first entry, or to no selection
        // when the list is empty.
        BoxSon->setCurrentIndex(index >= 0 ? index : (BoxSon->count() > 0 ? 0 : -1));
    }
    // Only a conversation the correspondent opened plays the sound, and it asks for attention only
    // when the application is not active.
    if (!userOpened) {
        if (BoxSon->currentIndex() >= 0)
            host->PlaySoundFile(BoxSon->currentText());
        if (!host->isApplicationActive())
            host->AttentionSignal();
    }
}

const SendHistory &Tform_prive::history() const
{
    return text_envoi->history();
}

Tform_prive::~Tform_prive() = default;

void Tform_prive::buildControls()
{
    auto *pane = new ConversationPane(conversationModel(), u"rich_prive"_s, this);
    // The tab strip shows how many messages the user has not seen.
    connect(pane, &ConversationPane::unreadChanged, this, [this] { m_host->repaintTabs(); });
    pane->setPrivateConversation(true);
    rich_prive = pane->view();
    // The view is limited to the configured number of messages.
    pane->setMessagesShown(m_host->config().MaxLignesVue);

    auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    auto tool = [this](const QString &name, const QString &caption, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        return b;
    };
    btn_profil = button(u"btn_profil"_s, u"Profil ..."_s);
    btn_mail = button(u"btn_mail"_s, u"Envoyer E-Mail"_s);
    FlatButton6 = button(u"FlatButton6"_s, u"Ajouter ami"_s);
    ButtonNotify = button(u"ButtonNotify"_s, u"Notify"_s);
    btn_ignorer = button(u"btn_ignorer"_s, u"Ignorer ..."_s);
    FlatButton7 = button(u"FlatButton7"_s, u"Bannir ..."_s);
    FlatButton2 = button(u"FlatButton2"_s, u"Imprimer"_s);
    FlatButton3 = button(u"FlatButton3"_s, u"Exporter"_s);
    FlatButton4 = tool(u"FlatButton4"_s, u"Préférences"_s, u"Préférences"_s);
    bsSkinSpeedButton3 = tool(u"bsSkinSpeedButton3"_s, u":-)"_s, u"Smileys"_s);
    btn_close = tool(u"btn_close"_s, u"X"_s, u"Fermer la fenêtre"_s);
    checkenvoi = new QCheckBox(u"Activer Fonctions Etendues"_s, this);
    checkenvoi->setObjectName(u"checkenvoi"_s);
    checkenvoi->setToolTip(
        u"Active les fonctions étendues de Orbelia (Votre correspondant doit posseder Orbelia également!)"_s);

    combo_taille = newSizeChoice();
    combo_color = newColourChoice();

    auto *top = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{btn_profil, btn_mail, FlatButton6, ButtonNotify,
                                                       btn_ignorer, FlatButton7})
        top->addWidget(w);
    top->addStretch(1);
    top->addWidget(btn_close);
    // Two rows of tools, so that the window shrinks to a small or scaled screen with every control whole.
    auto *tools = new QVBoxLayout;
    auto *styleRow = new QHBoxLayout;
    for (QWidget *w :
         std::initializer_list<QWidget *>{combo_taille, combo_color, bsSkinSpeedButton3, checkenvoi})
        styleRow->addWidget(w);
    styleRow->addStretch(1);
    auto *commandRow = new QHBoxLayout;
    commandRow->addStretch(1);
    for (QWidget *w : std::initializer_list<QWidget *>{FlatButton2, FlatButton3, FlatButton4})
        commandRow->addWidget(w);
    tools->addLayout(styleRow);
    tools->addLayout(commandRow);

    // The bottom row is placed by hand (layoutBottomRow).
    panel_bottom = new QWidget(this);
    panel_bottom->setObjectName(u"panel_bottom"_s);
    text_envoi = new ChatInputLine(panel_bottom);
    text_envoi->setObjectName(u"text_envoi"_s);
    text_envoi->setBeepAtHistoryEnd(true);
    text_envoi->setNickCompletion(&m_completer, [this] { return QStringList{alias()}; });
    btn_envoyer = new QPushButton(u"Envoyer"_s, panel_bottom);
    btn_envoyer->setObjectName(u"btn_envoyer"_s);
    labelSon = new QLabel(u"Son Personnel"_s, panel_bottom);
    labelSon->setObjectName(u"labelSon"_s);
    BoxSon = new QComboBox(panel_bottom);
    BoxSon->setObjectName(u"BoxSon"_s);
    BoutonSon = new QToolButton(panel_bottom);
    BoutonSon->setObjectName(u"BoutonSon"_s);
    BoutonSon->setText(u"♪"_s);
    BoutonTerminer = new QPushButton(u"Terminer"_s, panel_bottom);
    BoutonTerminer->setObjectName(u"BoutonTerminer"_s);
    // The panel's height is fixed at the taller of the input and the sound box plus 4 pixels,
    // since layoutBottomRow places its children by hand and centres them in that height.
    panel_bottom->setFixedHeight(qMax(text_envoi->sizeHint().height(), BoxSon->sizeHint().height()) + 4);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    auto *offlineBanner = new QLabel(this);
    // The offline helper wraps the input and the banner above the view, and is given
    // btn_envoyerClick as its way to send a held line.
    auto *offline = new OfflineInput(text_envoi, offlineBanner, [this] { btn_envoyerClick(); }, this);
    layout->addWidget(offlineBanner);
    layout->addWidget(pane, 1);
    layout->addLayout(tools);
    layout->addWidget(panel_bottom);

    bsSkinPopupMenu1 = new QMenu(this);
    bsSkinPopupMenu1->setObjectName(u"bsSkinPopupMenu1"_s);
    bsSkinPopupMenu1->addAction(u"Copier le texte selectionné"_s, this, [this] { rich_prive->copy(); });
    bsSkinPopupMenu1->addAction(u"Effacer la conversation"_s, this, [this] { conversationModel()->clear(); });

    connect(btn_envoyer, &QPushButton::clicked, this, &Tform_prive::btn_envoyerClick);
    connect(text_envoi, &ChatInputLine::sendRequested, this, &Tform_prive::btn_envoyerClick);
    connect(btn_close, &QToolButton::clicked, this, &Tform_prive::btn_closeClick);
    connect(BoutonTerminer, &QPushButton::clicked, this, &Tform_prive::btn_closeClick);
    connect(btn_ignorer, &QPushButton::clicked, this, &Tform_prive::btn_ignorerClick);
    connect(FlatButton7, &QPushButton::clicked, this, [this] { m_protections->AddBan(alias()); });
    connect(btn_profil, &QPushButton::clicked, this, [this] { m_persons->OpenProfilePage(alias()); });
    connect(btn_mail, &QPushButton::clicked, this, [this] { m_persons->OpenMailCompose(alias()); });
    connect(FlatButton6, &QPushButton::clicked, this, [this] { m_persons->OpenBuddyPage(alias()); });
    connect(ButtonNotify, &QPushButton::clicked, this, [this] { m_protections->AddToNotify(alias()); });
    connect(checkenvoi, &QCheckBox::clicked, this, &Tform_prive::checkenvoiClick);
    connect(combo_color, &QComboBox::currentIndexChanged, this, &Tform_prive::combo_colorChange);
    connect(combo_taille, &QComboBox::currentIndexChanged, this, &Tform_prive::combo_tailleChange);
    connect(BoxSon, &QComboBox::currentIndexChanged, this, &Tform_prive::BoxSonChange);
    connect(BoutonSon, &QToolButton::clicked, this, &Tform_prive::BoutonSonClick);
    connect(FlatButton2, &QPushButton::clicked, this, &Tform_prive::FlatButton2Click);
    connect(FlatButton3, &QPushButton::clicked, this, &Tform_prive::FlatButton3Click);
    connect(FlatButton4, &QToolButton::clicked, this, [this] { m_host->OpenPreferences(kPreferencesPage); });
    connect(bsSkinSpeedButton3, &QToolButton::clicked, this, [this] { m_host->ShowSmileyPicker(); });
    connect(rich_prive, &ConversationView::OnJump, this,
            [this](const QString &href, const QString &, Qt::KeyboardModifiers) { rich_priveJump(href); });
    connect(rich_prive, &ConversationView::OnRVMouseMove, this, &Tform_prive::rich_priveRVMouseMove);
    connect(rich_prive, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { bsSkinPopupMenu1->popup(rich_prive->viewport()->mapToGlobal(pos)); });
    // Hands the pane, the input and the offline helper to ConversationWindow.
    setConversationParts(pane, text_envoi, offline);
}

// --- Lines and notices ----------------------------------------------------------------------------

bool Tform_prive::isActivePrivate() const
{
    // Inside an MDI area, "active" means being the area's active sub-window; outside one, it means
    // ordinary window activation.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        QMdiArea *area = sub->mdiArea();
        return area && area->activeSubWindow() == sub;
    }
    return isActiveWindow();
}

// The view follows the conversation by itself unless the user scrolled up to read.

void Tform_prive::ShowPrivateLine(const QString &text, bool own)
{
    const PrivateConversation::TLineResult result =
        m_conversation->ShowPrivateLine(text, own, isActivePrivate());
    // Only a shown line that counts as unread sets the tab's activity flag and repaints the tabs.
    if (result.shown && result.unread) {
        m_unread = true;
        m_host->repaintTabs();
    }
}

void Tform_prive::ShowBusyNotice(const QString &reason)
{
    m_conversation->ShowBusyNotice(reason);
}

void Tform_prive::setCorrespondentState(CorrespondentState state)
{
    // Kept so that btn_envoyerClick knows whether to look for the correspondent when a line is
    // held.
    m_correspondentState = state;
    const QString who = alias();
    if (state == CorrespondentState::Present) {
        offlineInput()->setCorrespondentAway(false, {}, {});
        return;
    }
    // Searching and gone give different banners; both grey the input the same way.
    const QString notice = state == CorrespondentState::Searching ? QString(u"Recherche de "_s + who + u" sur le chat…"_s)
                                                                  : QString(who + u" n'est plus connecté(e)."_s);
    offlineInput()->setCorrespondentAway(true, notice, u"que "_s + who + u" sera de retour"_s);
}

void Tform_prive::ShowCorrespondentGone()
{
    m_conversation->ShowGoneNotice();
    // What the user sent that never arrived: the first line waits again in the input (it goes when
    // the correspondent is back), the others are named in the conversation.
    const QStringList undelivered = m_conversation->takeUndelivered();
    // Only one undelivered line can wait in the input: the first that restore accepts. If "a", "b"
    // and "c" never arrived and restore takes "a", then "b" and "c" each get a notice; if restore
    // refuses "a", it tries "b".
    bool waiting = false;
    for (const QString &line : undelivered) {
        if (!waiting && offlineInput()->restore(line)) {
            waiting = true;
            continue;
        }
        m_conversation->AddNotice(u"Message non remis à "_s + alias() + u" : "_s + line);
    }
    // The correspondent is looked for only when a line is waiting to go.
    if (waiting && m_correspondents)
        m_correspondents->lookFor(alias());
}

void Tform_prive::ShowCorrespondentBack()
{
    m_conversation->ShowBackNotice();
}

void Tform_prive::ShowPrivateRefused(const QString &who)
{
    m_conversation->ShowRefusalNotice(who);
}

void Tform_prive::ShowIgnoredBy()
{
    m_conversation->ShowIgnoredNotice();
}

void Tform_prive::ShowFriendGoneNotice()
{
    m_conversation->ShowFriendGoneNotice();
}

// --- Input --------------------------------------------------------------------------------------------

void Tform_prive::btn_envoyerClick()
{
    const QString input = text_envoi->text();
    // A blank or space-only input is neither sent nor cleared.
    if (input.trimmed().isEmpty())
        return;
    // While the connection is being restored, or the correspondent looked for, the line waits in
    // the input, greyed.
    if (offlineInput()->holdWhileOffline()) {
        // A held line triggers a search only when the correspondent is not known to be present.
        if (m_correspondentState != CorrespondentState::Present && m_correspondents)
            m_correspondents->lookFor(alias());
        return;
    }
    // The size and colour codes come from the texts shown in the two style boxes.
    const PrivateConversation::SendResult sent = m_conversation->SendInput(
        input, RoomLine::sizeCodeOf(combo_taille->currentText()), RoomLine::colorCodeOf(combo_color->currentText()));
    // A line that is not sent stays in the input as it is, so the user can send it again.
    if (sent != PrivateConversation::SendResult::Sent) {
        // Nobody to send it to (the session does not know the correspondent yet): it stays.
        if (sent == PrivateConversation::SendResult::Unreachable && m_correspondents)
            m_correspondents->lookFor(alias());
        return;
    }
    // History and clearing happen only after a line was sent.
    text_envoi->history().add(input);
    text_envoi->clear();
    text_envoi->setFocus();
    // Answering ends what was marked unread.
    conversationPane()->answered();
}

void Tform_prive::InsertText(const QString &text)
{
    text_envoi->insert(text);
    text_envoi->setFocus();
}

void Tform_prive::checkenvoiClick()
{
    if (checkenvoi->isChecked())
        m_conversation->SendExtendedAnnouncement();
}

// --- Style memory, sound, layout -------------------------------------------------------------------

void Tform_prive::applyInputColour()
{
    text_envoi->setTextColour(ColorFromName(combo_color->currentText()));
}

void Tform_prive::FormShow()
{
    const TConfig &config = m_host->config();
    // The choice saved for this correspondent, or the configured default colour and size when
    // there is none.
    const PrivateConversation::TStyleChoice choice =
        PrivateConversation::loadStyle(m_host->dataFolder(), alias(), config.DefColor, config.DefTaille);
    {
        // Blocked so that setting the boxes does not save the style back while it is being loaded.
        const QSignalBlocker b1(combo_color);
        const QSignalBlocker b2(combo_taille);
        // A stored index out of range falls back to colour 0 and size 1.
        combo_color->setCurrentIndex(choice.color >= 0 && choice.color < combo_color->count() ? choice.color
                                                                                              : 0);
        combo_taille->setCurrentIndex(choice.size >= 0 && choice.size < combo_taille->count() ? choice.size
                                                                                              : 1);
    }
    applyInputColour();
    layoutBottomRow();
    text_envoi->setFocus();
}

void Tform_prive::combo_colorChange()
{
    // Ignored while the size box has no selection; otherwise the colour is applied and both
    // choices are saved through combo_tailleChange.
    if (combo_taille->currentIndex() < 0)
        return;
    applyInputColour();
    combo_tailleChange();
}

void Tform_prive::combo_tailleChange()
{
    // The colour and size indices are saved together under the correspondent's nickname; a failed
    // write only gives a warning.
    if (!PrivateConversation::saveStyle(m_host->dataFolder(), alias(), combo_color->currentIndex(),
                                        combo_taille->currentIndex()))
        qWarning("session.qel could not be written");
}

void Tform_prive::BoxSonChange()
{
    // An empty selection is not saved.
    if (BoxSon->currentIndex() < 0)
        return;
    SoundChoices sounds(m_host->dataFolder());
    if (!sounds.setPrivateSound(alias(), BoxSon->currentText()))
        qWarning("sons.qel could not be written");
}

void Tform_prive::BoutonSonClick()
{
    if (BoxSon->currentIndex() >= 0)
        m_host->PlaySoundFile(BoxSon->currentText());
}

void Tform_prive::layoutBottomRow()
{
    const int width = panel_bottom->width();
    const int height = panel_bottom->height();
    auto place = [height](QWidget *w, int x, int wide) {
        const int h = qMin(height, w->sizeHint().height());
        w->setGeometry(x, (height - h) / 2, wide, h);
    };
    // The input takes all but 400 pixels, for example 600 of a 1000-pixel panel; below 450 pixels
    // it shrinks to 50 and the row runs past the panel's edge.
    const int inputWidth = width < 450 ? 50 : width - 400;
    place(text_envoi, 0, inputWidth);
    int x = inputWidth + 5;
    place(btn_envoyer, x, btn_envoyer->sizeHint().width());
    // width() is read after place, so it is the width just set.
    x += btn_envoyer->width() + 10;
    place(labelSon, x, labelSon->sizeHint().width());
    x += labelSon->width() + 5;
    // The row after the input keeps its 400 pixels: when the fonts make its buttons wider, the sound
    // choice gives up the difference (never below 60), so "Terminer" is not cut.
    const int others = btn_envoyer->sizeHint().width() + labelSon->sizeHint().width() +
                       BoutonSon->sizeHint().width() + BoutonTerminer->sizeHint().width() + 5 + 10 + 5 + 5 + 15;
    place(BoxSon, x, qBound(60, 400 - others, 110));
    x += BoxSon->width() + 5;
    place(BoutonSon, x, BoutonSon->sizeHint().width());
    x += BoutonSon->width() + 15;
    place(BoutonTerminer, x, BoutonTerminer->sizeHint().width());
}

void Tform_prive::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show loads the style; later shows keep the boxes as they are.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tform_prive::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBottomRow();
}

void Tform_prive::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // ActivationChange also comes when the window loses focus; the check keeps FormActivate for
    // when this window is the active one.
    if (event->type() == QEvent::ActivationChange && isActivePrivate())
        FormActivate();
}

void Tform_prive::FormActivate()
{
    m_host->PrivateWindowActivated(this);
    text_envoi->setFocus();
    text_envoi->deselect();
    // Puts the caret at the end of the input without selecting anything.
    text_envoi->end(false);
}

// --- Closing ----------------------------------------------------------------------------------------

void Tform_prive::closeWindow()
{
    // Makes closing happen once; later clicks on the close or ignore buttons find m_closing set
    // and do nothing.
    if (m_closing)
        return;
    m_closing = true;
    conversationPane()->hideLinkHint();
    m_host->ClosePrivateWindow(this);
}

void Tform_prive::btn_closeClick()
{
    if (m_closing)
        return;
    // The end-of-conversation command goes out only in presence mode 1 and only when the
    // correspondent has an identifier now.
    if (const QString ident = m_conversation->currentIdent(); m_host->presenceMode() == 1 && !ident.isEmpty())
        m_output->SendLine(ChatCommands::endPrivate(ident));
    PrivateConversation::setSkipSound(true);
    closeWindow();
}

void Tform_prive::btn_ignorerClick()
{
    if (m_closing)
        return;
    // Toggled only when not ignored yet, so this button always ends with the correspondent
    // ignored, never unignored.
    if (!m_protections->IsIgnored(alias()))
        m_protections->ToggleIgnore(alias());
    closeWindow();
}

void Tform_prive::closeEvent(QCloseEvent *event)
{
    // The window closes only through its buttons (the sub-window's close button included).
    event->ignore();
}

// --- Links ---------------------------------------------------------------------------------------------

void Tform_prive::rich_priveJump(const QString &href)
{
    // Links to the sender are ignored here.
    if (RoomConversation::isSenderHref(href))
        return;
    // A link LinkPolicy turns into an invalid URL is not opened; the user gets the refusal text.
    const QUrl url = LinkPolicy::target(href);
    if (url.isValid())
        m_openUrl(url);
    else
        UiMessages::warning(this, LinkPolicy::refusalText());
}

void Tform_prive::rich_priveRVMouseMove(const QPoint &viewportPos)
{
    // Link hints appear only while the application is active and this window is the one the user
    // works in.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive || !isActivePrivate())
        return;
    const ConversationView::TLinkAt link = rich_prive->linkAt(viewportPos);
    if (!link.isValid())
        return;
    const QString tag = RoomConversation::tagOfHref(link.href);
    // The tag is split at its first '#': for "abc#def" the hint is "def" and "abc" is passed with
    // it. A tag without '#', or with nothing after it, shows no hint; the previous hint is hidden
    // in any case.
    const qsizetype hash = tag.indexOf(u'#');
    conversationPane()->hideLinkHint();
    const QString hint = hash >= 0 ? tag.mid(hash + 1) : QString();
    if (!hint.isEmpty())
        conversationPane()->showLinkHint(link.rect, hint, hash >= 0 ? tag.left(hash) : QString());
}
