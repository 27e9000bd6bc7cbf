#pragma once

#include "VoicePlayer.h"

#include <memory>

class QSoundEffect;

// The real player over Qt Multimedia. A file it cannot read plays nothing and reports nothing.
class QtVoicePlayer : public VoicePlayer
{
public:
    QtVoicePlayer();
    ~QtVoicePlayer() override;
    void play(const QString& file) override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
