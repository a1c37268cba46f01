#include "platform/sdl/WindowDrawing.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/Engine.h"
#include "platform/sdl/RasterTarget.h"
#include "platform/sdl/SdlRenderTarget.h"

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
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool WindowDrawing::open(SDL_Window* window, DrawingPath path, const std::string& fontPath, std::string& error) {
    const bool tryAccelerated = path == DrawingPath::Accelerated || (path == DrawingPath::Auto && !noGraphicsDevice());
    bool hardware = false;
    if (tryAccelerated) {
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer_) hardware = onGraphicsHardware(renderer_);
        if (renderer_ && !hardware && path == DrawingPath::Auto) {
            // A software driver under SDL's renderer: our rasteriser and SDL's software renderer do better.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    const bool software = path == DrawingPath::Software || (path == DrawingPath::Auto && !hardware);
    // SDL would show a software renderer's frames through an OpenGL texture where it guesses OpenGL is
    // fast (and makes a test context to guess): a software driver then redraws every frame once more.
    if (!renderer_ && software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    presentWaits_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    RenderTarget* target = nullptr;
    if (software) {
        // A header for the streaming texture's pixels while it is locked.
        frame_ = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, 1, 1, 32, 4, SDL_PIXELFORMAT_RGB888);
        raster_ = std::make_unique<RasterTarget>(frame_);
        if (!frame_ || !raster_->loadFont(fontPath, error)) {
            if (error.empty()) error = std::string("cannot make a frame surface: ") + SDL_GetError();
            return false;
        }
        int w = 0, h = 0;
        outputSize(w, h);
        if (!ensureTexture(w, h)) {
            error = std::string("cannot make the window's frame texture: ") + SDL_GetError();
            return false;
        }
        target = raster_.get();
        description_ = std::string("the game's software rasteriser, shown by SDL's ") + rendererName(renderer_) + " renderer";
    } else {
        accelerated_ = std::make_unique<SdlRenderTarget>(renderer_);
        if (!accelerated_->loadFont(fontPath, error)) return false;
        target = accelerated_.get();
        description_ = std::string("SDL's ") + rendererName(renderer_) + " renderer";
    }
    recorder_ = std::make_unique<FrameRecorder>(*target);
    canvas_ = std::make_unique<Canvas>(*recorder_);
    return true;
}

void WindowDrawing::outputSize(int& width, int& height) const {
    width = height = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &width, &height);
}

bool WindowDrawing::ensureTexture(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (texture_ && width == textureWidth_ && height == textureHeight_) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) return false;
    textureWidth_ = width;
    textureHeight_ = height;
    // The rasteriser's surface takes the texture's size; its pixels are set while the texture is locked.
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, width, height, 32, width * 4, SDL_PIXELFORMAT_RGB888);
    if (!sized) return false;
    raster_->setSurface(sized);
    if (frame_) SDL_FreeSurface(frame_);
    frame_ = sized;
    mustPresent_ = true;
    return true;
}

bool WindowDrawing::drawFrame(Engine& engine) {
    if (!recorder_) return false;
    int w = 0, h = 0;
    outputSize(w, h);
    const Viewport band = band_.width > 0 && band_.height > 0 ? band_ : Viewport{0, 0, w, h};
    const SDL_Rect drawn{band.x, band.y, band.width, band.height};
    if (raster_ && !ensureTexture(band.width, band.height)) return false;
    // The accelerated target measures the frame by the renderer's viewport.
    if (!raster_) SDL_RenderSetViewport(renderer_, &drawn);
    recorder_->clear();
    sceneRenderer_.render(engine, *canvas_);
    if (!mustPresent_ && recorder_->fingerprint() == shown_) return false;

    // Black bars where the band leaves room (the software frame covers the whole output when there are
    // none); the viewport is set anew every frame, since a resize or a fullscreen switch may reset it.
    SDL_RenderSetViewport(renderer_, nullptr);
    if (!raster_ || drawn.x != 0 || drawn.y != 0 || drawn.w != w || drawn.h != h) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (raster_) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
        frame_->pixels = pixels;
        frame_->pitch = pitch;
        recorder_->replay();  // the rasteriser draws straight into the texture
        frame_->pixels = nullptr;
        SDL_UnlockTexture(texture_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &drawn);
    } else {
        SDL_RenderSetViewport(renderer_, &drawn);
        accelerated_->clear({0, 0, 0, 255});
        recorder_->replay();
    }
    SDL_RenderFlush(renderer_);  // the copy is made now, so that present() only shows the frame
    shown_ = recorder_->fingerprint();
    mustPresent_ = false;
    return true;
}

void WindowDrawing::present() {
    if (renderer_) SDL_RenderPresent(renderer_);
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

void FramePacer::waitToPresent() {
    if (presentWaits_) return;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (next_ != 0 && now < next_) sleepUntil(next_);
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
