#include "platform/web/WebApp.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Renderer.h"
#include "platform/desktop/SdlInput.h"
#include "platform/desktop/SdlRenderTarget.h"
#include "platform/drawing/Canvas.h"
#include "platform/web/WebVibration.h"

// ---- The page's side (JavaScript) ----

// Claims the game for this tab (one tab plays at a time), then reads the saved folder from IndexedDB and
// reports back to sidekick_web_folder_ready (src/platform/web/saves.js). A tab that finds the game open in
// another shows so, with a control that takes it over; a tab taken over stops (sidekick_web_elsewhere).
// A tab reloaded by its own "play here" takes the game at once.
// clang-format off
EM_JS(void, sidekick_js_open_folder, (const char* path), {
    var folder = UTF8ToString(path);
    var saves = Module["sidekickSaves"];
    var start = function() {
        if (Module["hideElsewhere"]) Module["hideElsewhere"]();
        saves.open(folder, function(error) { _sidekick_web_folder_ready(error ? 0 : 1); });
    };
    var lost = function() {
        _sidekick_web_elsewhere();
        if (Module["showElsewhere"]) Module["showElsewhere"]("lost");
    };
    var steal = false;
    try {
        steal = sessionStorage.getItem("sidekick-play-here") === "1";
        sessionStorage.removeItem("sidekick-play-here");
    } catch (e) {}
    saves.claim(steal, start, function() {
        if (Module["showElsewhere"]) Module["showElsewhere"]("open", function() { saves.claim(true, start, function() {}, lost); });
    }, lost);
});
// clang-format on

// Pushes the saved folder to IndexedDB (one push at a time; Module.sidekickStorage tells how they went).
// clang-format off
EM_JS(void, sidekick_js_sync_folder, (), {
    Module["sidekickSaves"].push();
});
// clang-format on

// The page's life: hidden and shown (visibilitychange), about to go (pagehide), and the browser's back
// gesture, which the page catches by keeping one history entry of its own.
// clang-format off
EM_JS(void, sidekick_js_watch_page, (), {
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden") _sidekick_web_page_hidden();
        else _sidekick_web_page_shown();
    });
    window.addEventListener("pagehide", function() { _sidekick_web_page_hidden(); });
    // The "turn your phone" card covers the game in portrait: the game holds still behind it.
    var portrait = window.matchMedia ? window.matchMedia("(orientation: portrait)") : null;
    if (portrait) {
        var report = function() { _sidekick_web_page_covered(portrait.matches ? 1 : 0); };
        if (portrait.addEventListener) portrait.addEventListener("change", report);
        else portrait.addListener(report);
        report();
    }
    // (A reload keeps the entry the page made before.)
    if (!(history.state && history.state.sidekick)) history.pushState({sidekick: true}, "");
    window.addEventListener("popstate", function() {
        history.pushState({sidekick: true}, "");
        _sidekick_web_back();
    });
});
// clang-format on

// Frame figures for the page and its tests: frames drawn, when the first was drawn (ms since the page's
// start), and since the figures were last reset (`since`): frames, the longest gap between two frames, and
// the game's own work per frame (updating and issuing the drawing; ms, total and longest). Then
// Module.sidekickAfterFrame, when set, runs once.
// clang-format off
EM_JS(void, sidekick_js_frame_drawn, (double workMs), {
    var now = performance.now();
    var stats = Module.sidekickFrames || (Module.sidekickFrames = {count: 0, firstAt: now, lastAt: 0, since: now,
        sinceCount: 0, maxGap: 0, workTotal: 0, workMax: 0});
    if (stats.count > 0) stats.maxGap = Math.max(stats.maxGap, now - stats.lastAt);
    stats.count++;
    stats.sinceCount++;
    stats.workTotal += workMs;
    stats.workMax = Math.max(stats.workMax, workMs);
    stats.lastAt = now;
    if (stats.count === 1 && Module.onFirstFrame) Module.onFirstFrame(now);
    // A one-off look at the frame just drawn, while the canvas still holds it (the browser clears a WebGL
    // canvas once it has shown it): the browser test reads its pixels here.
    var look = Module.sidekickAfterFrame;
    if (look) {
        Module.sidekickAfterFrame = null;
        look();
    }
});
// clang-format on

// The game closed itself (the back gesture on its first screen): the page leaves the way the browser's
// back would have (past its own history entry), and offers to start again when there is nowhere to go.
// clang-format off
EM_JS(void, sidekick_js_leave, (), {
    if (Module.showMessage) Module.showMessage("Sidekick is closed. Tap to play again.");
    window.addEventListener("click", function() { location.reload(); });
    window.addEventListener("touchend", function() { location.reload(); });
    if (history.length > 2) history.go(-2);
});
// clang-format on

