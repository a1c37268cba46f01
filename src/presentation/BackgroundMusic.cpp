/*
 * Finds the sound player once, then copies the time scale into its pitch every frame.
 */
#include "presentation/BackgroundMusic.h"

#include "platform/core/Engine.h"

namespace presentation {

void BackgroundMusic::onFirstFrame() { audioSource = gameObject().get<platform::SoundPlayer>(); }

void BackgroundMusic::onFrame() {
    if (audioSource) audioSource->setPitch(engine().time().timeScale());
}

}  // namespace presentation
