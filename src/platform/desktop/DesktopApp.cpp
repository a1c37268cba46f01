#include "platform/desktop/DesktopApp.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Renderer.h"
#include "platform/desktop/SdlInput.h"
#include "platform/desktop/SdlRenderTarget.h"
#include "platform/desktop/WindowDrawing.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/Viewport.h"

namespace platform {

namespace {

// Set by the handler of the usual quit signals; the frame loop reads it and ends the run the way closing
// the window does, so the game saves.
volatile std::sig_atomic_t quitSignalled = 0;

extern "C" void onQuitSignal(int) { quitSignalled = 1; }

// SIGTERM (the system ends the game), SIGHUP (its terminal closed) and SIGINT (Ctrl+C) each close the game
// as the window's close button does. A signal the game was started with ignored (nohup, a background job)
// stays ignored. The handlers in place before are put back when the run ends.
class QuitSignals {
public:
    QuitSignals() {
        struct sigaction action {};
        action.sa_handler = onQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kCount; ++i) {
            sigaction(kSignals[i], nullptr, &previous_[i]);
            if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
        }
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

// Everything SDL hands out, released in reverse order however the run ends.
struct SdlSession {
    bool sdl = false;
    bool ttf = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // the window's drawing owns it
    ~SdlSession() {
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
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // ours, below, cover SIGHUP too
    QuitSignals quitSignals;

    SdlSession sdl;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("cannot start SDL: ") + SDL_GetError());
    sdl.sdl = true;
    if (TTF_Init() != 0) return fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    sdl.ttf = true;

