// Offscreen frames drawn in bands of rows on the drawing threads, the kept layer of still visuals, and
// frames recorded before they are drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>

#include "KeptFrame.h"
#include "TestFolder.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Renderer.h"
#include "platform/core/Scene.h"
#include "platform/core/Visual.h"
#include "platform/core/Widgets.h"
#include "platform/desktop/OffscreenFrame.h"
#include "platform/desktop/RasterTarget.h"
#include "platform/desktop/TextCache.h"
#include "platform/drawing/FrameRecorder.h"

namespace fs = std::filesystem;
using platform::Color;
using platform::Vec2;

namespace {

// A backdrop tile: a sky gradient, glows, shapes, and a few flakes that move with the clock.
class Backdrop final : public platform::Visual {
public:
    Backdrop() { stillLook = true; }
    void draw(platform::Canvas& c) const override {
        drawStill(c);
        drawMoving(c);
    }
    void drawStill(platform::Canvas& c) const override {
        c.fillRectGradient({{-6, -4}, {6, 4}}, {200, 120, 90, 255}, {30, 40, 110, 255});
        for (int i = 0; i < 6; ++i) {
            c.fillRect({{-5.5f + 1.9f * i, -3.5f}, {-4.6f + 1.9f * i, -0.5f + 0.4f * i}}, {60, 50, 90, 255});
            const Vec2 tri[3] = {{-5.0f + 1.9f * i, 1.5f}, {-4.0f + 1.9f * i, 0.2f}, {-6.0f + 1.9f * i, 0.2f}};
            const Color glow[3] = {{255, 220, 130, 160}, {255, 220, 130, 0}, {255, 220, 130, 0}};
            c.fillPolygonColored(tri, glow);
        }
        c.fillCircle({2.5f, 2.4f}, 0.7f, {255, 240, 220, 255});
    }
    void drawMoving(platform::Canvas& c) const override {
        const float t = static_cast<float>(engine().time().time());
        for (int i = 0; i < 5; ++i)
            c.fillCircle({-5.0f + 2.3f * i, 3.0f - std::fmod(t * 0.7f + i, 6.0f)}, 0.06f, {255, 255, 255, 220});
    }
    platform::Rect localBounds() const override { return {{-6, -4}, {6, 4}}; }
};

// Fighters stand in: translucent and opaque shapes over the backdrop.
class Figure final : public platform::Visual {
public:
    void draw(platform::Canvas& c) const override {
        c.fillCapsule({0, 0}, {0.3f, 1.1f}, 0.2f, 0.14f, {40, 90, 200, 200});
        c.fillCircle({0.3f, 1.4f}, 0.3f, {230, 180, 140, 255});
        c.strokeLine({-0.5f, -0.8f}, {0.4f, 0.2f}, 0.08f, {250, 250, 250, 255});
    }
    platform::Rect localBounds() const override { return {{-1, -1}, {1, 2}}; }
};

class BandedFrameTest : public ::testing::Test {
protected:
    fs::path folder = sidekick_test::uniqueTestFolder("sidekick-banded");
    std::unique_ptr<platform::Engine> engine;

