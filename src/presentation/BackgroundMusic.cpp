#include "presentation/BackgroundMusic.h"

#include "platform/Engine.h"

void BackgroundMusic::onFirstFrame() { audioSource = gameObject().get<platform::SoundPlayer>(); }

void BackgroundMusic::onFrame() {
    if (audioSource) audioSource->setPitch(engine().time().timeScale());
}
