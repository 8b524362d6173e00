/*
 * Shows one private conversation as lines of plain text above a single input line. Pressing Enter
 * turns the typed text into a private-message command for the stored identifier and hands it out
 * through SendLineRequested; the widget never sends anything itself. Each Show… callback appends
 * one line built from the alias given at construction.
 */
#include "TPrivatePlaceholder.h"

#include "ChatCommands.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The text of a message without its four style digits.
QString plain(const QString &styled)
{
    // Strings shorter than four characters come back unchanged rather than emptied; e.g. "12"
    // stays "12".
    return styled.size() >= 4 ? styled.mid(4) : styled;
}

} // namespace

TPrivatePlaceholder::TPrivatePlaceholder(const QString &ident, const QString &alias, QWidget *parent)
    : QWidget(parent)
    , m_ident(ident)
    , m_alias(alias)
{
    setObjectName(u"form_prive"_s);
    setWindowTitle(alias);
    m_view = new QPlainTextEdit(this);
    m_view->setReadOnly(true);
    m_input = new QLineEdit(this);
    m_input->setMaxLength(ChatCommands::MaxMessageLength);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_input);
    connect(m_input, &QLineEdit::returnPressed, this, [this] {
        const QString text = m_input->text();
        // Whitespace-only input is neither sent nor cleared, so the field keeps what was typed.
        if (text.trimmed().isEmpty())
            return;
        m_input->clear();
        emit SendLineRequested(ChatCommands::privateMessage(m_ident, ChatCommands::styleCode(1, 0), text));
    });
    resize(420, 320);
}

void TPrivatePlaceholder::add(const QString &line)
{
    m_view->appendPlainText(line);
}

void TPrivatePlaceholder::ShowPrivateLine(const QString &text, bool own)
{
    // The user's own lines are prefixed "moi", the other side's lines the constructor's alias,
    // which setIdent leaves untouched.
    add((own ? u"moi"_s : m_alias) + u"> "_s + plain(text));
}

void TPrivatePlaceholder::ShowBusyNotice(const QString &reason)
{
    add(m_alias + u" est occupé(e) : "_s + reason);
}

void TPrivatePlaceholder::ShowCorrespondentGone()
{
    add(m_alias + u" a quitté le chat."_s);
}

void TPrivatePlaceholder::ShowPrivateRefused(const QString &alias)
{
    add(alias + u" n'accepte pas les conversations privées."_s);
}

void TPrivatePlaceholder::ShowIgnoredBy()
{
    add(m_alias + u" vous a ignoré"_s);
}

QString TPrivatePlaceholder::text() const
{
    return m_view->toPlainText();
}