// Whether the page fills the screen now.
// clang-format off
EM_JS(int, sidekick_js_page_fullscreen, (), {
    return (document.fullscreenElement || document.webkitFullscreenElement) ? 1 : 0;
});
// clang-format on

// Asks the browser to fill the screen with the page, or to leave fullscreen. A browser that refuses (no
// touch shortly before, no fullscreen at all) sets Module.sidekickFullscreenRefused.
// clang-format off
EM_JS(void, sidekick_js_request_fullscreen, (int on), {
    var refused = function() { Module.sidekickFullscreenRefused = true; };
    try {
        var page = document.documentElement;
        var call = on ? (page.requestFullscreen || page.webkitRequestFullscreen)
                      : (document.exitFullscreen || document.webkitExitFullscreen);
        if (!call) return refused();
        var done = on ? call.call(page, {navigationUI: "hide"}) : call.call(document);
        if (done && done.catch) done.catch(refused);
    } catch (e) {
        refused();
    }
});
// clang-format on

// Whether the browser refused the last fullscreen request (and forgets it).
// clang-format off
EM_JS(int, sidekick_js_fullscreen_refused, (), {
    var refused = Module.sidekickFullscreenRefused ? 1 : 0;
    Module.sidekickFullscreenRefused = false;
    return refused;
});
// clang-format on

// Shows a message over the game (the engine's quit message, or why the game could not start).
// clang-format off
EM_JS(void, sidekick_js_show_message, (const char* text), {
    var message = UTF8ToString(text);
    if (Module.showMessage) Module.showMessage(message);
    else console.error(message);
});
// clang-format on

namespace platform {

namespace {

struct WebRun {
    Engine& engine;
    WebOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderTarget> target;
    std::unique_ptr<Canvas> canvas;
    SceneRenderer sceneRenderer;
    TouchTracker touches;
    double lastFrameMs = 0.0;
    bool hidden = false;     ///< the page is hidden (another tab, the home screen)
    bool covered = false;    ///< a card covers the game (portrait)
    bool elsewhere = false;  ///< another tab took the game over
    bool away = false;       ///< any of those, as last told to the engine
    bool backPressed = false;
    bool pageFullscreen = false;  ///< the page's state as last seen
    bool fullscreenWish = false;  ///< the game's wish as last followed

    WebRun(Engine& e, WebOptions o) : engine(e), options(std::move(o)) {}

    void syncScreenSize() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        if (w > 0 && h > 0 && (w != engine.screenWidth() || h != engine.screenHeight())) engine.setScreenSize(w, h);
    }

    void pollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                        event.window.event == SDL_WINDOWEVENT_RESIZED)
                        syncScreenSize();
                    break;
                case SDL_KEYDOWN:
                    if (Key key; !event.key.repeat && gameKey(event.key.keysym.sym, key)) engine.input().pressKey(key);
                    break;
                case SDL_KEYUP:
                    if (Key key; gameKey(event.key.keysym.sym, key)) engine.input().releaseKey(key);
                    break;
                default:
                    trackPointer(event, touches, window, engine.screenWidth(), engine.screenHeight());
                    break;
            }
        }
    }

    // The game's fullscreen wish and the page's state follow each other: the browser may change it (the
    // first tap, the player leaving fullscreen through the browser), and the game may ask (its settings),
    // which the browser allows shortly after a touch.
    void followFullscreen() {
        const bool page = sidekick_js_page_fullscreen() != 0;
        if (page != pageFullscreen || sidekick_js_fullscreen_refused()) {
            pageFullscreen = page;
            fullscreenWish = page;
            engine.setFullscreen(page);
        } else if (engine.fullscreen() != fullscreenWish) {
            fullscreenWish = engine.fullscreen();
            if (fullscreenWish != page) sidekick_js_request_fullscreen(fullscreenWish ? 1 : 0);
        }
    }

    // The game holds still while the player cannot see it (hidden, covered, taken over elsewhere): the fight
    // pauses and the game saves on the way out, and the time away is not game time.
    void followAway() {
        const bool nowAway = hidden || covered || elsewhere;
        if (nowAway == away) return;
        away = nowAway;
        if (away) {
            engine.setFocused(false);
            // No frame may come again (a closing tab) or only much later: stop and save now.
            if (options.onHidden) options.onHidden();
            syncPersistentFolder();
        } else {
            lastFrameMs = emscripten_get_now();
            engine.setFocused(true);
            if (options.onShown) options.onShown();
        }
    }

    // While covered, the browser still runs frames: the game's are not run (nothing moves, no countdown runs,
    // no touch on the card reaches the game).
    void idleFrame(double now) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_WINDOWEVENT &&
                (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED))
                syncScreenSize();
        touches = TouchTracker{};
        backPressed = false;
        lastFrameMs = now;
    }

    void frame() {
        const double now = emscripten_get_now();
        if (away) {
            idleFrame(now);
            return;
        }
        pollEvents();
        followFullscreen();
        // The browser's back gesture is the game's back, as Escape and a phone's back key are.
        if (backPressed) {
            backPressed = false;
            engine.input().pressKey(Key::Escape);
            engine.input().releaseKey(Key::Escape);
        }
        engine.input().setTouches(touches.takeFrame());
        if (options.beforeFrame) options.beforeFrame();
        const float seconds = static_cast<float>((now - lastFrameMs) / 1000.0);
        lastFrameMs = now;
        engine.frame(seconds);
        if (engine.quitRequested()) {
            stop();
            return;
        }
        target->clear({0, 0, 0, 255});
        sceneRenderer.render(engine, *canvas);
        SDL_RenderPresent(renderer);
        sidekick_js_frame_drawn(emscripten_get_now() - now);
    }

    void stop() {
        emscripten_cancel_main_loop();
        if (options.onHidden) options.onHidden();
        const std::string& message = engine.quitMessage();
        if (!message.empty()) showPageMessage(message);
        else if (engine.exitCode() == 0) sidekick_js_leave();
        else showPageMessage("Sidekick has stopped. Reload the page to play again.");
    }
};

