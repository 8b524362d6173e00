#pragma once

#include <QString>

// The quick notes as the hover-aware lists see them (the notes store implements it).
class IQuickNoteSource
{
public:
    virtual ~IQuickNoteSource() = default;

    virtual bool HasQuickNote(const QString &pseudo) const = 0;
    // The note as the user wrote it (unescaped); "" when there is none.
    virtual QString quickNoteText(const QString &pseudo) const = 0;
};
