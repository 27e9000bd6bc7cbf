#pragma once

#include <QString>

// Whether a file is a WAV the voice prompt player can open: a RIFF "WAVE" with a PCM or float "fmt " chunk
// of sane values and a "data" chunk within the file. Empty when it is, else why not.
namespace WavCheck {
QString check(const QString& path);
}
