#pragma once
// A sound player on an object: overlapping one-shots, and its own clip (played, restarted, looped).
// Its pitch applies to every sound it is playing.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/sound/Audio.h"

namespace platform {

class SoundPlayer final : public Component, public Ticker {
public:
    explicit SoundPlayer(SoundClipRef clip = {}, bool loop = false) : clip_(std::move(clip)), loop_(loop) {}
    ~SoundPlayer() override;

    /// Plays `clip` once, overlapping whatever is playing. `volumeScale` multiplies the player's volume;
    /// `pan` turns it to the left (-1) or the right (1).
    void playOneShot(const SoundClipRef& clip, float volumeScale = 1.0f, float pan = 0.0f);
    /// Plays the player's own clip from its start (restarting it when it is playing).
    void play();
    void stop();
    bool isPlaying() const;

    const SoundClipRef& clip() const { return clip_; }
    void setClip(SoundClipRef clip) { clip_ = std::move(clip); }
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    float volume() const { return volume_; }
    void setVolume(float volume) { volume_ = volume; }
    /// The channel whose volume applies to this player's sounds (effects unless set).
    SoundChannel channel() const { return channel_; }
    void setChannel(SoundChannel channel) { channel_ = channel; }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    /// Play the own clip as soon as the object is in a running scene.
    void setPlayOnStart(bool play) { playOnStart_ = play; }

    void tick(float deltaTime) override;

protected:
    void onAttached() override;

private:
    SoundClipRef clip_;
    bool loop_ = false;
    bool playOnStart_ = false;
    bool startedOnce_ = false;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    SoundChannel channel_ = SoundChannel::Effects;
    VoiceId own_ = 0;
    std::vector<VoiceId> oneShots_;
};

class Random;

/// Plays one of `clips`, drawn at random, as a one-shot on `player` (null: nothing plays). Every call draws
/// once from `random`, also when nothing plays, so what is drawn after it does not depend on the sounds.
/// `pan` as for SoundPlayer::playOneShot.
void playRandomOneShot(SoundPlayer* player, const std::vector<SoundClipRef>& clips, Random& random, float pan = 0.0f);

}  // namespace platform
