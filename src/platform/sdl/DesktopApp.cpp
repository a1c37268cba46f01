/*
 * Runs the game in an SDL window: sets up SDL, the window, a renderer and the font, then loops
 * until something asks to quit. Each pass empties the SDL event queue into key presses and a
 * TouchTracker, hands the engine that frame's touches, advances it by the time passed, and draws
 * and presents the result. Quit signals only set a flag that the loop reads, so a signal, the
 * close button and the engine's own quit all leave through the same closing steps. Setup failures
 * return early and leave the cleanup to destructors.
 */
#include "platform/sdl/DesktopApp.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Renderer.h"
#include "platform/sdl/SdlRenderTarget.h"

namespace platform {

namespace {

// The mouse has this touch id to itself; freeId() numbers fingers from the next one up.
constexpr int kMouseFinger = 0;

// Set by the handler of the usual quit signals; the frame loop reads it and ends the run the way closing
// the window does, so the game saves.
volatile std::sig_atomic_t quitSignalled = 0;

// Only sets the flag, since very little else may be done inside a signal handler.
extern "C" void onQuitSignal(int) { quitSignalled = 1; }

// SIGTERM (the system ends the game), SIGHUP (its terminal closed) and SIGINT (Ctrl+C) each close the game
// as the window's close button does. The handlers in place before are put back when the run ends.
class QuitSignals {
public:
    QuitSignals() {
        // The word struct is required here because sigaction is also the name of the function.
        struct sigaction action {};
        action.sa_handler = onQuitSignal;
        sigemptyset(&action.sa_mask);
        // System calls a signal interrupts are resumed where possible instead of failing with
        // EINTR.
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kCount; ++i) sigaction(kSignals[i], &action, &previous_[i]);
    }
    ~QuitSignals() {
        for (std::size_t i = 0; i < kCount; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
    }
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    static constexpr std::size_t kCount = 3;
    static constexpr int kSignals[kCount] = {SIGTERM, SIGHUP, SIGINT};
    struct sigaction previous_[kCount] {};
};

// Turns finger and mouse events into the per-frame touch list: a touch is Began in its first frame, Moved
// or Stationary after, and Ended (still listed) in the frame it lifts, so a tap shorter than a frame is
// still seen going down and then up.
class TouchTracker {
public:
    void down(bool mouse, std::int64_t key, Vec2 position) {
        // A second down for a key still held does not start another touch; it counts as a movement
        // of the existing one.
        if (Finger* f = find(mouse, key)) {
            f->position = position;
            f->moved = true;
            return;
        }
        fingers_.push_back({mouse, key, mouse ? kMouseFinger : freeId(), position});
    }
    void move(bool mouse, std::int64_t key, Vec2 position) {
        if (Finger* f = find(mouse, key)) {
            // An event that repeats the same position leaves the finger Stationary.
            if (!(f->position == position)) f->moved = true;
            f->position = position;
        }
    }
    // Only marks the finger; it stays in the list until takeFrame() has reported it as Ended.
    void up(bool mouse, std::int64_t key, Vec2 position) {
        if (Finger* f = find(mouse, key)) {
            f->position = position;
            f->lifted = true;
        }
    }
    bool tracking(bool mouse, std::int64_t key) { return find(mouse, key) != nullptr; }

