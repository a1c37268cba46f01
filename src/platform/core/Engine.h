#pragma once
// The engine: owns the services (time, input, random numbers, the saved-settings store, the debug log,
// analytics, audio), the registered scenes and the running scene, and runs frames.
//
// Frame order: time advances; touches on controls are handled (a control is clicked when a touch that went
// down on it comes up on it), then the menus' keys (MenuFocus.h); then the running scene's frame (physics
// steps, first-frame work, per-frame work, routines, animators and sound players, freeing destroyed
// objects), unless the scene is held; then the overlay's frame; then service callbacks (analytics
// completions, then advertising notifications): this is the one point of the frame at which the services
// reach the game; finally a scene load requested during the frame takes place.
//
// Holding the scene still (holdScene / releaseScene): while a hold is on, the running scene stands still (no
// game time passes, no physics, routines, animations or per-frame work), the sounds that were playing are
// paused, and the overlay keeps running on real time. Controls still take touches and keys,
// and behaviours marked `runsWhileHeld` (a pause menu) still get their per-frame work. The global time
// scale and the physics step length are left alone, so when the last hold is released every slow-down,
// freeze and countdown goes on exactly where it stood. Full-screen advertisements hold the scene for as
// long as they show; the fight's pause and a window in the background use the same hold.
//
// The overlay is a scene of its own that lives above every game scene (it survives scene loads) and runs on
// real time. While it has an active object, it alone receives touches (and, as whoever shows something on
// it holds the scene, keys too), and it is drawn on top.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Input.h"
#include "platform/core/MenuFocus.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppIdentity.h"
#include "platform/services/DebugLog.h"
#include "platform/services/Haptics.h"
#include "platform/services/SettingsStore.h"
#include "platform/sound/Audio.h"

namespace platform {

class Scene;
class Control;
class AdService;
class HouseAdService;

/// Receives the engine's trace: scene loads, analytics events, store writes, debug-log lines and sounds.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    /// `frame` is the frame count when the event happened (0 before the first frame).
    virtual void traceEvent(std::uint64_t frame, std::string_view kind, std::string_view detail) = 0;
};

