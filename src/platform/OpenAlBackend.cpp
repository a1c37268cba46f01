// OpenAL Soft backend: one AL buffer per clip, a fixed pool of sources as voices.

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"
#include "platform/DebugLog.h"

namespace platform {

namespace {

// An upper limit; makeVoices() keeps fewer when the device offers fewer.
constexpr std::size_t kMaxVoices = 32;
// Applied at the listener, on top of voice and channel gains: a sound with both at 1 plays at 0.7.
constexpr float kMasterGain = 0.7f;
// OpenAL needs a pitch above 0; OpenAL Soft resamples up to a few octaves up before it clamps on its own.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;

float safePitch(float pitch) {
    // Tested first because std::clamp passes NaN through. Otherwise -3 becomes 0.01 and 20 becomes
    // 8.
    if (std::isnan(pitch)) return 1.0f;
    return std::clamp(pitch, kMinPitch, kMaxPitch);
}

float safeGain(float gain) {
    // An undefined gain becomes silence rather than full volume.
    if (std::isnan(gain)) return 0.0f;
    return std::clamp(gain, 0.0f, 1.0f);
}

std::string hex(ALenum code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(code));
    return text;
}

// Plays clips on a fixed pool of sources. play() claims a voice and returns a nonzero id, by which
// later calls find it again. Releasing the voice clears the id, so a call with an old id finds
// nothing and has no effect. update() returns ended voices to the pool.
class OpenAlBackend final : public AudioBackend {
public:
    // Takes over the device and context; the destructor destroys both. The log is only referenced
    // and must outlive the backend.
    OpenAlBackend(DebugLog& log, ALCdevice* device, ALCcontext* context) : log_(log), device_(device), context_(context) {}

