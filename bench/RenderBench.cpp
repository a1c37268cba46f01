// Cost of drawing one busy 1920×1080 frame: tessellation alone, and the whole frame through the software
// rasterizer of offscreen frames and screenshots (a window's GPU renderer only does better).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Renderer.h"
#include "platform/core/Scene.h"
#include "platform/core/Visual.h"
#include "platform/core/Widgets.h"
#include "platform/desktop/OffscreenFrame.h"

namespace {

using platform::Color;
using platform::Vec2;

// A figure made of code-drawn parts, about as busy as a fighter: limbs, a head, a polygon, a line.
class Figure final : public platform::Visual {
public:
    // The kind is reduced modulo 4 in draw(), so callers can pass a running index: figures 0 to
    // 199 give fifty of each shape.
    explicit Figure(int kind) : kind_(kind) {}
    void draw(platform::Canvas& canvas) const override {
        const Color skin{230, 180, 140, 255}, cloth{40, 90, 200, 230};
        switch (kind_ % 4) {
            case 0:
                canvas.fillCapsule({0, 0}, {0.2f, 0.8f}, 0.12f, 0.09f, cloth);
                canvas.fillCapsule({0, 0}, {-0.25f, -0.7f}, 0.1f, 0.08f, cloth);
                canvas.fillCircle({0.1f, 1.0f}, 0.22f, skin);
                break;
            case 1: {
                // A concave outline, tips and notches in turn, so filling it takes more work than
                // a convex shape with as many corners.
                const Vec2 star[] = {{0, 0.5f},   {0.12f, 0.15f}, {0.48f, 0.15f},   {0.19f, -0.06f}, {0.3f, -0.4f},
                                     {0, -0.19f}, {-0.3f, -0.4f}, {-0.19f, -0.06f}, {-0.48f, 0.15f}, {-0.12f, 0.15f}};
                canvas.fillPolygon(star, {250, 210, 40, 255});
                break;
            }
            case 2:
                canvas.fillRoundedRect({{-0.5f, -0.3f}, {0.5f, 0.3f}}, 0.12f, {120, 60, 40, 200});
                canvas.fillEllipse({0, 0}, {0.4f, 0.2f}, {200, 200, 220, 255}, 20.0f);
                break;
            default: {
                const Vec2 path[] = {{-0.5f, 0}, {-0.2f, 0.3f}, {0.1f, -0.2f}, {0.5f, 0.2f}};
                canvas.strokePolyline(path, 0.06f, {255, 255, 255, 255});
                canvas.fillArc({0, 0}, 0.2f, 0.3f, 0.0f, 270.0f, {255, 80, 80, 255});
                break;
            }
        }
    }
    // One box serves all four kinds, so it has to hold the largest: the head of kind 0 reaches 1.0
    // + 0.22 = 1.22 upwards, its lower limb about -0.8 downwards, and the line of kind 3 about
    // 0.53 sideways. A shape made bigger in draw() needs this box made bigger too.
    platform::Rect localBounds() const override { return {{-0.6f, -0.8f}, {0.6f, 1.3f}}; }

private:
    int kind_;
};

// 200 figures spread over the view, a sky gradient, and a heads-up display: bars with fills and texts.
void buildBusyScene(platform::Scene& s) {
    auto& cam = s.createObject("camera");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.add<platform::Camera>().orthographicSize = 5.0f;
    for (int i = 0; i < 200; ++i) {
        auto& o = s.createObject("figure " + std::to_string(i));
        // Twenty columns by ten rows; the integer division i / 20 gives the row. Figure 47 is in
        // column 7 of row 2, at x = -8.5 + 6.3 = -2.2 and y = -4.0 + 1.7 = -2.3. The grid ends at
        // x = 8.6, y = 3.65.
        o.transform().setLocalPosition({-8.5f + (i % 20) * 0.9f, -4.0f + (i / 20) * 0.85f, 0});
        // Odd figures are mirrored, which also turns the winding of their triangles round. Since
        // odd indices are kinds 1 and 3, the star and the line are the mirrored shapes.
        o.transform().setLocalScale({i % 2 ? -1.0f : 1.0f, 1.0f, 1.0f});
        // Three orders against four shapes: the pattern repeats only after twelve figures, so each
        // shape turns up in each order and neighbours in a row differ in theirs.
        o.add<Figure>(i).sortingOrder = i % 3;
    }
    for (int i = 0; i < 6; ++i) {
        auto& bar = s.createObject("bar " + std::to_string(i));
        bar.add<platform::UiRect>(Vec2{360, 40}, Vec2{0, 1}, Vec2{0, 1});
        bar.transform().setLocalPosition({40, -40.0f - 60 * i, 0});
        auto& img = bar.add<platform::ImageWidget>(Color{60, 220, 90, 255});
        img.fillMethod = i % 2 ? platform::FillMethod::Horizontal : platform::FillMethod::Radial;
        img.trackColor = {0, 0, 0, 140};
        // Fills run from 0.15 to 0.9, so no bar is empty or full and each has both its track and
        // its fill to draw.
        img.setFill(0.15f * (i + 1));
    }
    for (int i = 0; i < 12; ++i) {
        auto& label = s.createObject("label " + std::to_string(i));
        label.add<platform::UiRect>(Vec2{500, 70}, Vec2{1, 1}, Vec2{1, 1});
        label.transform().setLocalPosition({-40, -40.0f - 80 * i, 0});
        // Label 0 is the score, which BM_SoftwareFrame1080p finds by its object name and rewrites;
        // renaming it breaks that benchmark.
        label.add<platform::TextWidget>(i == 0 ? "SCORE: 0" : "COMBO x" + std::to_string(i), 56.0f);
    }
}

// A 1920×1080 engine running the scene `build` makes; its data folder goes with it.
struct BenchEngine {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "sidekick-render-bench";
    std::unique_ptr<platform::Engine> engine;
    explicit BenchEngine(platform::Engine::SceneBuilder build = buildBusyScene) {
        platform::EngineConfig config;
        config.width = 1920;
        config.height = 1080;
        config.dataFolder = folder;
        engine = std::make_unique<platform::Engine>(config);
        // The scene has to be registered before loadScene() can find it by name. The builder is a
        // by-value parameter, so it can be moved on from here.
        engine->registerScene("bench", std::move(build));
        engine->loadScene("bench");
    }
    ~BenchEngine() {
        // Members are destroyed only after this body has run, so without the reset the engine
        // would still be alive while its data folder is deleted.
        engine.reset();
        std::filesystem::remove_all(folder);
    }
};

// Counts what it is given, draws nothing: the cost of walking the scene and tessellating.
class NullTarget final : public platform::RenderTarget {
public:
    // The same size as the engine's configuration, so shapes are tessellated at the scale of the
    // real 1080p frame.
    int width() const override { return 1920; }
    int height() const override { return 1080; }
    void drawTriangles(std::span<const platform::Vertex>, std::span<const int> indices) override {
        // Three indices make one triangle; vertices may be shared, so their number would not tell.
        triangles += indices.size() / 3;
    }
    void drawText(std::string_view, Vec2, float, Color, platform::TextAlign) override { ++texts; }
    // Gives any text a square of its height, so no font is needed and the cost of measuring glyphs
    // stays out of the timing.
    Vec2 measureText(std::string_view, float h) override { return {h, h}; }
    std::size_t triangles = 0;
    std::size_t texts = 0;
};

void BM_TessellateBusyFrame(benchmark::State& state) {
    BenchEngine busy;
    NullTarget target;
    platform::Canvas canvas(target);
    platform::SceneRenderer renderer;
    for (auto _ : state) {
        // Starting from zero in each iteration leaves the count of a single frame after the loop,
        // so the counter below needs no division.
        target.triangles = 0;
        renderer.render(*busy.engine, canvas);
        benchmark::DoNotOptimize(target.triangles);
    }
    state.counters["triangles"] = static_cast<double>(target.triangles);
    state.counters["visuals"] = static_cast<double>(renderer.stats().worldDrawn);
}
BENCHMARK(BM_TessellateBusyFrame)->Unit(benchmark::kMicrosecond);

void BM_SoftwareFrame1080p(benchmark::State& state) {
    BenchEngine busy;
    platform::OffscreenFrame frame;
    std::string error;
    if (!frame.open(1920, 1080, {}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Looked up once, outside the timed loop. The pointer stays good because the loop only draws:
    // no engine frame runs and no scene is loaded.
    auto* score = busy.engine->activeScene()->find("label 0")->get<platform::TextWidget>();
    int points = 0;
    for (auto _ : state) {
        score->text = "SCORE: " + std::to_string(points += 10);  // a new text every frame, as in a fight
        benchmark::DoNotOptimize(frame.render(*busy.engine));
    }
    // This count grows over all the renders, unlike the one NullTarget has reset, hence the
    // division by the iterations.
    state.counters["triangles"] = static_cast<double>(frame.trianglesDrawn()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SoftwareFrame1080p)->Unit(benchmark::kMillisecond);

// The floor: clearing and filling the background of a scene with nothing in it.
void BM_SoftwareEmptyFrame1080p(benchmark::State& state) {
    // Only a camera, at its default settings. Taking this time from that of BM_SoftwareFrame1080p
    // leaves roughly what the figures, bars and texts cost.
    BenchEngine empty([](platform::Scene& s) { s.createObject("camera").add<platform::Camera>(); });
    platform::OffscreenFrame frame;
    std::string error;
    if (!frame.open(1920, 1080, {}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(frame.render(*empty.engine));
}
BENCHMARK(BM_SoftwareEmptyFrame1080p)->Unit(benchmark::kMillisecond);

}  // namespace
