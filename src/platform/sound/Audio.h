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

/// Each voice belongs to a channel; the player sets each channel's volume (and mutes it) on its own.
enum class SoundChannel { Effects, Music, Count };

struct VoiceOptions {
    float pitch = 1.0f;  ///< 1 = as recorded; also changes speed
    float gain = 1.0f;   ///< 0..1, before the channel's volume
    bool loop = false;
    float pan = 0.0f;  ///< -1 full left, 0 centre, 1 full right
    SoundChannel channel = SoundChannel::Effects;
};

/// How the stream of the mix to the sound device keeps up, where the game streams it (all zero otherwise).
struct AudioOutputStats {
    std::uint64_t underruns = 0;    ///< times the device's queue was found run dry: each is a gap in the sound
    int queueFrames = 0;            ///< frames the stream keeps queued now (it deepens when it nearly runs dry)
    double meanQueuedFrames = 0.0;  ///< frames queued on average, seen at each refill: the stream's latency
    int rate = 0;                   ///< frames per second
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts `clip` as `options` say. Returns 0 when the clip cannot be played (empty clip, no free voice);
    /// never throws.
    virtual VoiceId play(const SoundClipRef& clip, const VoiceOptions& options) = 0;
    VoiceId play(const SoundClipRef& clip, float pitch, float gain, bool loop) {
        return play(clip, VoiceOptions{pitch, gain, loop});
    }
    /// Stops a voice (at once for the caller; a backend may fade it out over a few tens of ms so that it does
    /// not click); unknown or finished voices are ignored.
    virtual void stop(VoiceId voice) = 0;
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    /// True while the voice sounds or is paused.
    virtual bool isPlaying(VoiceId voice) const = 0;
    /// The volume of a channel, 0..1, applied at once to its playing voices and to later ones.
    virtual void setChannelVolume(SoundChannel /*channel*/, float /*volume*/) {}
    /// Once per frame: reclaims finished voices and carries on fades.
    virtual void update() {}
    /// Pauses every voice that is sounding now (they keep their place); voices started later play as usual.
    /// A backend may fade them out first, pausing them in a later update() a few tens of ms on.
    virtual void pauseAll() {}
    /// Resumes the voices that pauseAll paused (fading them back in, where the backend fades).
    virtual void resumeAll() {}
    virtual AudioOutputStats outputStats() const { return {}; }
};

/// Plays nothing; used for headless runs and when no sound device is present.
class NullAudioBackend final : public AudioBackend {
public:
    using AudioBackend::play;
    VoiceId play(const SoundClipRef&, const VoiceOptions&) override { return 0; }
    void stop(VoiceId) override {}
    void setPitch(VoiceId, float) override {}
    bool isPlaying(VoiceId) const override { return false; }
};

/// The default sound device opened with an OpenAL context on it, or why that failed. Opening a device
/// takes a while (the sound server is asked): it may be done on any thread, while the window comes up.
struct OpenAlDevice {
    void* device = nullptr;   // ALCdevice*
    void* context = nullptr;  // ALCcontext*
    std::string failure;      // empty when both were had
};
OpenAlDevice openOpenAlDevice();

/// OpenAL Soft backend on the default device. Returns nullptr (after one warning on `log`) when no device
/// or context can be opened; the caller then uses a NullAudioBackend.
std::unique_ptr<AudioBackend> createOpenAlBackend(DebugLog& log);
/// The same on a device opened before (on the game thread; the device is the backend's from now on).
std::unique_ptr<AudioBackend> createOpenAlBackend(DebugLog& log, OpenAlDevice opened);

}  // namespace platform
