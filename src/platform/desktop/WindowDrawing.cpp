#include "platform/desktop/WindowDrawing.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/desktop/RasterTarget.h"
#include "platform/desktop/SdlRenderTarget.h"

namespace platform {

namespace {

// Whether SDL's renderer draws on graphics hardware: not the software renderer, and not OpenGL on one of
// Mesa's (or Google's) software drivers.
bool onGraphicsHardware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (!(info.flags & SDL_RENDERER_ACCELERATED) || std::strcmp(info.name, "software") == 0) return false;
    if (std::strncmp(info.name, "opengl", 6) == 0) {
        using GetString = const GLubyte*(APIENTRY*)(GLenum);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const char* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
        if (!name) return true;
        for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "swrast"})
            if (std::strstr(name, soft)) return false;
    }
    return true;
}

// A Linux machine without a graphics device node has no graphics hardware to draw on (and making an
// OpenGL context only to find its software driver would hold back the first frame).
bool noGraphicsDevice() {
#ifdef __linux__
    std::error_code ignored;
    return !std::filesystem::exists("/dev/dri", ignored) && !std::filesystem::exists("/dev/nvidiactl", ignored);
#else
    return false;
#endif
}

const char* rendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "unknown";
}

}  // namespace

bool parseDrawingPath(std::string_view text, DrawingPath& path) {
    if (text == "auto") path = DrawingPath::Auto;
    else if (text == "software") path = DrawingPath::Software;
    else if (text == "accelerated") path = DrawingPath::Accelerated;
    else return false;
    return true;
}

WindowDrawing::WindowDrawing() = default;

