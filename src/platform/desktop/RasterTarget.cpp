#include "platform/desktop/RasterTarget.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "platform/drawing/WorkerPool.h"

namespace platform {

namespace {

// Bands of a frame: more than the drawing threads, so a band full of fighters does not hold the others up.
constexpr int kBandsPerThread = 2;
// Drawing helpers at most, besides the thread that asks for the frame.
constexpr int kMostHelpers = 3;
// A band is never thinner than this many rows (a tiny target is not worth splitting), and a band of a part
// of the target never smaller than this many pixels (waking the drawing threads would cost more).
constexpr int kMinBandRows = 32;
constexpr long long kMinBandPixels = 65536;

// The drawing threads of the process, started on first use.
WorkerPool& drawingPool() {
    static WorkerPool pool(WorkerPool::helpersFor(kMostHelpers));
    return pool;
}

int defaultBands() { return (drawingPool().threads() + 1) * kBandsPerThread; }

// Holds a surface locked (where SDL needs it) for as long as it lives.
class SurfaceLock {
public:
    explicit SurfaceLock(SDL_Surface* surface) : surface_(surface) {
        if (!SDL_MUSTLOCK(surface_)) {
            ok_ = surface_->pixels != nullptr;
        } else if (SDL_LockSurface(surface_) == 0) {
            locked_ = true;
            ok_ = surface_->pixels != nullptr;
        }
    }
    ~SurfaceLock() {
        if (locked_) SDL_UnlockSurface(surface_);
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
    bool ok() const { return ok_; }

private:
    SDL_Surface* surface_;
    bool locked_ = false;
    bool ok_ = false;
};

}  // namespace

RasterTarget::RasterTarget(SDL_Surface* surface) : surface_(surface), usable_(supports(surface)), bands_(0) {
    setBands(0);
}

RasterTarget::~RasterTarget() { finishSegment(); }

void RasterTarget::setSurface(SDL_Surface* surface) {
    dropFrame();
    surface_ = surface;
    usable_ = supports(surface);
    drawWhole_ = true;
}

void RasterTarget::setKeepsPicture(bool keeps) {
    finishSegment();
    keepsPicture_ = keeps;
    shown_.clear();
    drawWhole_ = true;
}

void RasterTarget::setBands(int bands) {
    finishSegment();
    bands_ = bands > 0 ? bands : defaultBands();
    rasters_.resize(static_cast<std::size_t>(bands_));
}

bool RasterTarget::supports(const SDL_Surface* surface) {
    if (!surface || !surface->format || surface->w <= 0 || surface->h <= 0 || surface->pitch % 4 != 0) return false;
    const SDL_PixelFormat& f = *surface->format;
    return f.BytesPerPixel == 4 && f.Rmask == 0x00FF0000u && f.Gmask == 0x0000FF00u && f.Bmask == 0x000000FFu;
}

int RasterTarget::width() const { return surface_ ? surface_->w : 0; }

int RasterTarget::height() const { return surface_ ? surface_->h : 0; }

void RasterTarget::clear(Color color) {
    if (!usable_) return;
    recording().fill(color);
    startDrawing();
}

void RasterTarget::drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices) {
    if (usable_) recording().triangles(vertices, indices);
}

void RasterTarget::drawText(std::string_view text, Vec2 pixelPos, float pixelHeight, Color color, TextAlign align) {
    if (!usable_ || color.a == 0) return;
    text_.layout(text, pixelPos, pixelHeight, align, [&](const TextCache::Line& line, const SDL_FRect& box) {
        // The list shares the line's coverage: the cache may drop the line before the frame is drawn.
        recording().coverage(line.coverage, line.width, line.height, static_cast<int>(box.x), static_cast<int>(box.y),
                             static_cast<int>(std::lround(box.w)), static_cast<int>(std::lround(box.h)), color);
    });
}

Vec2 RasterTarget::measureText(std::string_view text, float pixelHeight) { return text_.measure(text, pixelHeight); }

std::function<void(int)> RasterTarget::bandTask(const DrawList& list, std::uint32_t* pixels, int width, int height,
                                                std::ptrdiff_t pitch, Bands& bands, PixelBox box) {
    if (box.empty()) box = {0, 0, width - 1, height - 1};
    return [this, &list, pixels, width, height, pitch, &bands, box](int i) {
        const auto start = std::chrono::steady_clock::now();
        const BandPlanner::Band rows = bands.rows[static_cast<std::size_t>(i)];
        Rasterizer& raster = rasters_[static_cast<std::size_t>(i)];
        raster.setTarget(pixels, width, height, static_cast<int>(pitch));
        raster.setRows(rows.first, rows.last);
        raster.setColumns(box.x0, box.x1);
        list.play(raster);
        raster.setTarget(nullptr, 0, 0, 0);
        bands.seconds[static_cast<std::size_t>(i)] +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
}

void RasterTarget::play(const DrawList& list, std::uint32_t* pixels, int width, int height, std::ptrdiff_t pitch,
                        BandPlanner& planner, PixelBox box) {
    const bool whole = box.empty() || (box.x0 <= 0 && box.y0 <= 0 && box.x1 >= width - 1 && box.y1 >= height - 1);
    if (whole) box = {0, 0, width - 1, height - 1};
    const int rows = box.y1 - box.y0 + 1;
    int bands = std::clamp(rows / kMinBandRows, 1, bands_);
    if (!whole) {
        const long long pixelCount = static_cast<long long>(rows) * (box.x1 - box.x0 + 1);
        bands = static_cast<int>(std::clamp<long long>(pixelCount / kMinBandPixels, 1, bands));
    }
    if (bands > 1 && whole) {
        planner.plan(height, bands, playBands_.rows);
    } else {
        playBands_.rows.resize(static_cast<std::size_t>(bands));
        for (int i = 0; i < bands; ++i)
            playBands_.rows[static_cast<std::size_t>(i)] = {box.y0 + rows * i / bands,
                                                            box.y0 + rows * (i + 1) / bands - 1};
    }
    playBands_.seconds.assign(playBands_.rows.size(), 0.0);
    drawingPool().run(bands, bandTask(list, pixels, width, height, pitch, playBands_, box));
    if (bands > 1 && whole) planner.learn(height, playBands_.rows, playBands_.seconds);
}

bool RasterTarget::streams() const {
    return usable_ && !inLayer_ && !keepsPicture_ && bands_ > 1 && drawingPool().threads() > 0 &&
           !SDL_MUSTLOCK(surface_) && surface_->pixels && surface_->h / kMinBandRows > 1;
}

void RasterTarget::startDrawing() {
    if (!streams()) return;
    if (segmentRunning_) {
        if (!drawingPool().idle()) return;  // the game thread does not wait: the next call tries again
        finishSegment();
    }
    if (handedOver_ == 0) {
        frameBands_.rows.clear();
        framePlan_.plan(surface_->h, std::clamp(surface_->h / kMinBandRows, 1, bands_), frameBands_.rows);
        frameBands_.seconds.assign(frameBands_.rows.size(), 0.0);
    }
    // The recorded list goes to the drawing threads; recording goes on into an empty one (a deque, so the
    // list being played stays where it is as more are handed over).
    if (handedOver_ == segments_.size()) segments_.emplace_back();
    DrawList& segment = segments_[handedOver_++];
    std::swap(segment, frame_);
    segmentTask_ = bandTask(segment, static_cast<std::uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                            surface_->pitch / 4, frameBands_);
    drawingPool().start(static_cast<int>(frameBands_.rows.size()), segmentTask_);
    segmentRunning_ = true;
}

void RasterTarget::finishSegment() {
    if (!segmentRunning_) return;
    drawingPool().wait();
    segmentRunning_ = false;
}

void RasterTarget::dropFrame() {
    finishSegment();
    for (std::size_t i = 0; i < handedOver_; ++i) segments_[i].clear();
    handedOver_ = 0;
    frame_.clear();
}

void RasterTarget::finishFrame() {
    if (inLayer_) endLayer();
    finishSegment();
    drawn_.clear();
    if (handedOver_ > 0) {
        // The drawing threads drew the first part already, in the bands cut for it: the rest goes into the
        // same bands (only a frame drawn whole is handed over early).
        if (usable_ && !frame_.empty()) {
            const SurfaceLock lock(surface_);
            if (lock.ok())
                drawingPool().run(static_cast<int>(frameBands_.rows.size()),
                                  bandTask(frame_, static_cast<std::uint32_t*>(surface_->pixels), surface_->w,
                                           surface_->h, surface_->pitch / 4, frameBands_));
        }
        if (usable_) {
            drawn_.assign(1, PixelBox{0, 0, surface_->w - 1, surface_->h - 1});
            if (frameBands_.rows.size() > 1) framePlan_.learn(surface_->h, frameBands_.rows, frameBands_.seconds);
        }
        layerRemade_ = false;
        dropFrame();
        return;
    }
    if (!usable_ || (frame_.empty() && !keepsPicture_)) {
        frame_.clear();
        return;
    }
    const int w = surface_->w, h = surface_->h;
    // Kept pixels are only as good as the frame they came from: a remade layer may hold anything new.
    const bool whole = !keepsPicture_ || drawWhole_ || layerRemade_ || !frame_.changedArea(shown_, w, h, drawn_);
    if (whole) drawn_.assign(1, PixelBox{0, 0, w - 1, h - 1});
    {
        const SurfaceLock lock(surface_);
        if (lock.ok()) {
            for (const PixelBox& box : drawn_)
                play(frame_, static_cast<std::uint32_t*>(surface_->pixels), w, h, surface_->pitch / 4, framePlan_, box);
            drawWhole_ = false;
        } else {
            drawn_.clear();
            drawWhole_ = true;
        }
    }
    layerRemade_ = false;
    if (keepsPicture_) std::swap(frame_, shown_);
    frame_.clear();
}

void RasterTarget::beginLayer(int width, int height) {
    if (!usable_ || width <= 0 || height <= 0) return;
    finishSegment();  // it may copy from the layer, and the drawing threads are wanted
    layerWidth_ = width;
    layerHeight_ = height;
    layer_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u);
    layerList_.clear();
    inLayer_ = true;
    layerRemade_ = true;
}

void RasterTarget::endLayer() {
    if (!inLayer_) return;
    inLayer_ = false;
    play(layerList_, layer_.data(), layerWidth_, layerHeight_, layerWidth_, layerPlan_);
    layerList_.clear();
}

void RasterTarget::drawLayer(int x, int y) {
    if (!usable_ || layer_.empty() || x < 0 || y < 0 || x + width() > layerWidth_ || y + height() > layerHeight_)
        return;
    recording().copy(layer_.data() + static_cast<std::ptrdiff_t>(y) * layerWidth_ + x, layerWidth_);
    startDrawing();
}

}  // namespace platform
