/*
 * Starts sounds on the audio backend and keeps the voice ids it gets back, so that later pitch
 * changes, stops and the destructor can reach them. The player's own clip has one voice, own_,
 * where 0 means none; overlapping one-shots gather in oneShots_. The scene's ticker pass handles
 * the delayed start and clears out finished one-shots.
 */
#include "platform/core/SoundPlayer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace platform {

SoundPlayer::~SoundPlayer() {
    scene().removeTicker(this);
    AudioBackend& audio = engine().audio();
    if (own_) audio.stop(own_);
    for (VoiceId v : oneShots_) audio.stop(v);
}

void SoundPlayer::onAttached() { scene().addTicker(this); }

void SoundPlayer::playOneShot(const SoundClipRef& clip, float volumeScale, float pan) {
    if (!clip) {
        engine().log().warning("a sound player on \"" + gameObject().name() + "\" was asked to play no clip");
        return;
    }
    engine().trace("sound", clip->name);
    // Only a nonzero voice id is recorded.
    if (VoiceId v = engine().audio().play(clip, VoiceOptions{pitch_, volume_ * volumeScale, false, pan, channel_}))
        oneShots_.push_back(v);
}

void SoundPlayer::play() {
    if (!clip_) return;
    engine().trace("sound", clip_->name);
    AudioBackend& audio = engine().audio();
    if (own_) audio.stop(own_);
    own_ = audio.play(clip_, VoiceOptions{pitch_, volume_, loop_, 0.0f, channel_});
    startedOnce_ = true;
}

void SoundPlayer::stop() {
    if (own_) engine().audio().stop(own_);
    own_ = 0;
}

bool SoundPlayer::isPlaying() const { return own_ && engine().audio().isPlaying(own_); }

void SoundPlayer::setPitch(float pitch) {
    if (pitch == pitch_) return;
    pitch_ = pitch;
    AudioBackend& audio = engine().audio();
    if (own_) audio.setPitch(own_, pitch_);
    for (VoiceId v : oneShots_) audio.setPitch(v, pitch_);
}

void SoundPlayer::tick(float) {
    // Without a clip play returns before setting startedOnce_, so the start is tried again each
    // tick until a clip is set.
    if (playOnStart_ && !startedOnce_) play();
    AudioBackend& audio = engine().audio();
    std::erase_if(oneShots_, [&](VoiceId v) { return !audio.isPlaying(v); });
}

void playRandomOneShot(SoundPlayer* player, const std::vector<SoundClipRef>& clips, Random& random, float pan) {
    // The upper bound is at least 1, so an empty list still draws; no choice is then below size 0
    // and nothing plays.
    const int choice = random.range(0, std::max(static_cast<int>(clips.size()), 1));
    if (player && choice < static_cast<int>(clips.size()) && clips[static_cast<std::size_t>(choice)])
        player->playOneShot(clips[static_cast<std::size_t>(choice)], 1.0f, pan);
}

}  // namespace platform
