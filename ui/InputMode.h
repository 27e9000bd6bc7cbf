#pragma once

class QWidget;

// Asks for Korean (Hangul) or Latin typing in a field. Qt cannot switch the input method itself; it passes
// the field's hint to the platform's input method, which follows it where it can.
void setKoreanInput(QWidget* field, bool korean);
