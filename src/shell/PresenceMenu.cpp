/*
 * Builds the presence items into a given menu: four checkable mode items in one exclusive group, a
 * submenu of three private filters, and the answering machine's settings item. Clicks go to
 * PresenceModes. The check marks are set by showState, which runs after each mode choice and
 * whenever PresenceModes emits changed. That way the marks follow the state rather than the last
 * click.
 */
#include "PresenceMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

// An empty key leaves the item without a shortcut, as for the filters and the settings item.
QAction *addItem(QMenu *menu, const QString &name, const QString &caption, const QString &key = {})
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    if (!key.isEmpty())
        item->setShortcut(QKeySequence(key));
    return item;
}

} // namespace

PresenceMenu::PresenceMenu(QMenu *menu, PresenceModes &presence)
    : QObject(menu)
    , m_presence(presence)
{
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    // Each row gives object name, caption, shortcut and mode; the mode's value is the index into
    // the four slots of m_modes.
    const std::tuple<const char16_t *, const char16_t *, const char16_t *, PresenceModes::Mode> modes[] = {
        {u"FonctionnementNormal1", u"Fonctionnement &Normal", u"Ctrl+F", PresenceModes::Mode::Normal},
        {u"Pasdenouveaupriv1", u"Pas de nouveau &privé", u"Ctrl+T", PresenceModes::Mode::NoNewPrivates},
        {u"Occupe1", u"&Occupé(e) ...", u"Ctrl+O", PresenceModes::Mode::Busy},
        {u"Repondeur1", u"&Répondeur", u"Ctrl+R", PresenceModes::Mode::AnsweringMachine},
    };
    for (const auto &[name, caption, key, mode] : modes) {
        QAction *item =
            addItem(menu, QString::fromUtf16(name), QString::fromUtf16(caption), QString::fromUtf16(key));
        item->setCheckable(true);
        item->setActionGroup(group);
        m_modes[int(mode)] = item;
        // The binding is copied under its own name, since structured bindings could not be
        // captured directly before C++20.
        connect(item, &QAction::triggered, this, [this, mode = mode] { chooseMode(mode); });
    }
    // The item in slot 0 starts checked until showState first runs.
    m_modes[0]->setChecked(true);
    QMenu *filters = menu->addMenu(u"Filtrer les privés"_s);
    filters->setObjectName(u"Filtrerlesprivs1"_s);
    m_noMen = addItem(filters, u"PasdePVdeshommes1"_s, u"Pas de PV des Hommes"_s);
    m_noWomen = addItem(filters, u"PasdePVdesfemmes1"_s, u"Pas de PV des Femmes"_s);
    m_noUnknown = addItem(filters, u"PasdePVdesinconnus1"_s, u"Pas de PV des Inconnus"_s);
    for (QAction *item : {m_noMen, m_noWomen, m_noUnknown})
        item->setCheckable(true);
    connect(m_noMen, &QAction::triggered, this, [this] { m_presence.toggleMen(); });
    connect(m_noWomen, &QAction::triggered, this, [this] { m_presence.toggleWomen(); });
    connect(m_noUnknown, &QAction::triggered, this, [this] { m_presence.toggleUnknown(); });
    connect(addItem(menu, u"Configurationdurpondeur1"_s, u"&Configuration du répondeur ..."_s),
            &QAction::triggered, this, &PresenceMenu::answeringMachineSettingsRequested);
    // Any change of PresenceModes resets the marks, whoever made it.
    connect(&m_presence, &PresenceModes::changed, this, &PresenceMenu::showState);
}

void PresenceMenu::chooseMode(PresenceModes::Mode mode)
{
    switch (mode) {
    case PresenceModes::Mode::NoNewPrivates:
        // No new private keeps the conversations already open allowed; without a provider the list
        // is empty.
        m_presence.enter(mode, PresenceModes::Origin::User, {},
                         m_openConversations ? m_openConversations() : QStringList());
        break;
    case PresenceModes::Mode::Busy:
        // Busy already: the reason is not asked again.
        if (!m_presence.isBusy())
            m_presence.enter(mode, PresenceModes::Origin::User, m_askBusyReason ? m_askBusyReason() : QString());
        break;
    default:
        m_presence.enter(mode);
        break;
    }
    // An exclusive group checks the item clicked; the marks show the state whatever it became.
    showState();
}

void PresenceMenu::showState()
{
    // Checking the mode's item unchecks the other three through the exclusive group.
    m_modes[int(m_presence.mode())]->setChecked(true);
    m_noMen->setChecked(m_presence.filters().men);
    m_noWomen->setChecked(m_presence.filters().women);
    m_noUnknown->setChecked(m_presence.filters().unknown);
}
