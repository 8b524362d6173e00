#pragma once

#include "QelTypes.h"

#include <QString>

// What the user search window needs of the main window besides what it sends (IChatOutput), does with
// a person (IPersonActions, IProtections) and reads of the quick notes (IQuickNoteSource). The main
// window implements it; tests use a fake.
class IUserSearchHost
{
public:
    virtual ~IUserSearchHost() = default;

    virtual void Debug(const QString &text, TQelDebug kind) = 0;
    // The data folder, ending with '/' (session.qel, RECRAPIDE.qel).
    virtual QString dataFolder() const = 0;

    // The quick note about a person: edited in its dialog, or deleted.
    virtual void EditQuickNote(const QString &alias) = 0;
    virtual void DeleteQuickNote(const QString &alias) = 0;

    // Whether the friends window is preparing a presence poll (its poll state is 1): the search
    // keys wait meanwhile.
    virtual bool notifyPollPreparing() const = 0;
};
