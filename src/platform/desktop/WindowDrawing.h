#pragma once
// How the window's frames are drawn and shown, and when.
//
// Two ways to draw: SDL's accelerated renderer (where a graphics card draws the triangles), or the game's
// own software rasteriser, drawing straight into the window's own surface (where no graphics card is
// there: SDL's software renderer, or OpenGL on a software driver such as llvmpipe). Either way a frame
// that shows exactly what the window already shows is not presented. The accelerated path records a frame
// first and draws it only when it differs. The software path keeps the window's picture between frames: a
// frame is drawn, and shown, only in the boxes where its drawing differs from the last frame's (a pulsing
// button on a still menu), and whole after a resize, an expose or a change of the band.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Renderer.h"
#include "platform/desktop/PresentEstimate.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/FrameRecorder.h"
#include "platform/drawing/Viewport.h"

namespace platform {

class Engine;
class RasterTarget;
class SdlRenderTarget;

enum class DrawingPath {
    Auto,         ///< accelerated where a graphics card draws, else software
    Software,     ///< the game's own rasteriser, drawing into the window's surface
    Accelerated,  ///< SDL's renderer draws the triangles
};

/// "auto", "software" or "accelerated"; false for anything else.
bool parseDrawingPath(std::string_view text, DrawingPath& path);

class WindowDrawing {
public:
    WindowDrawing();
    ~WindowDrawing();
    WindowDrawing(const WindowDrawing&) = delete;
    WindowDrawing& operator=(const WindowDrawing&) = delete;

    /// Makes the renderer of `window` (none on the software path, which draws into the window's surface) and
    /// the target frames are drawn with, and loads the font at `fontPath` (resolved: see
    /// TextCache::resolveFontPath). False, with `error` set, when neither can be had or the font cannot be opened.
    bool open(SDL_Window* window, DrawingPath path, const std::string& fontPath, std::string& error);
    /// The accelerated path's renderer; nullptr on the software path.
    SDL_Renderer* renderer() const { return renderer_; }
    /// Whether frames are drawn by the game's own rasteriser.
    bool software() const { return raster_ != nullptr; }
    /// What draws and what shows the frames, for the log ("SDL's opengl renderer").
    const std::string& description() const { return description_; }
    /// The window's drawable size in pixels (on the software path: its surface's).
    void outputSize(int& width, int& height) const;

    /// Draws the engine's running scene unless it shows exactly what the window shows already. True when a
    /// frame was drawn: present() then shows it.
    bool drawFrame(Engine& engine);
    /// Shows the frame drawFrame drew (on the software path: the part of the window it drew).
    void present();
    /// The pixels present() is to show: the boxes drawn on the software path, the whole output otherwise.
    std::int64_t pixelsToShow() const;
    /// Whether present() waits for the display's refresh itself (a renderer with vsync); the software path's
    /// never does, so its frames are paced before they are shown.
    bool presentWaitsForRefresh() const { return presentWaits_; }
    /// The next frame is presented even if unchanged (the window was exposed, resized or remade).
    void invalidate() { mustPresent_ = true; }
    /// Where in the output the game draws (a letterbox band, see Viewport.h); black around it. An empty band
    /// is the whole output.
    void setBand(const Viewport& band) {
        band_ = band;
        mustPresent_ = true;
    }

private:
    // Points the rasteriser at the band of the window's surface, fetched anew (a resize remakes it); false
    // when the window has no surface.
    bool ensureFrame(const Viewport& band);
    bool drawSoftware(Engine& engine, const Viewport& band);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string description_;
    std::unique_ptr<SdlRenderTarget> accelerated_;
    std::unique_ptr<RasterTarget> raster_;
    // The software path: the window's surface (SDL's), the rasteriser's surface over its band (sharing its
    // pixels, or a surface of its own copied in where the window's pixels are of a format it cannot draw),
    // and the window's rectangles the last frame drew.
    SDL_Surface* windowSurface_ = nullptr;
    void* windowPixels_ = nullptr;
    int windowWidth_ = 0, windowHeight_ = 0;
    Viewport frameBand_;
    SDL_Surface* frame_ = nullptr;
    bool copiesFrame_ = false;
    std::vector<SDL_Rect> updated_;
    std::unique_ptr<FrameRecorder> recorder_;  // the accelerated path's
    std::unique_ptr<Canvas> canvas_;
    SceneRenderer sceneRenderer_;
    std::uint64_t shown_ = 0;
    bool mustPresent_ = true;
    bool presentWaits_ = false;
    Viewport band_;
};

/// Paces the frame loop without spinning. While the picture changes, frames follow the display's refresh.
/// Where the present waits for the refresh itself (vsync) the loop runs on after each present, and sleeps
/// out what is left of the refresh when the present came back early (vsync not honoured). Where it does
/// not (the software path), a drawn frame is held until it is due and shown then, so frames reach the
/// screen at an even beat however long each took to draw. Once the picture has stood still for a few
/// frames, the loop sleeps until an event arrives, the scene's next timed routine is due, or a short check
/// interval has passed, and draws again only what changed.
class FramePacer {
public:
    /// Frames that show nothing new before the loop goes idle.
    static constexpr int kStillFrames = 3;
    /// The longest idle sleep: what changes on screen without an event or a timed routine is seen this late.
    static constexpr double kIdleCheckSeconds = 0.1;

    FramePacer(double refreshHz, bool presentWaitsForRefresh);
    /// Call between drawing a frame and presenting it: sleeps until the frame is due, less the time a
    /// present of `pixels` is expected to take (only where the present does not wait for the refresh).
    void waitToPresent(std::int64_t pixels);
    /// Call after each present with what it showed and how long it took.
    void presentTook(std::int64_t pixels, double seconds) { presents_.add(pixels, seconds); }
    /// Call after each frame; `presented` is whether one was drawn and shown, `untilTimedWake` the seconds
    /// until the next timed routine (Engine::secondsUntilTimedWake).
    void wait(bool presented, double untilTimedWake);
    bool idle() const { return still_ >= kStillFrames; }

private:
    // Moves the due time one refresh on from the last one, or to now after a frame that came late.
    void schedule(std::uint64_t now);
    void sleepUntil(std::uint64_t counter) const;

    double period_;
    double frequency_;
    bool presentWaits_;
    std::uint64_t next_ = 0;  // performance counter at which the next frame is due on screen
    int still_ = 0;
    PresentEstimate presents_;
};

}  // namespace platform
