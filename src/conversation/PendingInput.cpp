/*
 * Keeps at most one waiting line. hold() ignores blank text, while inputEdited() on a different
 * text and release() both clear it; release() returns the line only when the input still matches
 * it exactly.
 */
#include "PendingInput.h"

void PendingInput::hold(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    m_pending = text;
}

bool PendingInput::inputEdited(const QString &current)
{
    if (!m_pending || *m_pending == current)
        return false;
    m_pending.reset();
    return true;
}

std::optional<QString> PendingInput::release(const QString &current)
{
    std::optional<QString> line;
    if (m_pending && *m_pending == current)
        line = m_pending;
    m_pending.reset();
    return line;
}