    /// The touches of the frame about to run; then moves every finger on to its next phase.
    std::vector<Touch> takeFrame() {
        std::vector<Touch> touches;
        touches.reserve(fingers_.size());
        for (Finger& f : fingers_) {
            // Began outranks Ended, and Ended outranks Moved. A tap that goes down and up between
            // two frames has both began and lifted set: this call reports Began and clears it, the
            // next reports Ended and drops the finger.
            TouchPhase phase = TouchPhase::Stationary;
            if (f.began) phase = TouchPhase::Began;
            else if (f.lifted) phase = TouchPhase::Ended;
            else if (f.moved) phase = TouchPhase::Moved;
            touches.push_back({f.id, f.position, phase});
            if (f.began) f.began = false;
            else if (f.lifted) f.gone = true;
            f.moved = false;
        }
        std::erase_if(fingers_, [](const Finger& f) { return f.gone; });
        return touches;
    }

private:
    // down() fills the first four members by position and leaves the flags at their defaults, so a
    // new finger starts with began set. Keep the order of the members.
    struct Finger {
        bool mouse = false;
        std::int64_t key = 0;
        int id = 0;
        Vec2 position;
        bool began = true;
        bool moved = false;
        bool lifted = false;
        bool gone = false;
    };
    // The finger still down for that key (one that lifted this frame no longer takes events).
    Finger* find(bool mouse, std::int64_t key) {
        for (Finger& f : fingers_)
            if (f.mouse == mouse && f.key == key && !f.lifted) return &f;
        return nullptr;
    }
    // The lowest id no listed finger uses: with 1 and 3 taken, the next finger gets 2. A finger
    // that has lifted but is not yet reported as Ended still holds its id.
    int freeId() const {
        for (int id = kMouseFinger + 1;; ++id) {
            const bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                          [id](const Finger& f) { return !f.mouse && f.id == id; });
            if (!used) return id;
        }
    }
    // find() returns pointers into this vector, so they must not be kept across a push_back or
    // takeFrame().
    std::vector<Finger> fingers_;
};

// Writes `key` only when it returns true, so callers may pass an uninitialised one and must check
// the result first.
bool gameKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_LEFT: key = Key::Left; return true;
        case SDLK_RIGHT: key = Key::Right; return true;
        case SDLK_SPACE: key = Key::Space; return true;
        // The phone's back key is Escape's twin.
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: key = Key::Escape; return true;
        default: return false;
    }
}

// Everything SDL hands out, released in reverse order however the run ends.
struct SdlSession {
    // Each flag is set only after its library has started, so a run that fails halfway shuts down
    // just what it opened.
    bool sdl = false;
    bool ttf = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~SdlSession() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
        if (sdl) SDL_Quit();
    }
};

int fail(const std::string& what) {
    std::fprintf(stderr, "sidekick: %s\n", what.c_str());
    return 1;
}

}  // namespace

