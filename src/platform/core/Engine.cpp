/*
 * Runs the game frame by frame and connects the services to the scenes. frame() reads the hold
 * once, gives the touches to either the overlay or the running scene, runs the two, pumps the
 * services and only then carries out a pending scene load. The methods share a little state:
 * holds_ decides whether the scene and the sounds stand still, inFrame_ whether loadScene must
 * wait, and the two Press records tie a finger to a control across frames. The constructor and
 * destructor depend on their order, because the services use one another.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/HouseAds.h"
#include "platform/core/Scene.h"
#include "platform/core/Widgets.h"
#include "platform/services/Ads.h"

namespace platform {

namespace {
// Forwards every event to the real service and to the trace, and traces the dependency checks.
class TracingAnalytics final : public AnalyticsService {
public:
    TracingAnalytics(Engine& engine, AnalyticsService& inner) : engine_(engine), inner_(inner) {}
    void logEvent(std::string_view name) override {
        engine_.trace("analytics", name);
        inner_.logEvent(name);
    }
    void checkAndFixDependencies(std::function<void(DependencyStatus)> done) override {
        engine_.trace("analytics-check", "start");
        // The completion uses this wrapper, so the wrapper has to outlive a check still under way.
        // The status is traced before the caller hears of it, and an empty `done` is allowed.
        inner_.checkAndFixDependencies([this, done = std::move(done)](DependencyStatus status) {
            engine_.trace("analytics-check", dependencyStatusName(status));
            if (done) done(status);
        });
    }
    AnalyticsApp* defaultApp() override { return inner_.defaultApp(); }
    void pump() override { inner_.pump(); }

private:
    Engine& engine_;
    AnalyticsService& inner_;
};
}  // namespace

Engine::Engine(const EngineConfig& config)
    : app_(config.app), width_(config.width), height_(config.height), random_(config.seed), trace_(config.traceSink) {
    // The log and the trace are attached first: opening the store may already warn of a damaged file.
    log_.setListener([this](std::string_view line) { trace("log", line); });
    const std::filesystem::path folder =
        config.dataFolder.empty() ? SettingsStore::defaultFolder(app_) : config.dataFolder;
    store_ = std::make_unique<SettingsStore>(folder, log_);
    store_->setWriteListener(
        [this](std::string_view key, const std::string& value) { trace("store", std::string(key) + " " + value); });
    // Has no write listener, so changes of the options do not appear as "store" lines in the
    // trace.
    options_ = std::make_unique<SettingsStore>(folder, log_, "options.json");
    analytics_ = std::make_unique<LocalAnalytics>(folder / "analytics.jsonl", log_, app_.name);
    // Keeps a reference to *analytics_. The member order in the class destroys the wrapper before
    // the service it forwards to.
    tracingAnalytics_ = std::make_unique<TracingAnalytics>(*this, *analytics_);
    if (!config.silent) audio_ = createOpenAlBackend(log_);
    // Covers both a silent configuration and a sound device that could not be opened: audio_ is
    // used without null checks from here on.
    if (!audio_) audio_ = std::make_unique<NullAudioBackend>();
    overlay_ = std::make_unique<Scene>(*this, "(overlay)", SceneClock::Real);
    overlay_->begin();
    ads_ = std::make_unique<HouseAdService>(*this, config.adFillSeconds);
    haptics_ = std::make_unique<NullHaptics>();
}

Engine::~Engine() {
    scene_.reset();  // behaviours may still use the services while they go
    ads_.reset();    // its cards live in the overlay
    overlay_.reset();
    // The last chance for a save that failed, or for a store whose folder was removed under the game.
    if (store_) store_->saveBeforeClosing();
    if (options_) options_->saveBeforeClosing();
}

// The cast gives nullptr once setAds has put a service of another type in place.
HouseAdService* Engine::houseAds() { return dynamic_cast<HouseAdService*>(ads_.get()); }

void Engine::holdScene() {
    // Only the change from 0 to 1 pauses the sounds; nested holds just count.
    if (holds_++ == 0) audio_->pauseAll();
}

void Engine::releaseScene() {
    assert(holds_ > 0 && "Engine::releaseScene without a hold");
    // With asserts compiled out, an unmatched release is ignored, so the count cannot go below
    // zero and swallow a later hold.
    if (holds_ <= 0) return;
    if (--holds_ == 0) audio_->resumeAll();
}

void Engine::setFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (!focused) {
        // The window's hold is one more in the count. With a pause menu open, holds_ goes 1, 2 and
        // back to 1 on return, so the game stays paused.
        if (!awayHeld_) holdScene();
        awayHeld_ = true;
        if (scene_) scene_->notifyApplicationFocus(false);
    } else {
        if (scene_) scene_->notifyApplicationFocus(true);
        if (awayHeld_) releaseScene();
        awayHeld_ = false;
    }
}

void Engine::setAudio(std::unique_ptr<AudioBackend> audio) {
    if (!audio) return;
    assert(!inFrame_ && "Engine::setAudio: not during a frame");
    audio_ = std::move(audio);
    // A new backend knows nothing of the earlier settings, so the stored volumes are sent again,
    // and the pause too if a hold is on.
    for (int c = 0; c < static_cast<int>(SoundChannel::Count); ++c)
        audio_->setChannelVolume(static_cast<SoundChannel>(c), channelVolumes_[c]);
    if (sceneHeld()) audio_->pauseAll();
}

void Engine::setChannelVolume(SoundChannel channel, float volume) {
    const int index = static_cast<int>(channel);
    if (index < 0 || index >= static_cast<int>(SoundChannel::Count)) return;
    // NaN would pass through std::clamp unchanged, so it is turned into silence first. The clamped
    // value is kept for setAudio to apply again.
    channelVolumes_[index] = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    audio_->setChannelVolume(channel, channelVolumes_[index]);
}

float Engine::channelVolume(SoundChannel channel) const {
    const int index = static_cast<int>(channel);
    if (index < 0 || index >= static_cast<int>(SoundChannel::Count)) return 0.0f;
    return channelVolumes_[index];
}

bool Engine::overlayShowing() const {
    // Root objects are enough: a child cannot be active in the hierarchy under an inactive root.
    for (GameObject* o : overlay_->objects())
        if (!o->parent() && o->activeSelf()) return true;
    return false;
}

AnalyticsService& Engine::analytics() { return *tracingAnalytics_; }

void Engine::setAds(std::unique_ptr<AdService> ads) {
    // Null is ignored rather than replaced by a silent service, so ads() keeps referring to a live
    // one.
    if (ads) ads_ = std::move(ads);
}

void Engine::setHaptics(std::unique_ptr<Haptics> haptics) {
    haptics_ = haptics ? std::move(haptics) : std::make_unique<NullHaptics>();
}

void Engine::vibrate(float strength, float seconds) {
    // Limited before the trace, which therefore shows what the backend receives: 1.5 and -1 become
    // "1 0".
    strength = std::clamp(strength, 0.0f, 1.0f);
    seconds = std::max(seconds, 0.0f);
    char detail[48];
    std::snprintf(detail, sizeof detail, "%g %g", static_cast<double>(strength), static_cast<double>(seconds));
    trace("vibrate", detail);
    haptics_->vibrate(strength, seconds);
}

void Engine::setScreenSize(int width, int height) {
    // Each side is checked by itself: (0, 600) changes the height and keeps the old width.
    if (width > 0) width_ = width;
    if (height > 0) height_ = height;
}

void Engine::registerScene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool Engine::hasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

void Engine::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        requestQuit(3, "the scene \"" + std::string(name) + "\" is not part of this build");
        return;
    }
    if (inFrame_) {
        // Replacing scene_ now would free objects whose code may be running. There is one pending
        // slot, so the last request in a frame wins, also over a background load.
        pendingScene_ = std::string(name);
        pendingFrames_ = 0;
    } else {
        performLoad(std::string(name));
    }
}

void Engine::loadSceneInBackground(std::string_view name) {
    if (!hasScene(name)) {
        requestQuit(3, "the scene \"" + std::string(name) + "\" is not part of this build");
        return;
    }
    pendingScene_ = std::string(name);
    // One frame end counts this down to 0 and the next one loads: a request during frame 10 takes
    // effect at the end of frame 11.
    pendingFrames_ = 1;
}

void Engine::performLoad(std::string name) {
    // By value: `name` is often pendingScene_ itself, which is cleared here.
    pendingScene_.clear();
    // The press and the menu focus refer to controls of the scene about to go.
    scenePress_ = {};
    menuFocus_.forgetControl();
    // The old scene is gone before the new one is built, so the two never exist together.
    scene_.reset();
    auto it = builders_.find(name);
    if (it == builders_.end()) return;
    // Stored before the builder runs, so activeScene() already returns the new scene while it is
    // being filled.
    scene_ = std::make_unique<Scene>(*this, name);
    trace("scene", name);
    it->second(*scene_);
    scene_->begin();
}

void Engine::frame(float realSeconds) {
    if (quit_) return;
    inFrame_ = true;
    // Read once, so that the clock and the scene agree for the whole frame even if a click below
    // takes or releases a hold.
    const bool held = sceneHeld();
    time_.beginFrame(realSeconds, held, !focused_);
    if (overlayShowing()) {
        // Touches are the overlay's alone: a press begun on the scene is dropped, and the scene sees no
        // touches in this frame. Keys are left for the overlay's behaviours (Escape as "back"); the scene,
        // held while the overlay shows, does not run to see them.
        scenePress_ = {};
        handleControls(overlay_.get(), overlayPress_);
        // Comes after handleControls, which needs the touches to work the overlay's own controls.
        input_.setTouches({});
    } else {
        overlayPress_ = {};
        handleControls(scene_.get(), scenePress_);
        if (scene_) menuFocus_.handleKeys(*scene_, input_);
    }
    // A held scene still runs its pause menu's work.
    if (scene_) scene_->frame(held);
    if (!overlay_->empty()) overlay_->frame();  // nothing to run (nor free) when nothing was ever put on it
    analytics_->pump();
    ads_->pump(time_.unscaledDeltaTime());
    audio_->update();
    input_.endFrame();
    // Cleared before the load below. Once a quit is requested, a pending load is left undone.
    inFrame_ = false;
    if (!pendingScene_.empty() && !quit_) {
        if (pendingFrames_ <= 0) performLoad(pendingScene_);
        else --pendingFrames_;
    }
}

const Control* Engine::pressedControl() const {
    // The overlay is asked first, as it takes the input while it shows.
    if (const Control* c = activeControlWithId(overlay_.get(), overlayPress_.object)) return c;
    return activeControlWithId(scene_.get(), scenePress_.object);
}

// Follows one press from touch down to lift. With no finger held it looks for a touch that has
// just begun and remembers the control's id, not a pointer, since the object may be destroyed
// before the finger lifts. Later frames look for that same finger and click if it comes up on the
// control.
void Engine::handleControls(Scene* scene, Press& press) {
    if (!scene) return;
    const auto& touches = input_.touches();
    const Touch* finger = nullptr;
    for (const Touch& t : touches)
        if (press.finger < 0 ? t.phase == TouchPhase::Began : t.fingerId == press.finger) {
            finger = &t;
            break;
        }
    if (press.finger < 0) {
        if (!finger) return;
        // The topmost control under the finger: later objects draw on top.
        const Vec2 p = UiRect::pixelsToReference(*this, finger->position);
        std::uint64_t hit = 0;
        bool captures = false;
        // No early exit: the last match wins, which is the one drawn on top.
        for (GameObject* o : scene->objects())
            if (auto* c = o->get<Control>(); c && c->takesInput() && c->hitTest(p)) {
                hit = o->id();
                captures = c->capturesTouch;
            }
        if (hit) {
            press.object = hit;
            press.finger = finger->fingerId;
            if (captures) input_.removeTouch(press.finger);
        }
        return;
    }
    // A finger missing from the list also ends the press, but without a click, because `inside`
    // needs its position.
    const bool lifted = !finger || finger->phase == TouchPhase::Ended;
    Control* control = activeControlWithId(scene, press.object);
    const bool inside = control && finger && control->hitTest(UiRect::pixelsToReference(*this, finger->position));
    // `finger` points into the input's touch list, so it is read above, before this call changes
    // the list. Capturing controls hide the touch from the scene in each frame of the press.
    if (control && control->capturesTouch) input_.removeTouch(press.finger);
    if (!lifted) return;
    // Reset before click(), so whatever the click starts finds no press still in progress.
    press = {};
    if (control && inside) control->click();
}

const Control* Engine::focusedControl() const { return menuFocus_.focusedControl(scene_.get()); }

void Engine::notifyApplicationQuit() {
    if (scene_) scene_->notifyApplicationQuit();
}

void Engine::requestQuit(int exitCode, std::string message) {
    // The first request wins; later ones cannot replace its exit code or message.
    if (quit_) return;
    quit_ = true;
    exitCode_ = exitCode;
    quitMessage_ = std::move(message);
}

void Engine::trace(std::string_view kind, std::string_view detail) {
    if (trace_) trace_->traceEvent(time_.frameCount(), kind, detail);
}

double Engine::secondsUntilTimedWake() const {
    // Infinity is the neutral start for the minimum below, so it remains when nothing is waiting.
    double seconds = overlay_ ? overlay_->secondsUntilTimedWake() : std::numeric_limits<double>::infinity();
    // A held scene's routines wait for the hold to end, however soon they were due.
    if (scene_ && !sceneHeld()) seconds = std::min(seconds, scene_->secondsUntilTimedWake());
    return seconds;
}

}  // namespace platform
