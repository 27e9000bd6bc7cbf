#pragma once

#include <QString>

// Plays a voice prompt file asynchronously. One prompt sounds at a time: a new one stops the one before.
// The desk uses the process-wide player; tests put their own in its place to see which prompt was chosen.
class VoicePlayer
{
public:
    virtual ~VoicePlayer() = default;
    virtual void play(const QString& file) = 0;

    // The player in use: the one set, else the real one (made on first use).
    static VoicePlayer& current();
    // nullptr gives the real player back.
    static void setCurrent(VoicePlayer* player);
};
