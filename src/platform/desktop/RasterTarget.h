#pragma once
// A RenderTarget drawing into a 32-bit SDL_Surface with our own Rasterizer, no SDL_Renderer: offscreen
// frames, screenshots, and the window when there is no graphics hardware. Text comes from SDL_ttf through
// the shared TextCache and is blended into the pixels in its colour.
//
// Drawing is recorded and played in horizontal bands of rows on a small pool of drawing threads (started
// once per process); the picture is the same, pixel for pixel, whatever the bands. The bands are cut where
// the last frames' drawing time says (BandPlanner), so the rows full of fighters do not hold the frame up.
// A frame drawn whole is begun early: the drawing threads put the kept layer on (or fill the background)
// while the game thread still records the shapes on top; finishFrame() plays those and returns when the
// whole frame is drawn. Between the first drawing call and finishFrame() the surface's pixels belong to
// the drawing threads.
// The target keeps one layer (see RenderTarget).

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/TextCache.h"
#include "platform/drawing/BandPlanner.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/Rasterizer.h"

namespace platform {

class RasterTarget final : public RenderTarget {
public:
    /// `surface` is borrowed and must outlive the target. It must be 32-bit with red, green and blue in bits
    /// 16, 8 and 0 (XRGB8888 or ARGB8888); any other surface is drawn nothing into (see usable()).
    explicit RasterTarget(SDL_Surface* surface);
    ~RasterTarget() override;
    RasterTarget(const RasterTarget&) = delete;
    RasterTarget& operator=(const RasterTarget&) = delete;

    /// True when the surface has a format the target can draw into.
    bool usable() const { return usable_; }
    /// Draws into another surface from now on (same rules; drawing not yet finished is dropped).
    void setSurface(SDL_Surface* surface);
    /// Bands a frame is drawn in: 1 draws on the calling thread alone; the default uses the drawing pool.
    void setBands(int bands);
    int bands() const { return bands_; }
    /// Whether `surface` (may be null) has such a format.
    static bool supports(const SDL_Surface* surface);

    /// Opens the TrueType font at `path` (TTF_Init must have been called; see TextCache::resolveFontPath).
    /// False, with `error` naming the file and the reason, when it cannot be opened.
    bool loadFont(const std::string& path, std::string& error) { return text_.loadFont(path, error); }
    bool hasFont() const { return text_.hasFont(); }

    /// Whether the surface keeps its pixels from one frame to the next for the target (a window's own
    /// surface): then each frame is drawn only where it differs from the last one drawn (see
    /// DrawList::changedArea) and the rest is left as it is. Off by default: every frame is drawn whole.
    void setKeepsPicture(bool keeps);
    /// The next frame is drawn whole: the surface's pixels were lost or changed behind the target's back.
    void redrawWhole() { drawWhole_ = true; }
    /// Where the last finished frame was drawn, in the surface's pixels: the whole surface, some boxes, or
    /// none (nothing differed from the frame before).
    const std::vector<PixelBox>& drawnArea() const { return drawn_; }

    /// Fills the whole target with `color` (alpha ignored).
    void clear(Color color);
    /// Draws everything recorded so far into the surface (the surface's pixels are current after it).
    void finishFrame() override;

    int width() const override;
    int height() const override;
    void drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) override;
    void drawText(std::string_view text, Vec2 pixelPos, float pixelHeight, Color color, TextAlign align) override;
    Vec2 measureText(std::string_view text, float pixelHeight) override;

    bool keepsLayer() const override { return usable_; }
    void beginLayer(int width, int height) override;
    void endLayer() override;
    void drawLayer(int x, int y) override;
    /// Bytes the kept layer holds (for tests and benchmarks).
    std::size_t layerBytes() const { return layer_.capacity() * sizeof(std::uint32_t); }

    /// Rendered lines in the text cache now, their pixel bytes, and fonts open (for tests and benchmarks).
    std::size_t cachedLines() const { return text_.cachedLines(); }
    std::size_t cachedBytes() const { return text_.cachedBytes(); }
    std::size_t openFonts() const { return text_.openFonts(); }

private:
    // Where a buffer's bands are cut, and the time each has taken so far.
    struct Bands {
        std::vector<BandPlanner::Band> rows;
        std::vector<double> seconds;
    };
    // Plays `list` into the `width`×`height` buffer in bands. The whole buffer is cut where `planner` says,
    // and teaches it the bands' times; a part of it (`box`, when not empty) is cut evenly, within the box.
    void play(const DrawList& list, std::uint32_t* pixels, int width, int height, std::ptrdiff_t pitch,
              BandPlanner& planner, PixelBox box = {});
    // The task that plays `list` into band i of `bands` (within `box`'s columns; empty: all) and adds its
    // time there.
    std::function<void(int)> bandTask(const DrawList& list, std::uint32_t* pixels, int width, int height,
                                      std::ptrdiff_t pitch, Bands& bands, PixelBox box = {});
    // Whether the frame can be handed to the drawing threads before finishFrame: drawn whole, on a surface
    // that needs no lock.
    bool streams() const;
    // Called after recording work over the whole target (the kept layer put on, a fill): when the drawing
    // threads are free, they start on what is recorded while recording goes on into an empty list. Only
    // such work is handed over early: the shapes on top are played at finishFrame in one go (handing them
    // over batch by batch measured slower).
    void startDrawing();
    // Waits for the drawing threads to finish what was handed to them, if anything.
    void finishSegment();
    // Forgets the frame's recording (after waiting for the drawing threads).
    void dropFrame();
    DrawList& recording() { return inLayer_ ? layerList_ : frame_; }

    SDL_Surface* surface_;
    bool usable_;
    int bands_;
    std::vector<Rasterizer> rasters_;  // one per band
    BandPlanner framePlan_;            // the frame's bands and the kept layer's cost differently
    BandPlanner layerPlan_;
    Bands playBands_;   // of play()
    Bands frameBands_;  // of a frame handed over early, cut when it is first handed over
    DrawList frame_;    // recording
    // The parts of the frame handed over early (the first handedOver_), in order; their lists are kept for
    // the next frames to record into.
    std::deque<DrawList> segments_;
    std::size_t handedOver_ = 0;
    bool segmentRunning_ = false;
    std::function<void(int)> segmentTask_;  // the task of the part being played
    DrawList shown_;                        // the last frame drawn, while the surface keeps its picture
    bool keepsPicture_ = false;
    bool drawWhole_ = true;
    bool layerRemade_ = false;  // since the last finished frame
    std::vector<PixelBox> drawn_;
    DrawList layerList_;
    bool inLayer_ = false;
    std::vector<std::uint32_t> layer_;
    int layerWidth_ = 0;
    int layerHeight_ = 0;
    TextCache text_;
};

}  // namespace platform
