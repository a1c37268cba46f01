// OpenAL Soft backend: one AL buffer per clip, a fixed pool of sources as voices. Where OpenAL Soft can hand
// over its mix (a loopback device), the voices are mixed there and the game puts a look-ahead limiter on the
// mix before streaming it to the sound device, so that however many sounds meet, nothing clips.

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define SIDEKICK_LIMITED_MIX 1  // OpenAL Soft's extensions are known here (the browser's OpenAL has none)
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/services/DebugLog.h"
#include "platform/sound/Audio.h"
#include "platform/sound/MixLimiter.h"

namespace platform {

namespace {

constexpr std::size_t kMaxVoices = 32;
// A voice stopped or paused in mid-sound would click: its gain is brought down to 0 first (OpenAL ramps a
// gain change over its next mix), and it stops or pauses once that mix has surely been played. A resumed
// voice starts silent and is brought back up the same way.
constexpr auto kFadeTime = std::chrono::milliseconds(50);
// Headroom: a few loud sounds at once stay under the limiter, which is there for the rare pile-up.
constexpr float kMasterGain = 0.7f;

// OpenAL needs a pitch above 0; OpenAL Soft resamples up to a few octaves up before it clamps on its own.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;

float safePitch(float pitch) {
    if (std::isnan(pitch)) return 1.0f;
    return std::clamp(pitch, kMinPitch, kMaxPitch);
}

float safeGain(float gain) {
    if (std::isnan(gain)) return 0.0f;
    return std::clamp(gain, 0.0f, 1.0f);
}

std::string hex(ALenum code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(code));
    return text;
}

#ifdef SIDEKICK_LIMITED_MIX
// The limited mix: at most -1 dBFS, the gain falling over 4 ms ahead of a peak and recovering over 150 ms.
constexpr float kMixCeiling = 0.89f;
constexpr float kLimiterLookAheadSeconds = 0.004f;
constexpr float kLimiterReleaseSeconds = 0.15f;
// The mix is streamed to the device in blocks of 256 frames (5.8 ms at 44.1 kHz). The device takes a whole
// period of its own at a time (often 1024 frames), so the queue starts a block deeper than that period: a
// queue of exactly one period would run dry at every period and leave a gap whenever the feeder woke late.
// When the feeder wakes later than half a period, or a refill finds less than a block left (a busy machine),
// the queue deepens by a block, by two after a gap, up to 16 blocks (93 ms); after a calm while it gives a
// block back, down to where it started, so that a touch is heard as soon as the machine allows.
constexpr int kMixBlockFrames = 256;
constexpr int kMixBlocksMax = 16;
constexpr auto kMixCalmWhile = std::chrono::seconds(5);

// The feeder only queues what is mixed: above ordinary threads where the system lets it be (a real-time
// class, or else a lower nice), so that a busy machine does not starve it; as it is where not.
void raiseFeederPriority() {
#if defined(__linux__)
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_RR);
    if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0) return;
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), -10);
#endif
}

// The sound device's side of a limited mix: the voices sound on a loopback device, which this renders block
// by block on a thread of its own, limits, and queues on one streaming source of the real device. The
// thread keeps the device's context as its own (thread-local), so the game thread's context stays the
// loopback one.
class MixOutput {
public:
    /// Null when OpenAL here cannot hand over its mix; `device` and `context` stay the caller's then.
    static std::unique_ptr<MixOutput> create(ALCdevice* device, ALCcontext* context) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") ||
            !alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context"))
            return nullptr;
        auto output = std::unique_ptr<MixOutput>(new MixOutput(device, context));
        if (!output->open()) {
            output->device_ = nullptr;  // the caller keeps the real device
            output->context_ = nullptr;
            return nullptr;
        }
        return output;
    }

    ~MixOutput() {
        finish();
        if (setThreadContext_ && context_ && setThreadContext_(context_)) {
            if (source_) {
                alSourceStop(source_);
                alSourcei(source_, AL_BUFFER, 0);
                alDeleteSources(1, &source_);
            }
            if (!blocks_.empty()) alDeleteBuffers(static_cast<ALsizei>(blocks_.size()), blocks_.data());
            alGetError();
            setThreadContext_(nullptr);
        }
        if (mixContext_) alcDestroyContext(mixContext_);
        if (mixDevice_) alcCloseDevice(mixDevice_);
        if (context_) alcDestroyContext(context_);
        if (device_) alcCloseDevice(device_);
    }

    MixOutput(const MixOutput&) = delete;
    MixOutput& operator=(const MixOutput&) = delete;

    ALCdevice* mixDevice() const { return mixDevice_; }
    ALCcontext* mixContext() const { return mixContext_; }

    /// Fades the stream out and lets what is queued play; the voices may be stopped after that without a click.
    void finish() {
        running_ = false;
        if (feeder_.joinable()) feeder_.join();
    }

    AudioOutputStats stats() const {
        AudioOutputStats stats;
        stats.underruns = underruns_.load(std::memory_order_relaxed);
        stats.queueFrames = depthFrames_.load(std::memory_order_relaxed);
        stats.meanQueuedFrames = meanQueued_.load(std::memory_order_relaxed);
        stats.rate = rate_;
        return stats;
    }