    // The size asked for, portrait too (the game then draws in the band across its middle), on the screen.
    const int width = options.width > 0 ? options.width : 1280;
    const int height = options.height > 0 ? options.height : 720;
    SDL_Rect usable{};
    const Viewport place = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0
                               ? placeWindow(width, height, {usable.x, usable.y, usable.w, usable.h})
                               : Viewport{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    engine.setFullscreen(options.fullscreen);
    sdl.window = SDL_CreateWindow(engine.app().name.c_str(), place.x, place.y, width, height, flags);
    if (!sdl.window) return fail(std::string("cannot open the window: ") + SDL_GetError());
    WindowDrawing drawing;  // goes before the window and the text library
    std::string error;
    const std::string font = SdlRenderTarget::resolveFontPath(options.fontPath, engine.app().fontVariable);
    if (!drawing.open(sdl.window, options.drawing, font, error)) return fail(error);
    sdl.renderer = drawing.renderer();
    if (options.sayDrawing)
        std::fprintf(stderr, "%s: drawing with %s\n", engine.app().name.c_str(), drawing.description().c_str());
    SDL_ShowWindow(sdl.window);
    SDL_DisplayMode mode{};
    FramePacer pacer(SDL_GetWindowDisplayMode(sdl.window, &mode) == 0 ? mode.refresh_rate : 60,
                     drawing.presentWaitsForRefresh());

    // The game draws in the letterboxed band of the renderer's output; its screen is that band.
    Viewport band;        // renderer pixels
    Viewport bandPoints;  // the same band in window points, for the pointer
    auto syncScreenSize = [&] {
        int w = 0, h = 0, ww = 0, wh = 0;
        drawing.outputSize(w, h);
        SDL_GetWindowSize(sdl.window, &ww, &wh);
        if (w <= 0 || h <= 0 || ww <= 0 || wh <= 0) return;
        band = letterbox(w, h);
        drawing.setBand(band);
        const float sx = static_cast<float>(ww) / w, sy = static_cast<float>(wh) / h;
        bandPoints = {static_cast<int>(band.x * sx), static_cast<int>(band.y * sy), static_cast<int>(band.width * sx),
                      static_cast<int>(band.height * sy)};
        if (band.width != engine.screenWidth() || band.height != engine.screenHeight())
            engine.setScreenSize(band.width, band.height);
        drawing.invalidate();
    };
    // The window follows the game's fullscreen wish (the settings, F11).
    auto applyFullscreen = [&] {
        const bool full = (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (full == engine.fullscreen()) return;
        SDL_SetWindowFullscreen(sdl.window, engine.fullscreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        syncScreenSize();
    };
    syncScreenSize();

    TouchTracker touches;
    Pads pads;
    // A pad's rumble is the window's vibration, for as long as the pads are open.
    engine.setHaptics(std::make_unique<PadHaptics>(pads));
    struct HapticsOff {
        Engine& engine;
        ~HapticsOff() { engine.setHaptics(nullptr); }
    } hapticsOff{engine};
    bool running = true;
    bool controllersStarted = false;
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
                    engine.setFocused(false);
                    if (options.onClosing) options.onClosing();
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    engine.setFocused(true);
                    break;
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_CLOSE:
                            running = false;
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                        case SDL_WINDOWEVENT_RESIZED:
                            syncScreenSize();
                            break;
                        // Away from the game: it holds still (and the fight pauses) until the player is back.
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                            engine.setFocused(false);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            engine.setFocused(true);
                            break;
                        case SDL_WINDOWEVENT_EXPOSED:
                            drawing.invalidate();
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_KEYDOWN: {
                    const SDL_Keycode code = event.key.keysym.sym;
                    if (code == SDLK_F11) {
                        if (!event.key.repeat) {
                            engine.setFullscreen(!engine.fullscreen());
                            applyFullscreen();
                            if (options.onFullscreenChanged) options.onFullscreenChanged(engine.fullscreen());
                        }
                    } else if (Key key; !event.key.repeat && gameKey(code, key)) {
                        engine.input().pressKey(key);
                    }
                    break;
                }
                case SDL_KEYUP:
                    if (Key key; gameKey(event.key.keysym.sym, key)) engine.input().releaseKey(key);
                    break;
                default:
                    if (!pads.handle(event, engine.input()))
                        trackPointer(event, touches, sdl.window, engine.screenWidth(), engine.screenHeight(),
                                     &bandPoints);
                    break;
            }
        }
        if (quitSignalled) running = false;
        if (!running) break;

        engine.input().setTouches(touches.takeFrame());
        if (beforeFrame) beforeFrame();
        const Uint64 now = SDL_GetPerformanceCounter();
        const float seconds = static_cast<float>((now - last) / frequency);
        last = now;
        engine.frame(seconds);
        if (engine.quitRequested()) break;
        // Escape (or back) that no scene took for itself closes the window.
        if (engine.input().pressedUntaken(Key::Escape)) break;
        applyFullscreen();

        const bool presented = drawing.drawFrame(engine);
        if (presented) {
            const std::int64_t pixels = drawing.pixelsToShow();
            pacer.waitToPresent(pixels);
            const Uint64 presentStart = SDL_GetPerformanceCounter();
            drawing.present();
            pacer.presentTook(pixels, static_cast<double>(SDL_GetPerformanceCounter() - presentStart) / frequency);
        }
        pacer.wait(presented, engine.secondsUntilTimedWake());
        if (!controllersStarted) {
            // Looking for game controllers takes a few milliseconds: done once the first frame is up. The
            // controllers already plugged in then arrive as events like any plugged in later. Without
            // controller support the game still runs on touches and keys.
            controllersStarted = true;
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
                std::fprintf(stderr, "sidekick: game controllers are not available: %s\n", SDL_GetError());
        }
    }

    if (options.onClosing) options.onClosing();
    const std::string& message = engine.quitMessage();
    if (!message.empty()) {
        std::fprintf(stderr, "sidekick: %s\n", message.c_str());
        if (options.showQuitMessage)
            SDL_ShowSimpleMessageBox(engine.exitCode() != 0 ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION,
                                     engine.app().name.c_str(), message.c_str(), sdl.window);
    }
    return engine.exitCode();
}

}  // namespace platform
