#pragma once

#include <IQuickNoteSource.h>

#include <QString>

// The quick notes of quicknotes.qel: one section per nickname (compared without regard to case), key
// "msg", "=" stored as "[pcEGAL]" and each line break (CR LF) as "[pcCRLF]". Nothing is cached.
class QuickNotes : public IQuickNoteSource
{
public:
    // folder: the data folder.
    explicit QuickNotes(QString folder);

    bool HasQuickNote(const QString &pseudo) const override;
    // The stored (escaped) text; "" when there is no note.
    QString GetQuickNote(const QString &pseudo) const;
    QString quickNoteText(const QString &pseudo) const override;
    // Writes a note typed by the user (lines joined by CR LF, one after the last line).
    [[nodiscard]] bool SetQuickNote(const QString &pseudo, const QString &text);
    [[nodiscard]] bool DeleteQuickNote(const QString &pseudo);

    static QString escape(const QString &text);
    static QString unescape(const QString &stored);
    // The text of a note as the dialog gives it: every line followed by CR LF.
    static QString joinLines(const QString &text);

    QString fileName() const;
    QString lastError() const { return m_lastError; }

private:
    QString m_folder;
    QString m_lastError;
};