private:
    MixOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

    template <class F>
    static F proc(const char* name) {
        return reinterpret_cast<F>(alcGetProcAddress(nullptr, name));
    }

    bool open() {
        auto openLoopback = proc<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
        auto formatSupported = proc<LPALCISRENDERFORMATSUPPORTEDSOFT>("alcIsRenderFormatSupportedSOFT");
        render_ = proc<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
        setThreadContext_ = proc<PFNALCSETTHREADCONTEXTPROC>("alcSetThreadContext");
        if (!openLoopback || !formatSupported || !render_ || !setThreadContext_) return false;
        // The mix at the device's own rate, so that it is not resampled on the way out.
        ALCint rate = 44100;
        alcGetIntegerv(device_, ALC_FREQUENCY, 1, &rate);
        if (rate < 8000 || rate > 192000) rate = 44100;
        ALCint refresh = 0;  // the device's periods per second
        alcGetIntegerv(device_, ALC_REFRESH, 1, &refresh);
        const long period = refresh > 0 ? std::lround(static_cast<double>(rate) / refresh) : 1024;
        periodFrames_ = static_cast<int>(std::clamp(period, 64L, 8192L));
        startBlocks_ =
            std::clamp(static_cast<int>(std::lround(static_cast<double>(periodFrames_) / kMixBlockFrames)) + 1, 2,
                       kMixBlocksMax / 2);
        mixDevice_ = openLoopback(nullptr);
        if (!mixDevice_ || !formatSupported(mixDevice_, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) return false;
        const ALCint attributes[] = {
            ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, rate, 0};
        mixContext_ = alcCreateContext(mixDevice_, attributes);
        if (!mixContext_) return false;
        rate_ = rate;

        if (!setThreadContext_(context_)) return false;
        alGetError();
        alGenSources(1, &source_);
        blocks_.assign(kMixBlocksMax, 0);
        alGenBuffers(kMixBlocksMax, blocks_.data());
        const bool made = alGetError() == AL_NO_ERROR;
        if (made) {
            // The mix is already panned: its two channels go to the device's left and right as they are. (They
            // are not sent as "direct channels", which a device of another layout, a mono one, would drop.)
            alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
            alGetError();
        } else {
            if (source_) alDeleteSources(1, &source_);
            alDeleteBuffers(kMixBlocksMax, blocks_.data());
            alGetError();
            source_ = 0;
            blocks_.clear();
        }
        setThreadContext_(nullptr);
        if (!made) return false;
        limiter_ =
            std::make_unique<MixLimiter>(2, rate_, kMixCeiling, kLimiterLookAheadSeconds, kLimiterReleaseSeconds);
        running_ = true;
        feeder_ = std::thread([this] { feed(); });
        return true;
    }

    // The feeder thread: keeps the device's queue as deep as the machine needs, with limited blocks of the mix.
    void feed() {
        raiseFeederPriority();
        setThreadContext_(context_);
        std::vector<float> mix(static_cast<std::size_t>(kMixBlockFrames) * 2);
        std::vector<std::int16_t> pcm(mix.size());
        std::vector<ALuint> spare(blocks_.rbegin(), blocks_.rend());  // the blocks not queued
        int queued = 0;
        auto fill = [&](bool last = false) {
            const ALuint block = spare.back();
            spare.pop_back();
            render_(mixDevice_, mix.data(), kMixBlockFrames);
            limiter_->process(mix.data(), kMixBlockFrames);
            for (int f = 0; last && f < kMixBlockFrames; ++f) {  // the stream ends faded out, not mid-wave
                const float fade = 1.0f - static_cast<float>(f + 1) / kMixBlockFrames;
                mix[2 * f] *= fade;
                mix[2 * f + 1] *= fade;
            }
            for (std::size_t i = 0; i < mix.size(); ++i)
                pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
            alBufferData(block, AL_FORMAT_STEREO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                         rate_);
            alSourceQueueBuffers(source_, 1, &block);
            ++queued;
        };
        auto reclaim = [&](ALint processed) {  // the blocks played take their turn again
            for (; processed > 0 && queued > 0; --processed) {
                ALuint block = 0;
                alSourceUnqueueBuffers(source_, 1, &block);
                spare.push_back(block);
                --queued;
            }
        };
        int depth = startBlocks_;
        while (queued < depth) fill();
        alSourcePlay(source_);
        alGetError();
        // Waking four times a block, a refill follows soon after the device has taken its period.
        const auto rest = std::chrono::microseconds(1000000 * kMixBlockFrames / rate_ / 4);
        // A wake later than half the device's period (the queue's margin) warns before the queue runs dry.
        const auto lateAfter =
            std::chrono::microseconds(1000000LL * std::max(periodFrames_ / 2, 2 * kMixBlockFrames) / rate_);
        int calmLeast = INT_MAX;  // the fewest frames left at a wake since calmSince
        auto calmSince = std::chrono::steady_clock::now();
        auto lastWake = calmSince;
        double queuedSum = 0.0;
        std::uint64_t refills = 0;
        while (running_) {
            ALint processed = 0, offset = 0, state = AL_PLAYING;
            alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
            alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
            alGetSourcei(source_, AL_SOURCE_STATE, &state);  // last: only this thread restarts the source
            const bool dry = state != AL_PLAYING;
            const int left = dry ? 0 : std::max(0, queued * kMixBlockFrames - offset);
            const auto now = std::chrono::steady_clock::now();
            const bool late = now - lastWake > lateAfter;  // the machine is too busy to wake the feeder in time
            lastWake = now;
            if (dry || late || left < kMixBlockFrames) {
                if (dry) underruns_.fetch_add(1, std::memory_order_relaxed);
                depth = std::min(kMixBlocksMax, depth + (dry ? 2 : 1));
                calmLeast = INT_MAX;
                calmSince = now;
            } else {
                calmLeast = std::min(calmLeast, left);
                if (now - calmSince >= kMixCalmWhile) {
                    if (calmLeast >= 2 * kMixBlockFrames && depth > startBlocks_) --depth;
                    calmLeast = INT_MAX;
                    calmSince = now;
                }
            }
            reclaim(processed);
            const int before = queued;
            while (queued < depth && !spare.empty()) fill();
            if (dry) alSourcePlay(source_);
            alGetError();
            // What a sound started now waits for: the frames queued ahead of the block it lands in.
            queuedSum += left + (queued - before) * kMixBlockFrames;
            ++refills;
            depthFrames_.store(depth * kMixBlockFrames, std::memory_order_relaxed);
            meanQueued_.store(queuedSum / static_cast<double>(refills), std::memory_order_relaxed);
            std::this_thread::sleep_for(rest);
        }
        // What is queued still reaches the speakers, and the sound still playing fades out over one more block.
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        reclaim(processed);
        if (!spare.empty()) fill(true);
        ALint state = AL_PLAYING;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(source_);
        alGetError();
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        for (ALint state = AL_PLAYING; state == AL_PLAYING && std::chrono::steady_clock::now() < until;) {
            std::this_thread::sleep_for(rest);
            alGetSourcei(source_, AL_SOURCE_STATE, &state);
            if (alGetError() != AL_NO_ERROR) break;
        }
        setThreadContext_(nullptr);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    ALCdevice* mixDevice_ = nullptr;
    ALCcontext* mixContext_ = nullptr;
    ALCint rate_ = 44100;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    PFNALCSETTHREADCONTEXTPROC setThreadContext_ = nullptr;
    ALuint source_ = 0;
    std::vector<ALuint> blocks_;
    std::unique_ptr<MixLimiter> limiter_;
    int periodFrames_ = 1024;
    int startBlocks_ = 2;
    std::atomic<std::uint64_t> underruns_{0};
    std::atomic<int> depthFrames_{0};
    std::atomic<double> meanQueued_{0.0};
    std::atomic<bool> running_{false};
    std::thread feeder_;
};
#else
// Without OpenAL Soft's extensions the voices sound on the device itself.
class MixOutput {
public:
    static std::unique_ptr<MixOutput> create(ALCdevice*, ALCcontext*) { return nullptr; }
    ALCdevice* mixDevice() const { return nullptr; }
    ALCcontext* mixContext() const { return nullptr; }
    AudioOutputStats stats() const { return {}; }
    void finish() {}
};
#endif

class OpenAlBackend final : public AudioBackend {
public:
    /// Voices on `device` and `context`; with `output`, those are its loopback mix, which it streams to the
    /// sound device.
    OpenAlBackend(DebugLog& log, ALCdevice* device, ALCcontext* context, std::unique_ptr<MixOutput> output = {})
        : log_(log), device_(device), context_(context), output_(std::move(output)) {}

    ~OpenAlBackend() override {
        if (output_) output_->finish();  // the sound still playing fades out first
        if (makeCurrent()) {
            for (Voice& voice : voices_) {
                alSourceStop(voice.source);
                alSourcei(voice.source, AL_BUFFER, 0);
                alDeleteSources(1, &voice.source);
            }
            for (auto& entry : buffers_) alDeleteBuffers(1, &entry.second.buffer);
            alGetError();
        }
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        if (output_) {
            output_.reset();  // stops streaming, then closes the loopback mix and the sound device
        } else {
            alcDestroyContext(context_);
            alcCloseDevice(device_);
        }
    }

    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    /// Creates the pool of sources; false when not even one source could be made.
    bool makeVoices() {
        alGetError();
        // Headroom: several full-scale sounds at once must not clip.
        alListenerf(AL_GAIN, kMasterGain);
        while (voices_.size() < kMaxVoices) {
            ALuint source = 0;
            alGenSources(1, &source);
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
            voices_.push_back({source, 0});
        }
        return !voices_.empty();
    }

    using AudioBackend::play;
    VoiceId play(const SoundClipRef& clip, const VoiceOptions& options) override {
        if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
        if (!makeCurrent()) return 0;
        alGetError();
        const ALuint buffer = bufferFor(clip);
        if (buffer == 0) return 0;
        Voice* voice = freeVoice();
        if (voice == nullptr) return 0;
        const ALuint source = voice->source;
        voice->gain = safeGain(options.gain);
        voice->channel = channelIndex(options.channel);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(source, AL_PITCH, safePitch(options.pitch));
        alSourcef(source, AL_GAIN, ownGain(*voice));
        alSourcei(source, AL_LOOPING, options.loop ? AL_TRUE : AL_FALSE);
        // A pan is a direction around the listener on the horizontal plane, in front of it.
        const float pan = std::isnan(options.pan) ? 0.0f : std::clamp(options.pan, -1.0f, 1.0f);
        alSource3f(source, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
        alSourcePlay(source);
        if (!check("starting \"" + clip->name + "\"")) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
            alGetError();
            return 0;
        }
        voice->id = nextId();
        voice->fade = Fade::None;
        return voice->id;
    }

    // The voice is gone for the caller at once; its source fades out and is freed by a later update().
    void stop(VoiceId id) override {
        Voice* voice = find(id);
        if (voice == nullptr || !makeCurrent()) return;
        std::erase(paused_, id);
        voice->id = 0;
        if (voice->fade == Fade::Pausing || voice->fade == Fade::Resuming || !silenceable(*voice)) {
            release(*voice);
            return;
        }
        fadeOut(*voice, Fade::Stopping);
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
        return voice != nullptr && sounding(*voice);
    }

    void setChannelVolume(SoundChannel channel, float volume) override {
        const std::size_t index = channelIndex(channel);
        channelVolume_[index] = safeGain(volume);
        if (!makeCurrent()) return;
        alGetError();
        for (Voice& voice : voices_)
            if (voice.id != 0 && voice.channel == index && voice.fade == Fade::None)
                alSourcef(voice.source, AL_GAIN, ownGain(voice));
        check("setting a channel's volume");
    }

    void update() override {
        if (!makeCurrent()) return;
        const auto now = std::chrono::steady_clock::now();
        for (Voice& voice : voices_) {
            if (voice.fade != Fade::None && now >= voice.fadeDone) {
                switch (voice.fade) {
                    case Fade::Stopping:
                        release(voice);
                        break;
                    case Fade::Pausing:
                        alSourcePause(voice.source);
                        break;
                    case Fade::Resuming:
                        alSourcef(voice.source, AL_GAIN, ownGain(voice));
                        break;
                    case Fade::None:
                        break;
                }
                voice.fade = Fade::None;
                alGetError();
            }
            if (voice.id != 0 && voice.fade == Fade::None && !sounding(voice)) release(voice);
        }
    }

    void pauseAll() override {
        if (!makeCurrent()) return;
        for (Voice& voice : voices_) {
            ALint state = AL_STOPPED;
            if (voice.id != 0) alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING || voice.fade == Fade::Pausing) continue;
            if (voice.fade == Fade::Resuming) {  // resumed a moment ago and still silent: pause at once
                alSourcePause(voice.source);
                voice.fade = Fade::None;
            } else {
                fadeOut(voice, Fade::Pausing);
            }
            paused_.push_back(voice.id);
        }
        alGetError();
    }

    AudioOutputStats outputStats() const override { return output_ ? output_->stats() : AudioOutputStats{}; }

    void resumeAll() override {
        if (!makeCurrent()) return;
        const auto now = std::chrono::steady_clock::now();
        for (VoiceId id : paused_) {
            Voice* voice = find(id);
            if (voice == nullptr) continue;
            if (voice->fade == Fade::Pausing) {  // not paused yet: it only comes back up
                voice->fade = Fade::Resuming;
                voice->fadeDone = now;
                continue;
            }
            // Silent as it starts again, then up to its gain at the next update() after a mix.
            alSourcef(voice->source, AL_GAIN, 0.0f);
            alSourcePlay(voice->source);
            voice->fade = Fade::Resuming;
            voice->fadeDone = now + kFadeTime;
        }
        paused_.clear();
        alGetError();
    }

private:
    enum class Fade { None, Stopping, Pausing, Resuming };
    struct Voice {
        ALuint source;
        VoiceId id;         // 0 while free (and while a stopped voice fades out)
        float gain = 1.0f;  // the voice's own gain, before its channel's volume
        std::size_t channel = 0;
        Fade fade = Fade::None;  // what happens to it once its gain change has been mixed
        std::chrono::steady_clock::time_point fadeDone{};
    };
    float ownGain(const Voice& voice) const { return voice.gain * channelVolume_[voice.channel]; }
    // Only a voice that is playing now can be heard stopping; a paused or finished one is freed at once.
    bool silenceable(const Voice& voice) const {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        return alGetError() == AL_NO_ERROR && state == AL_PLAYING;
    }
    void fadeOut(Voice& voice, Fade then) {
        alSourcef(voice.source, AL_GAIN, 0.0f);
        alGetError();
        voice.fade = then;
        voice.fadeDone = std::chrono::steady_clock::now() + kFadeTime;
    }
    static std::size_t channelIndex(SoundChannel channel) {
        const auto index = static_cast<std::size_t>(channel);
        return index < kChannels ? index : 0;
    }
    struct CachedClip {
        SoundClipRef clip;  // held so the address stays this clip's for as long as the buffer exists
        ALuint buffer;
    };

    bool makeCurrent() const {
        return alcGetCurrentContext() == context_ || alcMakeContextCurrent(context_) == ALC_TRUE;
    }

    // Reads and clears the AL error; the first failure is reported, later ones would only repeat it.
    bool check(const std::string& what) {
        const ALenum error = alGetError();
        if (error == AL_NO_ERROR) return true;
        if (!reportedError_) {
            reportedError_ = true;
            log_.warning("OpenAL error " + hex(error) + " while " + what +
                         "; the sound is skipped (later errors are not reported)");
        }
        return false;
    }

    bool sounding(const Voice& voice) const {
        if (voice.id == 0 || !makeCurrent()) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (alGetError() != AL_NO_ERROR) return false;
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    void release(Voice& voice) {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alGetError();
        voice.id = 0;
        voice.fade = Fade::None;
    }

    Voice* find(VoiceId id) {
        if (id == 0) return nullptr;
        for (Voice& voice : voices_) {
            if (voice.id == id) return &voice;
        }
        return nullptr;
    }
    const Voice* find(VoiceId id) const { return const_cast<OpenAlBackend*>(this)->find(id); }

    // A free voice, or one whose sound has ended since the last update(), or one fading out; nullptr when all
    // are busy.
    Voice* freeVoice() {
        for (Voice& voice : voices_) {
            if (voice.id == 0 && voice.fade == Fade::None) return &voice;
        }
        for (Voice& voice : voices_) {
            if (voice.fade == Fade::None && !sounding(voice)) {
                release(voice);
                return &voice;
            }
        }
        for (Voice& voice : voices_) {  // the last resort: one already fading out after a stop
            if (voice.fade == Fade::Stopping) {
                release(voice);
                return &voice;
            }
        }
        return nullptr;
    }

    VoiceId nextId() {
        const VoiceId id = nextId_++;
        if (nextId_ == 0) nextId_ = 1;
        return id;
    }

    // The clip's AL buffer, made on first use: 16-bit mono at the clip's rate. 0 when AL refuses it.
    ALuint bufferFor(const SoundClipRef& clip) {
        const auto found = buffers_.find(clip.get());
        if (found != buffers_.end()) return found->second.buffer;
        if (clip->samples.size() > static_cast<std::size_t>(INT_MAX / 2)) {
            log_.warning("sound clip \"" + clip->name + "\" is too long to play");
            return 0;
        }
        std::vector<std::int16_t> pcm(clip->samples.size());
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            const float s = clip->samples[i];
            const float clamped = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
            pcm[i] = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (!check("making a buffer for \"" + clip->name + "\"")) return 0;
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     static_cast<ALsizei>(clip->sampleRate));
        if (!check("loading \"" + clip->name + "\"")) {
            alDeleteBuffers(1, &buffer);
            alGetError();
            return 0;
        }
        buffers_.emplace(clip.get(), CachedClip{clip, buffer});
        return buffer;
    }

    DebugLog& log_;
    ALCdevice* device_;
    ALCcontext* context_;
    std::unique_ptr<MixOutput> output_;  // null when the voices sound on the device itself
    std::vector<Voice> voices_;
    std::unordered_map<const SoundClip*, CachedClip> buffers_;
    std::vector<VoiceId> paused_;  // by pauseAll, until resumeAll
    VoiceId nextId_ = 1;
    bool reportedError_ = false;
    static constexpr std::size_t kChannels = static_cast<std::size_t>(SoundChannel::Count);
    float channelVolume_[kChannels] = {1.0f, 1.0f};
};

}  // namespace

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