    void SetUp() override {
        if (!fs::exists(platform::TextCache::resolveFontPath({})))
            GTEST_SKIP() << "no font at " << platform::TextCache::resolveFontPath({});
        platform::EngineConfig config;
        config.width = 500;
        config.height = 301;  // rows that split into uneven bands
        config.dataFolder = folder / "data";
        engine = std::make_unique<platform::Engine>(config);
        engine->registerScene("bands", [](platform::Scene& s) {
            auto& cam = s.createObject("camera");
            cam.transform().setLocalPosition({0.2f, 0.1f, -10});
            cam.add<platform::Camera>().orthographicSize = 3.01f;  // 50 pixels per unit
            for (int i = 0; i < 2; ++i) {
                auto& tile = s.createObject("tile" + std::to_string(i));
                tile.transform().setLocalPosition({-6.0f + 12.0f * i, 0, 0});
                tile.add<Backdrop>().sortingOrder = -10;
            }
            for (int i = 0; i < 7; ++i) {
                auto& f = s.createObject("figure" + std::to_string(i));
                f.transform().setLocalPosition({-4.0f + 1.3f * i, -1.5f + 0.2f * (i % 3), 0});
                f.transform().setLocalRotation(11.0f * i);
                f.add<Figure>();
            }
            auto& score = s.createObject("score");
            score.add<platform::UiRect>(Vec2{600, 120}, Vec2{0.5f, 1}, Vec2{0.5f, 1});
            score.add<platform::TextWidget>("SCORE: 1234", 80.0f);
            auto& bar = s.createObject("bar");
            bar.add<platform::UiRect>(Vec2{700, 60}, Vec2{0.5f, 0}, Vec2{0.5f, 0});
            bar.transform().setLocalPosition({0, 80, 0});
            auto& image = bar.add<platform::ImageWidget>(Color{60, 220, 90, 230});
            image.fillMethod = platform::FillMethod::Horizontal;
            image.trackColor = {0, 0, 0, 140};
            image.setFill(0.4f);
        });
        engine->loadScene("bands");
    }
    void TearDown() override {
        engine.reset();
        fs::remove_all(folder);
    }

    std::unique_ptr<platform::OffscreenFrame> openFrame(int bands) {
        auto frame = std::make_unique<platform::OffscreenFrame>();
        std::string error;
        EXPECT_TRUE(frame->open(engine->screenWidth(), engine->screenHeight(), {}, error)) << error;
        frame->setBands(bands);
        return frame;
    }
    void moveCamera(float x) { engine->activeScene()->find("camera")->transform().setLocalPosition({x, 0.1f, -10}); }
    // Pixels that differ between two frames, and by how much at most.
    static std::pair<int, int> difference(const platform::OffscreenFrame& a, const platform::OffscreenFrame& b) {
        int count = 0, worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const Color p = a.pixel(x, y), q = b.pixel(x, y);
                const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                if (d > 0) ++count;
                worst = std::max(worst, d);
            }
        return {count, worst};
    }
};

TEST_F(BandedFrameTest, BandsOnTheDrawingThreadsGiveTheSinglethreadPicturePixelForPixel) {
    auto single = openFrame(1);
    auto banded = openFrame(0);  // the default: bands on the drawing threads
    auto many = openFrame(9);
    ASSERT_GT(banded->target()->bands(), 1);
    // Several frames: the kept layer drawn, then moved with the camera, with the flakes moving on top.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        moveCamera(0.2f + 0.37f * static_cast<float>(i));
        engine->frame(1.0f / 60.0f);
        single->render(*engine);
        banded->render(*engine);
        many->render(*engine);
        EXPECT_EQ(difference(*single, *banded).first, 0);
        EXPECT_EQ(difference(*single, *many).first, 0);
    }
    EXPECT_TRUE(single->stats().layerReused) << "the camera moved within the layer's margin";
}

TEST_F(BandedFrameTest, AMovedKeptLayerLooksAsTheLayerDrawnAfreshThere) {
    auto kept = openFrame(0);
    kept->render(*engine);
    EXPECT_TRUE(kept->stats().layerRedrawn);
    // These camera moves are whole pixels, so only the layer's rounding may differ.
    for (float x : {0.2f + 0.5f, 0.2f - 0.8f}) {
        SCOPED_TRACE(x);
        moveCamera(x);
        kept->render(*engine);
        EXPECT_TRUE(kept->stats().layerReused);
        auto fresh = openFrame(0);
        fresh->render(*engine);
        EXPECT_TRUE(fresh->stats().layerRedrawn);
        const auto [count, worst] = difference(*kept, *fresh);
        EXPECT_LE(worst, 1);
        EXPECT_LT(count, kept->width() * kept->height() / 50);
    }
    // A still visual that changes (here: moves) has the layer drawn again.
    engine->activeScene()->find("tile0")->transform().setLocalPosition({-6.5f, 0, 0});
    kept->render(*engine);
    EXPECT_TRUE(kept->stats().layerRedrawn);
}

}  // namespace

using RecordedFrame = sidekick_test::KeptFrame;

