/*
 * Puts a scene's track on an object of its own, configures the player there before returning, and
 * hands back the object so the caller can still reach it.
 */
#include "scenes/shared/SceneMusic.h"

#include <utility>

#include "platform/core/SoundPlayer.h"

namespace scenes {

platform::GameObject& buildSceneMusic(platform::Scene& scene, std::string name, platform::SoundClipRef clip,
                                      float volume) {
    platform::GameObject& music = scene.createObject(std::move(name));
    auto& player = music.add<platform::SoundPlayer>(std::move(clip), true);
    player.setVolume(volume);
    player.setChannel(platform::SoundChannel::Music);
    player.setPlayOnStart(true);
    return music;
}

}  // namespace scenes
