#pragma once

#include <QString>

// Plays sound files without waiting. The main window uses QtSoundPlayer; tests record the calls.
class ISoundPlayer
{
public:
    virtual ~ISoundPlayer() = default;
    // Starts playing the file at this full path; a missing or unreadable file plays nothing.
    virtual void play(const QString &path) = 0;
};