std::unique_ptr<AudioBackend> createOpenAlBackend(DebugLog& log) {
    return createOpenAlBackend(log, openOpenAlDevice());
}

std::unique_ptr<AudioBackend> createOpenAlBackend(DebugLog& log, OpenAlDevice opened) {
    if (!opened.failure.empty() || !opened.device || !opened.context) {
        log.warning(opened.failure.empty() ? "no sound device could be opened; the game runs without sound"
                                           : opened.failure);
        return nullptr;
    }
    auto* device = static_cast<ALCdevice*>(opened.device);
    auto* context = static_cast<ALCcontext*>(opened.context);
    // The voices on a limited mix where OpenAL can hand it over, else on the device itself.
    std::unique_ptr<MixOutput> output = MixOutput::create(device, context);
    ALCdevice* voiceDevice = output ? output->mixDevice() : device;
    ALCcontext* voiceContext = output ? output->mixContext() : context;
    if (alcMakeContextCurrent(voiceContext) != ALC_TRUE) {
        if (!output) {
            alcDestroyContext(context);
            alcCloseDevice(device);
        }
        log.warning("no OpenAL context could be made on the sound device; the game runs without sound");
        return nullptr;
    }
    auto backend = std::make_unique<OpenAlBackend>(log, voiceDevice, voiceContext, std::move(output));
    if (!backend->makeVoices()) {
        backend.reset();  // closes the device
        log.warning("the sound device offers no voices; the game runs without sound");
        return nullptr;
    }
    return backend;
}

}  // namespace platform