struct EngineConfig {
    int width = 1920;  ///< screen pixels
    int height = 1080;
    std::uint64_t seed = 1;
    /// The application's name, data folder and font variable.
    AppIdentity app{};
    /// Folder of the saved-settings store and the analytics file; empty: the application's per-user data
    /// folder (SettingsStore::defaultFolder).
    std::filesystem::path dataFolder;
    /// No sound device: the silent backend (headless runs, screenshots).
    bool silent = true;
    /// Receives the trace from the start, so that what opening the store logs is in it (may be null;
    /// Engine::setTraceSink changes it later).
    TraceSink* traceSink = nullptr;
    /// The house advertisements' fill delay, seconds of real time from a load to its completion;
    /// negative: loads never complete (the default, so that scripted runs see no advertisements unless
    /// they ask for them).
    double adFillSeconds = -1.0;
};

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    explicit Engine(const EngineConfig& config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const AppIdentity& app() const { return app_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    SettingsStore& store() { return *store_; }
    /// The player's options (volumes, fullscreen...), kept beside the store in a file of their own,
    /// `options.json`, with the same durable writes and damage handling.
    SettingsStore& options() { return *options_; }
    const SettingsStore& options() const { return *options_; }
    DebugLog& log() { return log_; }
    /// Analytics; every event is also traced.
    AnalyticsService& analytics();
    AudioBackend& audio() { return *audio_; }
    /// Replaces the audio backend (tests record what is played); ignored when null. Not during a frame.
    void setAudio(std::unique_ptr<AudioBackend> audio);
    /// The volume of a sound channel, 0..1 (mute is 0); applied to the backend at once.
    void setChannelVolume(SoundChannel channel, float volume);
    float channelVolume(SoundChannel channel) const;
    /// Vibration (Haptics.h); never null: the null backend until a front end sets one.
    Haptics& haptics() { return *haptics_; }
    /// Replaces the vibration backend; null puts the null backend back (a front end does so before the
    /// device it drives goes away).
    void setHaptics(std::unique_ptr<Haptics> haptics);
    /// Vibrates through the backend (see Haptics::vibrate) and traces it.
    void vibrate(float strength, float seconds);
    /// The advertising service (see Ads.h); never null. By default the house advertisements.
    AdService& ads() { return *ads_; }
    /// The house advertisements (HouseAds.h) when they are the advertising service; nullptr otherwise.
    HouseAdService* houseAds();
    void setAds(std::unique_ptr<AdService> ads);

    /// Holds the running scene still (see the header comment). Holds nest: the scene runs again when every
    /// hold has been released. The frame in which the first hold begins still runs the scene if it had
    /// begun; frames that start held skip it.
    void holdScene();
    void releaseScene();
    bool sceneHeld() const { return holds_ > 0; }

    /// The overlay scene (see the header comment); always there.
    Scene& overlay() { return *overlay_; }
    /// Whether the overlay shows anything (an active root object): then it takes the input.
    bool overlayShowing() const;

    /// Whether the game wants its window to fill the screen; the desktop front end follows it (and sets it
    /// when the player presses F11).
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on) { fullscreen_ = on; }

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void setScreenSize(int width, int height);

    /// Registers how to build a scene by name.
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    /// Loads a scene at once: during a frame it replaces the running scene at the end of that frame;
    /// between frames, immediately. An unknown name ends the run (quitRequested) with a message naming it.
    void loadScene(std::string_view name);
    /// Loads a scene in the background: the running scene goes on, and the new one replaces it at the end of
    /// the frame after the one in which it was requested.
    void loadSceneInBackground(std::string_view name);
    Scene* activeScene() { return scene_.get(); }
    /// Seconds of real time until the next routine waiting a number of seconds wakes, in the running scene
    /// (unless it is held) or the overlay; +infinity when none does.
    double secondsUntilTimedWake() const;
    bool loadPending() const { return !pendingScene_.empty(); }

    /// Runs one frame of `realSeconds` (limited to Time::kMaxFrameSeconds).
    void frame(float realSeconds);
    bool inFrame() const { return inFrame_; }

    /// The window lost (false) or regained (true) the player's attention: focus, minimised, hidden, or the
    /// app sent to the background. Holds the scene while away and tells the running scene's behaviours
    /// (onApplicationFocus), after taking the hold on the way out and before releasing it on the way back.
    void setFocused(bool focused);
    bool focused() const { return focused_; }

    /// Asks the front end to end the run with `exitCode`; `message` (if any) is shown to the player or
    /// printed to stderr.
    void requestQuit(int exitCode, std::string message = {});
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }
    const std::string& quitMessage() const { return quitMessage_; }

    /// The application is closing: the running scene's behaviours get onApplicationQuit. Call once.
    void notifyApplicationQuit();

    void setTraceSink(TraceSink* sink) { trace_ = sink; }
    void trace(std::string_view kind, std::string_view detail);

    /// The control a touch is pressing now (drawing shows it pressed); nullptr if none.
    const Control* pressedControl() const;
    /// The control the menus' focus (MenuFocus.h) is on, for drawing: nullptr when none, or while the player
    /// uses touches (the focus shows once an arrow, Enter or a pad is used).
    const Control* focusedControl() const;

private:
    // A touch that went down on a control of `scene`, until it lifts.
    struct Press {
        std::uint64_t object = 0;  // object id of the control under the pressing touch
        int finger = -1;
    };
    void handleControls(Scene* scene, Press& press);
    void performLoad(std::string name);

    AppIdentity app_;
    int width_;
    int height_;
    Time time_;
    Input input_;
    Random random_;
    DebugLog log_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<SettingsStore> options_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<AnalyticsService> tracingAnalytics_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<Haptics> haptics_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::unique_ptr<Scene> scene_;
    std::string pendingScene_;
    int pendingFrames_ = 0;
    bool inFrame_ = false;
    bool quit_ = false;
    int exitCode_ = 0;
    std::string quitMessage_;
    TraceSink* trace_ = nullptr;
    Press scenePress_;
    Press overlayPress_;
    int holds_ = 0;
    std::unique_ptr<Scene> overlay_;
    MenuFocus menuFocus_;  // the menus' keys: shortcuts, the focus moved by the arrows, Enter
    bool focused_ = true;
    bool awayHeld_ = false;  // the hold taken while the window is away
    bool fullscreen_ = false;
    float channelVolumes_[static_cast<int>(SoundChannel::Count)] = {1.0f, 1.0f};
};

}  // namespace platform
