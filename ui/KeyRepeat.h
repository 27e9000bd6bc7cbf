#pragma once

class QKeyEvent;

// Whether a key press is a repeat of a key held down. Qt marks repeats, but on X11 a held key arrives as a
// release and a press sharing one timestamp, and Qt marks only some of those presses. A press at the very
// moment its key was released is such a repeat too: a person cannot lift a key and press it again within the
// same millisecond.
class KeyRepeat
{
public:
    // Starts watching the releases of every key of the program; once is enough, more calls do nothing.
    static void watch();
    static bool isRepeat(const QKeyEvent* event);
};
