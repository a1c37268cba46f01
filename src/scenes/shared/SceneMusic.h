#pragma once
// The music of a scene: a looping player on the music channel that starts with the scene. Both scenes'
// music levels sit here, side by side, so the balance against the effects is set in one place.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/sound/Audio.h"

namespace scenes {

// The music's level under the effects (0..1, before the player's music volume). Both tracks are made to
// the same peak as the effects; the effects are short and the music never stops, so the music sits below
// them: heard under every kick, never covering one.
inline constexpr float kFightMusicVolume = 0.8f;
inline constexpr float kMenuMusicVolume = 0.8f;

/// A scene object `name` whose sound player loops `clip` at `volume` on the music channel from the scene's
/// first frame.
platform::GameObject& buildSceneMusic(platform::Scene& scene, std::string name, platform::SoundClipRef clip,
                                      float volume);

}  // namespace scenes
