#pragma once

#include <QString>

// The seven voice prompts of a check-in, as files in `sound` beside the program.
enum class VoicePrompt {
    None,
    NoCoupon,      // NO1: a coupon member with no uses left
    AlreadyToday,  // NO2: checked in today already
    OutOfPeriod,   // NO3
    OutOfTime,     // NO4
    WrongWeekday,  // NO5
    Ok,            // OK
    LockerExpired, // NO6: accepted, but a locker has expired
};

namespace VoicePrompts {

// "NO1.wav" ... "OK.wav"; empty for None.
QString fileName(VoicePrompt prompt);
// The file in the program folder's `sound`; empty for None.
QString path(VoicePrompt prompt);
// Plays the prompt through the current player when its file is there; a missing file plays nothing.
void play(VoicePrompt prompt);

} // namespace VoicePrompts
