#include "QtVoicePlayer.h"

#include <QSoundEffect>
#include <QUrl>

QtVoicePlayer::QtVoicePlayer() = default;
QtVoicePlayer::~QtVoicePlayer() = default;

void QtVoicePlayer::play(const QString& file)
{
    // Made on first use: a desk that never plays needs no audio device.
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    m_effect->stop();
    m_effect->setSource(QUrl::fromLocalFile(file));
    // The effect loads the file on its own; it starts once loaded (or never, for a file it cannot read).
    m_effect->play();
}

namespace {
VoicePlayer* g_player = nullptr;
}

VoicePlayer& VoicePlayer::current()
{
    if (g_player)
        return *g_player;
    // Kept to the end of the process: an audio object must not outlive the application at exit.
    static auto* real = new QtVoicePlayer;
    return *real;
}

void VoicePlayer::setCurrent(VoicePlayer* player)
{
    g_player = player;
}