    ~OpenAlBackend() override {
        if (makeCurrent()) {
            for (Voice& voice : voices_) {
                alSourceStop(voice.source);
                // Detaching comes before the buffers are deleted, because OpenAL refuses to delete
                // a buffer still attached to a source.
                alSourcei(voice.source, AL_BUFFER, 0);
                alDeleteSources(1, &voice.source);
            }
            for (auto& entry : buffers_) alDeleteBuffers(1, &entry.second.buffer);
            alGetError();
        }
        // OpenAL does not destroy a context that is current, and the device can close only after
        // its contexts are gone.
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    /// Creates the pool of sources; false when not even one source could be made.
    bool makeVoices() {
        // OpenAL keeps its first error until it is read, so an old one would look like a failure
        // of the calls below.
        alGetError();
        // Headroom: several full-scale sounds at once must not clip.
        alListenerf(AL_GAIN, kMasterGain);
        while (voices_.size() < kMaxVoices) {
            ALuint source = 0;
            alGenSources(1, &source);
            // The device's limit is not a failure: if the 17th source is refused, the pool simply
            // has 16 voices.
            if (alGetError() != AL_NO_ERROR) break;
            // Every voice sounds at the listener's distance: no attenuation; a pan only turns it left or right.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
            if (alGetError() != AL_NO_ERROR) {
                alDeleteSources(1, &source);
                alGetError();
                break;
            }
            voices_.push_back({source, 0, 1.0f, 0});
        }
        return !voices_.empty();
    }

    using AudioBackend::play;
    // Returns 0 when nothing was started: an empty clip, a refused buffer, or every voice busy. A
    // running sound is not cut off to make room.
    VoiceId play(const SoundClipRef& clip, const VoiceOptions& options) override {
        if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
        if (!makeCurrent()) return 0;
        alGetError();
        const ALuint buffer = bufferFor(clip);
        if (buffer == 0) return 0;
        Voice* voice = freeVoice();
        if (voice == nullptr) return 0;
        const ALuint source = voice->source;
        // Kept apart from the channel's volume so that setChannelVolume() can work out the product
        // afresh. A gain of 0.5 on a channel at 0.4 plays at 0.2.
        voice->gain = safeGain(options.gain);
        voice->channel = channelIndex(options.channel);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(source, AL_PITCH, safePitch(options.pitch));
        alSourcef(source, AL_GAIN, voice->gain * channelVolume_[voice->channel]);
        alSourcei(source, AL_LOOPING, options.loop ? AL_TRUE : AL_FALSE);
        // A pan is a direction around the listener on the horizontal plane, in front of it.
        const float pan = std::isnan(options.pan) ? 0.0f : std::clamp(options.pan, -1.0f, 1.0f);
        // The point stays at distance 1 from the listener: pan 0 gives (0, 0, -1), straight ahead,
        // and pan 0.6 gives (0.6, 0, -0.8). Clamping the pan also keeps the root's argument from
        // going negative.
        alSource3f(source, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
        alSourcePlay(source);
        // One check covers all the source calls above, since the first error stays until it is
        // read.
        if (!check("starting \"" + clip->name + "\"")) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
            alGetError();
            return 0;
        }
        // Assigned only after a successful start; on the failure path the id is still 0 and the
        // voice remains free.
        voice->id = nextId();
        return voice->id;
    }

    void stop(VoiceId id) override {
        Voice* voice = find(id);
        if (voice == nullptr || !makeCurrent()) return;
        release(*voice);
    }

    void setPitch(VoiceId id, float pitch) override {
        Voice* voice = find(id);
        if (voice == nullptr || !makeCurrent()) return;
        alGetError();
        alSourcef(voice->source, AL_PITCH, safePitch(pitch));
        check("setting a pitch");
    }

    bool isPlaying(VoiceId id) const override {
        const Voice* voice = find(id);
        // A paused voice counts as playing, because sounding() accepts both states.
        return voice != nullptr && sounding(*voice);
    }

    void setChannelVolume(SoundChannel channel, float volume) override {
        const std::size_t index = channelIndex(channel);
        // Stored before the context is needed, so later sounds use the new volume even if the
        // running ones cannot be changed now.
        channelVolume_[index] = safeGain(volume);
        if (!makeCurrent()) return;
        alGetError();
        for (Voice& voice : voices_)
            if (voice.id != 0 && voice.channel == index)
                alSourcef(voice.source, AL_GAIN, voice.gain * channelVolume_[index]);
        check("setting a channel's volume");
    }

    void update() override {
        if (!makeCurrent()) return;
        for (Voice& voice : voices_) {
            if (voice.id != 0 && !sounding(voice)) release(voice);
        }
    }

    void pauseAll() override {
        if (!makeCurrent()) return;
        for (Voice& voice : voices_) {
            // Free voices keep this starting value and are skipped by the test below.
            ALint state = AL_STOPPED;
            if (voice.id != 0) alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            // Only voices that are playing are recorded, so a second pauseAll() adds none of them
            // twice.
            if (state != AL_PLAYING) continue;
            alSourcePause(voice.source);
            paused_.push_back(voice.id);
        }
        alGetError();
    }

    void resumeAll() override {
        if (!makeCurrent()) return;
        for (VoiceId id : paused_)
            if (Voice* voice = find(id)) alSourcePlay(voice->source);
        paused_.clear();
        alGetError();
    }

private:
    struct Voice {
        ALuint source;
        VoiceId id;  // 0 while free
        float gain = 1.0f;          // the voice's own gain, before its channel's volume
        std::size_t channel = 0;
    };
    static std::size_t channelIndex(SoundChannel channel) {
        const auto index = static_cast<std::size_t>(channel);
        // A value outside the enum falls back to channel 0 instead of indexing past
        // channelVolume_.
        return index < kChannels ? index : 0;
    }
    struct CachedClip {
        SoundClipRef clip;  // held so the address stays this clip's for as long as the buffer exists
        ALuint buffer;
    };

    bool makeCurrent() const {
        // Asks first and switches only if another context is current, so the usual case costs one
        // query.
        return alcGetCurrentContext() == context_ || alcMakeContextCurrent(context_) == ALC_TRUE;
    }

    // Reads and clears the AL error; the first failure is reported, later ones would only repeat it.
    bool check(const std::string& what) {
        const ALenum error = alGetError();
        if (error == AL_NO_ERROR) return true;
        // Only the log message is limited to the first error; callers still get false for each
        // failure.
        if (!reportedError_) {
            reportedError_ = true;
            log_.warning("OpenAL error " + hex(error) + " while " + what + "; the sound is skipped (later errors are not reported)");
        }
        return false;
    }

    bool sounding(const Voice& voice) const {
        if (voice.id == 0 || !makeCurrent()) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        // A voice whose state cannot be read counts as ended, so update() and freeVoice() may
        // reclaim it.
        if (alGetError() != AL_NO_ERROR) return false;
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    void release(Voice& voice) {
        alSourceStop(voice.source);
        // Detaches the buffer as well, so an idle voice holds on to no clip's data.
        alSourcei(voice.source, AL_BUFFER, 0);
        alGetError();
        voice.id = 0;
    }

    Voice* find(VoiceId id) {
        // Free voices carry id 0, so without this test a search for 0 would return one of them.
        if (id == 0) return nullptr;
        for (Voice& voice : voices_) {
            if (voice.id == id) return &voice;
        }
        return nullptr;
    }
    const Voice* find(VoiceId id) const { return const_cast<OpenAlBackend*>(this)->find(id); }

    // A free voice, or one whose sound has ended since the last update(); nullptr when all are busy.
    Voice* freeVoice() {
        for (Voice& voice : voices_) {
            // The first pass needs no OpenAL calls; sources are queried only when no voice is
            // marked free.
            if (voice.id == 0) return &voice;
        }
        for (Voice& voice : voices_) {
            if (!sounding(voice)) {
                release(voice);
                return &voice;
            }
        }
        return nullptr;
    }

    VoiceId nextId() {
        const VoiceId id = nextId_++;
        // When the counter comes round to 0 it moves on to 1, because 0 means "no voice".
        if (nextId_ == 0) nextId_ = 1;
        return id;
    }

    // The clip's AL buffer, made on first use: 16-bit mono at the clip's rate. 0 when AL refuses it.
    ALuint bufferFor(const SoundClipRef& clip) {
        const auto found = buffers_.find(clip.get());
        if (found != buffers_.end()) return found->second.buffer;
        // Each sample takes 2 bytes and the byte count must fit an int: 1073741823 samples make
        // 2147483646 bytes, just within the limit.
        if (clip->samples.size() > static_cast<std::size_t>(INT_MAX / 2)) {
            log_.warning("sound clip \"" + clip->name + "\" is too long to play");
            return 0;
        }
        std::vector<std::int16_t> pcm(clip->samples.size());
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            const float s = clip->samples[i];
            const float clamped = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
            // Scales to 16 bits symmetrically: 1.0 becomes 32767, -1.0 becomes -32767 and 0.5
            // becomes 16384. Clamping first keeps louder samples from wrapping round.
            pcm[i] = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (!check("making a buffer for \"" + clip->name + "\"")) return 0;
        // OpenAL copies the samples, so pcm may go out of scope afterwards.
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     static_cast<ALsizei>(clip->sampleRate));
        if (!check("loading \"" + clip->name + "\"")) {
            alDeleteBuffers(1, &buffer);
            alGetError();
            return 0;
        }
        // Only a filled buffer is cached, so a clip that failed is tried again at its next play.
        // Entries stay until the backend is destroyed.
        buffers_.emplace(clip.get(), CachedClip{clip, buffer});
        return buffer;
    }

    DebugLog& log_;
    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<Voice> voices_;
    std::unordered_map<const SoundClip*, CachedClip> buffers_;
    std::vector<VoiceId> paused_;  // by pauseAll, until resumeAll
    VoiceId nextId_ = 1;
    bool reportedError_ = false;
    static constexpr std::size_t kChannels = static_cast<std::size_t>(SoundChannel::Count);
    // An element without a value here would start at 0, which is silent, so a new channel needs
    // its own 1.0f.
    float channelVolume_[kChannels] = {1.0f, 1.0f};
};

}  // namespace

// Opens the default device and a context without making it current. On failure the text is set and
// nothing stays open; on success the caller owns both handles until it passes them to
// createOpenAlBackend().
OpenAlDevice openOpenAlDevice() {
    OpenAlDevice opened;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        opened.failure = "no sound device could be opened; the game runs without sound";
        return opened;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr) {
        alcCloseDevice(device);
        opened.failure = "no OpenAL context could be made on the sound device; the game runs without sound";
        return opened;
    }
    opened.device = device;
    opened.context = context;
    return opened;
}

