#pragma once
// Sound clips and the audio backends that play them. Sound players (SoundPlayer.h) sit on top.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class DebugLog;

/// A mono clip of 32-bit float samples in -1..1. Immutable once made; shared by reference.
struct SoundClip {
    std::string name;
    std::vector<float> samples;
    int sampleRate = 44100;
    float duration() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};
using SoundClipRef = std::shared_ptr<const SoundClip>;

/// One playing sound; 0 means "none".
using VoiceId = std::uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts `clip` at `pitch` (1 = as recorded; also changes speed) and `gain` (0..1). Returns 0 when the
    /// clip cannot be played (empty clip, no free voice); never throws.
    virtual VoiceId play(const SoundClipRef& clip, float pitch, float gain, bool loop) = 0;
    /// Stops a voice; unknown or finished voices are ignored.
    virtual void stop(VoiceId voice) = 0;
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    /// Once per frame: reclaims finished voices.
    virtual void update() {}
    /// Pauses every voice that is sounding now (they keep their place); voices started later play as usual.
    virtual void pauseAll() {}
    /// Resumes the voices that pauseAll paused.
    virtual void resumeAll() {}
};

/// Plays nothing; used for headless runs and when no sound device is present.
class NullAudioBackend final : public AudioBackend {
public:
    VoiceId play(const SoundClipRef&, float, float, bool) override { return 0; }
    void stop(VoiceId) override {}
    void setPitch(VoiceId, float) override {}
    bool isPlaying(VoiceId) const override { return false; }
};

/// OpenAL Soft backend on the default device. Returns nullptr (after one warning on `log`) when no device
/// or context can be opened; the caller then uses a NullAudioBackend.
std::unique_ptr<AudioBackend> createOpenAlBackend(DebugLog& log);

}  // namespace platform
