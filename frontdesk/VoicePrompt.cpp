/*
 * Maps each check-in prompt to its wave file name, then to a path under the program folder's sound
 * directory, and plays it through the current player only when that file exists on disk.
 */
#include "VoicePrompt.h"

#include "ProgramFolder.h"
#include "VoicePlayer.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

QString VoicePrompts::fileName(VoicePrompt prompt)
{
    switch (prompt) {
    case VoicePrompt::None:
        return {};
    case VoicePrompt::NoCoupon:
        return u"NO1.wav"_s;
    case VoicePrompt::AlreadyToday:
        return u"NO2.wav"_s;
    case VoicePrompt::OutOfPeriod:
        return u"NO3.wav"_s;
    case VoicePrompt::OutOfTime:
        return u"NO4.wav"_s;
    case VoicePrompt::WrongWeekday:
        return u"NO5.wav"_s;
    case VoicePrompt::Ok:
        return u"OK.wav"_s;
    case VoicePrompt::LockerExpired:
        return u"NO6.wav"_s;
    }
    // Reached only for a value outside the listed enumerators; the empty name makes path return
    // empty and play do nothing.
    return {};
}

QString VoicePrompts::path(VoicePrompt prompt)
{
    const QString name = fileName(prompt);
    return name.isEmpty() ? QString() : ProgramFolder::file(u"sound/"_s + name);
}

void VoicePrompts::play(VoicePrompt prompt)
{
    const QString file = path(prompt);
    if (!file.isEmpty() && QFileInfo(file).isFile())
        VoicePlayer::current().play(file);
}