std::unique_ptr<AudioBackend> createOpenAlBackend(DebugLog& log) { return createOpenAlBackend(log, openOpenAlDevice()); }

// Takes ownership of the opened handles. Each failure logs one warning and returns null, so the
// caller must be ready to run without a backend.
std::unique_ptr<AudioBackend> createOpenAlBackend(DebugLog& log, OpenAlDevice opened) {
    if (!opened.failure.empty() || !opened.device || !opened.context) {
        log.warning(opened.failure.empty() ? "no sound device could be opened; the game runs without sound"
                                           : opened.failure);
        return nullptr;
    }
    auto* device = static_cast<ALCdevice*>(opened.device);
    auto* context = static_cast<ALCcontext*>(opened.context);
    // No backend exists yet to clean up, so the context and then the device are released by hand
    // here.
    if (alcMakeContextCurrent(context) != ALC_TRUE) {
        alcDestroyContext(context);
        alcCloseDevice(device);
        log.warning("no OpenAL context could be made on the sound device; the game runs without sound");
        return nullptr;
    }
    auto backend = std::make_unique<OpenAlBackend>(log, device, context);
    if (!backend->makeVoices()) {
        // Reset before the warning and the return; the destructor also destroys the context.
        backend.reset();  // closes the device
        log.warning("the sound device offers no voices; the game runs without sound");
        return nullptr;
    }
    return backend;
}

}  // namespace platform