int runDesktop(Engine& engine, const DesktopOptions& options, const std::function<void()>& beforeFrame) {
    // Read when a texture is created, so it has to be set before the first one; "1" asks for
    // linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // With both conversions off, a finger does not also arrive as a mouse, nor a mouse as a
    // finger, so no press is counted twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // ours, below, cover SIGHUP too
    QuitSignals quitSignals;

    // Declared before the render target and canvas, so it is destroyed after them and the renderer
    // outlives what draws with it.
    SdlSession sdl;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("cannot start SDL: ") + SDL_GetError());
    sdl.sdl = true;
    if (TTF_Init() != 0) return fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    sdl.ttf = true;

    int width = options.width > 0 ? options.width : 1280;
    int height = options.height > 0 ? options.height : 720;
    // A request for 720 x 1280 opens as 1280 x 720.
    if (height > width) std::swap(width, height);  // the game is played in landscape
    // Hidden until the font has loaded, so a failure before that never flashes an empty window.
    // High DPI means the renderer may have more pixels than the window has points.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl.window = SDL_CreateWindow("Sidekick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!sdl.window) return fail(std::string("cannot open the window: ") + SDL_GetError());
    // Tries an accelerated renderer first, then any with vsync, then plain software. With vsync,
    // presenting is what paces the loop, which has no delay of its own.
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) return fail(std::string("cannot create a renderer: ") + SDL_GetError());

    SdlRenderTarget target(sdl.renderer);
    std::string error;
    if (!target.loadFont(SdlRenderTarget::resolveFontPath(options.fontPath), error)) return fail(error);
    Canvas canvas(target);
    SceneRenderer sceneRenderer;
    SDL_ShowWindow(sdl.window);

    auto syncScreenSize = [&] {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl.renderer, &w, &h);
        // An empty size keeps the last good one, and an unchanged size is not passed on, so this
        // may be called freely.
        if (w > 0 && h > 0 && (w != engine.screenWidth() || h != engine.screenHeight())) engine.setScreenSize(w, h);
    };
    // Window points → renderer pixels, origin bottom-left.
    auto mousePixels = [&](int x, int y) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(sdl.window, &ww, &wh);
        // For a 1280 x 720 window with 2560 x 1440 pixels both scales are 2, and a click at (100,
        // 50) becomes (200, 1340).
        const float sx = static_cast<float>(engine.screenWidth()) / std::max(ww, 1);
        const float sy = static_cast<float>(engine.screenHeight()) / std::max(wh, 1);
        return Vec2{x * sx, engine.screenHeight() - y * sy};
    };
    // SDL gives fingers as 0..1 from the top-left: on 2560 x 1440, (0.25, 0.25) becomes (640,
    // 1080).
    auto fingerPixels = [&](float x, float y) {
        return Vec2{x * engine.screenWidth(), (1.0f - y) * engine.screenHeight()};
    };
    syncScreenSize();

    TouchTracker touches;
    bool running = true;
    // Taken after all the setup, so loading time is not part of the first frame's step.
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (running && !engine.quitRequested()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:
                case SDL_APP_TERMINATING:
                    running = false;
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    // The system may end an app in the background without further notice, so this
                    // cannot wait for the end of the run. onClosing can therefore be called more
                    // than once.
                    if (options.onClosing) options.onClosing();
                    break;
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
                    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                        event.window.event == SDL_WINDOWEVENT_RESIZED)
                        syncScreenSize();
                    break;
                case SDL_KEYDOWN: {
                    const SDL_Keycode code = event.key.keysym.sym;
                    if (code == SDLK_F11) {
                        // Holding F11 sends repeats, which would flip the mode back and forth.
                        if (!event.key.repeat) {
                            const bool full = (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                            SDL_SetWindowFullscreen(sdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                            syncScreenSize();
                        }
                    } else if (Key key; !event.key.repeat && gameKey(code, key)) {
                        engine.input().pressKey(key);
                    }
                    break;
                }
                case SDL_KEYUP:
                    if (Key key; gameKey(event.key.keysym.sym, key)) engine.input().releaseKey(key);
                    break;
                case SDL_FINGERDOWN:
                    touches.down(false, event.tfinger.fingerId, fingerPixels(event.tfinger.x, event.tfinger.y));
                    break;
                case SDL_FINGERMOTION:
                    touches.move(false, event.tfinger.fingerId, fingerPixels(event.tfinger.x, event.tfinger.y));
                    break;
                case SDL_FINGERUP:
                    touches.up(false, event.tfinger.fingerId, fingerPixels(event.tfinger.x, event.tfinger.y));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                        touches.down(true, 0, mousePixels(event.button.x, event.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    // Motion counts only while the left button is held; a hovering mouse is no
                    // touch.
                    if (event.motion.which != SDL_TOUCH_MOUSEID && touches.tracking(true, 0))
                        touches.move(true, 0, mousePixels(event.motion.x, event.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                        touches.up(true, 0, mousePixels(event.button.x, event.button.y));
                    break;
                default:
                    break;
            }
        }
        // Checked once per pass, after the events; the break below then skips the frame.
        if (quitSignalled) running = false;
        if (!running) break;

        engine.input().setTouches(touches.takeFrame());
        // Runs with this frame's touches already in place and before the clock is read, so the
        // time it takes counts towards this frame's step.
        if (beforeFrame) beforeFrame();
        const Uint64 now = SDL_GetPerformanceCounter();
        const float seconds = static_cast<float>((now - last) / frequency);
        last = now;
        engine.frame(seconds);
        // A quit asked for during the frame ends the loop without drawing it.
        if (engine.quitRequested()) break;
        // Escape (or back) that no scene took for itself closes the window.
        if (engine.input().pressedUntaken(Key::Escape)) break;

        // Presenting leaves the back buffer undefined, so the whole of it is filled before the
        // scene is drawn.
        target.clear({0, 0, 0, 255});
        sceneRenderer.render(engine, canvas);
        SDL_RenderPresent(sdl.renderer);
    }

    // Every way out of the loop comes through here. It runs before the message box, which blocks
    // until the player dismisses it.
    if (options.onClosing) options.onClosing();
    const std::string& message = engine.quitMessage();
    if (!message.empty()) {
        std::fprintf(stderr, "sidekick: %s\n", message.c_str());
        if (options.showQuitMessage)
            SDL_ShowSimpleMessageBox(engine.exitCode() != 0 ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION,
                                     "Sidekick", message.c_str(), sdl.window);
    }
    return engine.exitCode();
}

}  // namespace platform