WindowDrawing::~WindowDrawing() {
    canvas_.reset();
    recorder_.reset();
    accelerated_.reset();  // its text textures belong to the renderer
    raster_.reset();
    if (frame_) SDL_FreeSurface(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool WindowDrawing::open(SDL_Window* window, DrawingPath path, const std::string& fontPath, std::string& error) {
    window_ = window;
    const bool tryAccelerated = path == DrawingPath::Accelerated || (path == DrawingPath::Auto && !noGraphicsDevice());
    bool hardware = false;
    if (tryAccelerated) {
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer_) hardware = onGraphicsHardware(renderer_);
        if (renderer_ && !hardware && path == DrawingPath::Auto) {
            // A software driver under SDL's renderer: our rasteriser in the window's surface does better.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    const bool software = path == DrawingPath::Software || (path == DrawingPath::Auto && !hardware);
    if (software && !renderer_) {
        // SDL would back the window's surface with an OpenGL texture where it guesses OpenGL is fast (and
        // makes a test context to guess): a software driver would then redraw every frame once more.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // A display server that gives windows no surface of their own leaves the drawing to SDL's renderer.
        if (SDL_GetWindowSurface(window)) {
            raster_ = std::make_unique<RasterTarget>(nullptr);
            raster_->setKeepsPicture(true);
            if (!raster_->loadFont(fontPath, error)) return false;
            canvas_ = std::make_unique<Canvas>(*raster_);
            description_ = "the game's software rasteriser, in the window's own surface";
            return true;
        }
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    presentWaits_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    accelerated_ = std::make_unique<SdlRenderTarget>(renderer_);
    if (!accelerated_->loadFont(fontPath, error)) return false;
    description_ = std::string("SDL's ") + rendererName(renderer_) + " renderer";
    recorder_ = std::make_unique<FrameRecorder>(*accelerated_);
    canvas_ = std::make_unique<Canvas>(*recorder_);
    return true;
}

void WindowDrawing::outputSize(int& width, int& height) const {
    width = height = 0;
    if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    } else if (SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr) {
        width = surface->w;
        height = surface->h;
    }
}

bool WindowDrawing::ensureFrame(const Viewport& band) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || band.width <= 0 || band.height <= 0 || band.x < 0 || band.y < 0 ||
        band.x + band.width > surface->w || band.y + band.height > surface->h)
        return false;
    if (frame_ && surface == windowSurface_ && surface->pixels == windowPixels_ && surface->w == windowWidth_ &&
        surface->h == windowHeight_ && band.x == frameBand_.x && band.y == frameBand_.y &&
        band.width == frameBand_.width && band.height == frameBand_.height)
        return true;
    // A new surface (the window was resized or remade) or a new band: the frame is drawn and shown whole.
    raster_->setSurface(nullptr);
    if (frame_) SDL_FreeSurface(frame_);
    frame_ = nullptr;
    windowSurface_ = surface;
    windowPixels_ = surface->pixels;
    windowWidth_ = surface->w;
    windowHeight_ = surface->h;
    frameBand_ = band;
    mustPresent_ = true;
    // The rasteriser draws into the window's pixels where it can draw their format and they need no lock.
    copiesFrame_ = SDL_MUSTLOCK(surface) || !RasterTarget::supports(surface);
    if (copiesFrame_) {
        frame_ = SDL_CreateRGBSurfaceWithFormat(0, band.width, band.height, 32, SDL_PIXELFORMAT_XRGB8888);
    } else {
        auto* first = static_cast<std::uint8_t*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(band.y) * surface->pitch + static_cast<std::ptrdiff_t>(band.x) * 4;
        frame_ = SDL_CreateRGBSurfaceWithFormatFrom(first, band.width, band.height, 32, surface->pitch,
                                                    surface->format->format);
    }
    if (!frame_) return false;
    raster_->setSurface(frame_);
    return raster_->usable();
}

bool WindowDrawing::drawFrame(Engine& engine) {
    if (!canvas_) return false;
    int w = 0, h = 0;
    outputSize(w, h);
    const Viewport band = band_.width > 0 && band_.height > 0 ? band_ : Viewport{0, 0, w, h};
    if (raster_) return drawSoftware(engine, band);

    // The accelerated target measures the frame by the renderer's viewport.
    const SDL_Rect drawn{band.x, band.y, band.width, band.height};
    SDL_RenderSetViewport(renderer_, &drawn);
    recorder_->clear();
    sceneRenderer_.render(engine, *canvas_);
    if (!mustPresent_ && recorder_->fingerprint() == shown_) return false;
    // Black bars where the band leaves room; the viewport is set anew every frame, since a resize or a
    // fullscreen switch may reset it.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderSetViewport(renderer_, &drawn);
    accelerated_->clear({0, 0, 0, 255});
    recorder_->replay();
    SDL_RenderFlush(renderer_);  // the frame is drawn now, so that present() only shows it
    shown_ = recorder_->fingerprint();
    mustPresent_ = false;
    return true;
}

bool WindowDrawing::drawSoftware(Engine& engine, const Viewport& band) {
    if (!ensureFrame(band)) return false;
    updated_.clear();
    if (mustPresent_) {
        // Black bars where the band leaves room, and the whole window shown.
        raster_->redrawWhole();
        const SDL_Rect all{0, 0, windowWidth_, windowHeight_};
        const SDL_Rect drawn{frameBand_.x, frameBand_.y, frameBand_.width, frameBand_.height};
        const SDL_Rect bars[4] = {{0, 0, all.w, drawn.y},
                                  {0, drawn.y + drawn.h, all.w, all.h - drawn.y - drawn.h},
                                  {0, drawn.y, drawn.x, drawn.h},
                                  {drawn.x + drawn.w, drawn.y, all.w - drawn.x - drawn.w, drawn.h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_FillRect(windowSurface_, &bar, SDL_MapRGB(windowSurface_->format, 0, 0, 0));
        updated_.push_back(all);
    }
    // The rasteriser records the frame and draws it straight into the window's surface (or its own copy),
    // only where it differs from the last one; a frame that differs nowhere is not shown.
    sceneRenderer_.render(engine, *canvas_);
    for (const PixelBox& box : raster_->drawnArea()) {
        SDL_Rect source{box.x0, box.y0, box.x1 - box.x0 + 1, box.y1 - box.y0 + 1};
        SDL_Rect shown{source.x + frameBand_.x, source.y + frameBand_.y, source.w, source.h};
        if (copiesFrame_) SDL_BlitSurface(frame_, &source, windowSurface_, &shown);
        if (!mustPresent_) updated_.push_back(shown);
    }
    mustPresent_ = false;
    return !updated_.empty();
}

std::int64_t WindowDrawing::pixelsToShow() const {
    if (renderer_) {
        int w = 0, h = 0;
        outputSize(w, h);
        return static_cast<std::int64_t>(w) * h;
    }
    std::int64_t pixels = 0;
    for (const SDL_Rect& r : updated_) pixels += static_cast<std::int64_t>(r.w) * r.h;
    return pixels;
}

void WindowDrawing::present() {
    if (renderer_) SDL_RenderPresent(renderer_);
    else if (window_ && !updated_.empty())
        SDL_UpdateWindowSurfaceRects(window_, updated_.data(), static_cast<int>(updated_.size()));
}

FramePacer::FramePacer(double refreshHz, bool presentWaitsForRefresh)
    : period_(1.0 / (refreshHz >= 20.0 && refreshHz <= 500.0 ? refreshHz : 60.0)),
      frequency_(static_cast<double>(SDL_GetPerformanceFrequency())),
      presentWaits_(presentWaitsForRefresh) {}

void FramePacer::schedule(std::uint64_t now) {
    const auto period = static_cast<std::uint64_t>(period_ * frequency_);
    // The next frame is due one refresh after the last one was; a late frame starts the count afresh.
    if (next_ == 0 || now > next_ + period) next_ = now;
    next_ += period;
}

void FramePacer::sleepUntil(std::uint64_t counter) const {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (now >= counter) return;
    // To the microsecond: whole milliseconds would show each frame up to a millisecond early or late.
    const double seconds = static_cast<double>(counter - now) / frequency_;
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<std::int64_t>(seconds * 1e6)));
}

void FramePacer::waitToPresent(std::int64_t pixels) {
    if (presentWaits_) return;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // The beat is kept where the picture reaches the screen, the present's end: a frame that shows the
    // whole window starts showing earlier than one that shows a small box.
    const auto lead = static_cast<std::uint64_t>(presents_.seconds(pixels) * frequency_);
    if (next_ != 0 && now + lead < next_) sleepUntil(next_ - lead);
    schedule(now);
}

void FramePacer::wait(bool presented, double untilTimedWake) {
    still_ = presented ? 0 : std::min(still_ + 1, kStillFrames);
    if (idle()) {
        // Nothing moves: sleep until something happens (an event ends the wait at once). The frame that
        // shows the change is shown at once, and the beat starts from it.
        const double seconds = std::clamp(untilTimedWake, 0.0, kIdleCheckSeconds);
        const int ms = static_cast<int>(std::ceil(seconds * 1000.0));
        if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
        next_ = 0;
        return;
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (presentWaits_) {
        // The present waited for the refresh, or came back early where vsync is not honoured: what is left
        // of the refresh is slept out.
        schedule(now);
        sleepUntil(next_);
    } else if (!presented) {
        // Nothing new to show: the loop sleeps until the next frame is due rather than spin.
        if (next_ == 0 || now >= next_) schedule(now);
        sleepUntil(next_);
    }
}

}  // namespace platform