TEST_F(BandedFrameTest, ARecordedFrameTellsAnUnchangedPictureAndReplaysAsDrawnDirectly) {
    auto direct = openFrame(0);  // also keeps the text library open
    RecordedFrame frame(engine->screenWidth(), engine->screenHeight());
    std::string error;
    ASSERT_TRUE(frame.raster.loadFont(platform::TextCache::resolveFontPath({}), error)) << error;

    frame.record(*engine);  // this frame draws the kept layer too; the next ones only put it on
    frame.recorder.replay();
    const std::uint64_t first = frame.record(*engine);
    frame.recorder.replay();
    direct->render(*engine);
    int differing = 0;
    for (int y = 0; y < direct->height(); ++y)
        for (int x = 0; x < direct->width(); ++x) {
            const Color a = direct->pixel(x, y), b = frame.pixel(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
        }
    EXPECT_EQ(differing, 0);

    EXPECT_EQ(frame.record(*engine), first) << "nothing changed: the same frame";
    auto* score = engine->activeScene()->find("score")->get<platform::TextWidget>();
    score->text = "SCORE: 1235";
    const std::uint64_t text = frame.record(*engine);
    EXPECT_NE(text, first);
    engine->activeScene()->find("figure3")->transform().setLocalPosition({0.4f, -1.5f, 0});
    EXPECT_NE(frame.record(*engine), text) << "a figure moved";
    engine->frame(0.5f);  // the flakes fall on
    EXPECT_NE(frame.record(*engine), text);
}

// A window's surface keeps its picture: each frame is drawn only where its drawing changed. A frame then
// shows exactly what drawing it whole shows, whatever changed: a pulsing button with its label, a moving
// figure, new text, nothing at all, the camera (and the kept layer with it), a still visual.
TEST_F(BandedFrameTest, AFrameDrawnOnlyWhereItChangedIsTheWholeFramePixelForPixel) {
    auto whole = openFrame(0);  // also keeps the text library open
    RecordedFrame kept(engine->screenWidth(), engine->screenHeight(), true);
    std::string error;
    ASSERT_TRUE(kept.loadFont(error)) << error;
    platform::Scene& scene = *engine->activeScene();

    const long long all = static_cast<long long>(kept.surface->w) * kept.surface->h;
    struct Step {
        const char* what;
        std::function<void()> change;
        bool part;  // drawn in part, not whole
    };
    const std::vector<Step> steps = {
        {"the first frame", [] {}, false},
        {"unchanged", [] {}, true},
        {"the score pulses",
         [&] {
             scene.find("score")->transform().setLocalScale({1.06f, 1.06f, 1});
         },
         true},
        {"and shrinks back",
         [&] {
             scene.find("score")->transform().setLocalScale({0.97f, 0.97f, 1});
         },
         true},
        {"the bar fills", [&] { scene.find("bar")->get<platform::ImageWidget>()->setFill(0.55f); }, true},
        {"a figure moves",
         [&] {
             scene.find("figure3")->transform().setLocalPosition({0.43f, -1.37f, 0});
         },
         true},
        {"two figures move apart",
         [&] {
             scene.find("figure0")->transform().setLocalPosition({-4.2f, -1.1f, 0});
             scene.find("figure6")->transform().setLocalRotation(40.0f);
         },
         true},
        {"new text", [&] { scene.find("score")->get<platform::TextWidget>()->text = "SCORE: 99"; }, true},
        {"the flakes fall", [&] { engine->frame(0.4f); }, true},
        {"the camera moves", [&] { moveCamera(0.61f); }, false},
        {"a still visual moves",
         [&] {
             scene.find("tile0")->transform().setLocalPosition({-6.5f, 0, 0});
         },
         false},
        {"the figure moves back",
         [&] {
             scene.find("figure3")->transform().setLocalPosition({0.1f, -1.5f, 0});
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        kept.draw(*engine);
        whole->render(*engine);
        if (step.part) EXPECT_LT(kept.drawnPixels(), all / 2);
        else EXPECT_EQ(kept.drawnPixels(), all);
        EXPECT_EQ(kept.differingFrom(*whole), 0);
    }
}
