#pragma once
// Every sound of the game, synthesized in code at start-up (the game ships no sound files).

#include <vector>

#include "platform/sound/Audio.h"

namespace content {

struct SoundBank {
    platform::SoundClipRef kickWhoosh[4];  // "kick1".."kick4": a kick cutting the air
    platform::SoundClipRef impact[4];      // "impact1".."impact4": a kick landing on a body
    platform::SoundClipRef pain[4];        // "pain1".."pain4": grunts, four different voices
    platform::SoundClipRef coins;          // a coin earned
    platform::SoundClipRef ultimate;       // the ultimate meter filled
    platform::SoundClipRef superKick;
    platform::SoundClipRef slowMotion;
    platform::SoundClipRef cameraShake;
    platform::SoundClipRef weaponBack;  // a weapon kicked back
    platform::SoundClipRef click;       // menu buttons
    platform::SoundClipRef error;       // a refused menu action
    platform::SoundClipRef win;
    platform::SoundClipRef lose;
    platform::SoundClipRef music;      // the fight track; loops seamlessly
    platform::SoundClipRef menuMusic;  // the main menu's theme; loops seamlessly

    /// Every clip above, in declaration order.
    std::vector<platform::SoundClipRef> allClips() const;
};

/// Synthesizes a fresh bank (deterministic: the same samples every time). Takes a few tens of ms.
SoundBank buildSoundBank();

/// The same clips, named as above, with no samples: what a run without sound needs (the sound players and
/// the trace go by the names). Costs nothing to make.
SoundBank silentSoundBank();

/// The process-wide bank, built on first use (thread-safe) and kept until exit. If the start-up worker below
/// is still making it, waits for it.
const SoundBank& soundBank();
/// The process-wide bank's clips without waiting for the fight's music: `music` may be null here. For the main
/// menu (its own theme, `menuMusic`, is here), so that it need not wait for the fight's.
const SoundBank& soundEffects();
/// Starts making the bank on a worker at start-up, so the synthesis runs while the window and renderer are
/// being set up instead of holding back the first frame. Call before anything uses the bank; later calls do
/// nothing. The worker touches nothing but the bank it returns.
void prepareSoundBankInBackground();
/// Makes the process-wide bank on the calling thread when it is first asked for, the effects apart from the
/// fight's music: soundEffects() synthesizes the effects and the menu's theme, and soundBank() adds the
/// fight's music when it is first asked for (the fight). For a front end without threads (the web page), so that the
/// main menu's first frame does not wait for the music. Call before anything uses the bank; later calls do nothing.
void prepareSoundBankOnDemand();
/// Makes the process-wide bank the silent one (runs that play no sound: headless, screenshots). Call before
/// anything uses the bank; later calls, or calls after the bank exists, do nothing.
void useSilentSoundBank();

}  // namespace content