WebRun* current = nullptr;
std::function<void(const std::string&)> folderReady;

int fail(const std::string& what) {
    showPageMessage(what);
    return 1;
}

void runFrame(void* run) { static_cast<WebRun*>(run)->frame(); }

}  // namespace

void openPersistentFolder(const std::filesystem::path& folder, std::function<void(const std::string& error)> ready) {
    folderReady = std::move(ready);
    sidekick_js_open_folder(folder.string().c_str());
}

void syncPersistentFolder() { sidekick_js_sync_folder(); }

void showPageMessage(const std::string& text) {
    std::fprintf(stderr, "sidekick: %s\n", text.c_str());
    sidekick_js_show_message(text.c_str());
}

int startWeb(Engine& engine, WebOptions options) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("cannot start SDL: ") + SDL_GetError());
    if (TTF_Init() != 0) return fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());

    auto run = std::make_unique<WebRun>(engine, std::move(options));
    // The page's style sheet sizes the canvas; SDL follows it at the device's pixel ratio.
    run->window = SDL_CreateWindow(engine.app().name.c_str(), 0, 0, std::max(engine.screenWidth(), 1),
                                   std::max(engine.screenHeight(), 1), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!run->window) return fail(std::string("cannot open the canvas: ") + SDL_GetError());
    run->renderer = SDL_CreateRenderer(run->window, -1, SDL_RENDERER_ACCELERATED);
    if (!run->renderer) run->renderer = SDL_CreateRenderer(run->window, -1, SDL_RENDERER_SOFTWARE);
    if (!run->renderer) return fail(std::string("cannot create a renderer: ") + SDL_GetError());
    run->target = std::make_unique<SdlRenderTarget>(run->renderer);
    std::string error;
    if (!run->target->loadFont(SdlRenderTarget::resolveFontPath(run->options.fontPath, engine.app().fontVariable),
                               error))
        return fail(error);
    run->canvas = std::make_unique<Canvas>(*run->target);
    run->syncScreenSize();
    run->lastFrameMs = emscripten_get_now();
    // The page opens in a window whatever the saved choice: only a touch lets it fill the screen.
    engine.setFullscreen(false);

    engine.setHaptics(std::make_unique<WebVibration>());

    current = run.release();  // lives as long as the page
    sidekick_js_watch_page();
    emscripten_set_main_loop_arg(runFrame, current, 0, false);
    return 0;
}

}  // namespace platform

// ---- Called from the page ----

extern "C" {

EMSCRIPTEN_KEEPALIVE void sidekick_web_folder_ready(int ok) {
    auto ready = std::move(platform::folderReady);
    platform::folderReady = nullptr;
    if (ready)
        ready(ok ? std::string() : std::string("IndexedDB is not available; progress is kept for this visit only"));
}

EMSCRIPTEN_KEEPALIVE void sidekick_web_page_hidden() {
    if (platform::WebRun* run = platform::current) {
        run->hidden = true;
        run->followAway();
    }
}

EMSCRIPTEN_KEEPALIVE void sidekick_web_page_shown() {
    if (platform::WebRun* run = platform::current) {
        run->hidden = false;
        run->followAway();
    }
}

EMSCRIPTEN_KEEPALIVE void sidekick_web_page_covered(int covered) {
    if (platform::WebRun* run = platform::current) {
        run->covered = covered != 0;
        run->followAway();
    }
}

EMSCRIPTEN_KEEPALIVE void sidekick_web_elsewhere() {
    if (platform::WebRun* run = platform::current) {
        run->elsewhere = true;
        run->followAway();
    }
}

EMSCRIPTEN_KEEPALIVE void sidekick_web_back() {
    if (platform::current) platform::current->backPressed = true;
}

}  // extern "C"
