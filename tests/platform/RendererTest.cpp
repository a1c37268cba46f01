/*
 * Checks what the scene renderer hands to a render target. Each test builds a small scene in a
 * real engine, draws it once or twice into a RecordingTarget and compares the recorded colours,
 * areas, bounds and texts with numbers worked out by hand. Shapes get flat colours of their own,
 * since colour is how a recorded triangle is traced back to its object. World positions go through
 * the camera at 108 pixels per unit, while UI sizes are in units of a screen 1080 units high, so
 * at 1920×1080 one UI unit is one pixel.
 */
#include "platform/core/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "RecordingTarget.h"
#include "TestFolder.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Visual.h"
#include "platform/core/Widgets.h"

using platform::Canvas;
using platform::Color;
using platform::GameObject;
using platform::ImageWidget;
using platform::Rect;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;
using sidekick_test::RecordingTarget;

namespace {

// Fills its local bounds with one colour.
class BoxVisual final : public platform::Visual {
public:
    // The default box is one unit square around the object's position, which is 108×108 pixels
    // under the camera made by camera().
    BoxVisual(Color color, Rect bounds = {{-0.5f, -0.5f}, {0.5f, 0.5f}}) : color_(color), bounds_(bounds) {}
    void draw(Canvas& canvas) const override { canvas.fillRect(bounds_, color_); }
    Rect localBounds() const override { return bounds_; }

private:
    Color color_;
    Rect bounds_;
};

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};
constexpr Color kYellow{255, 255, 0, 255};
constexpr Color kMagenta{255, 0, 255, 255};
constexpr Color kGrey{90, 90, 90, 255};

class RendererTest : public ::testing::Test {
protected:
    std::filesystem::path folder = sidekick_test::uniqueTestFolder("sidekick-renderer");
    // The tests hold their engines in locals, which are destroyed when the test body ends, so the
    // data folder goes only after the engines using it.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // An engine running a scene made by `build`, `w`×`h` pixels.
    std::unique_ptr<platform::Engine> engineWith(std::function<void(Scene&)> build, int w = 1920, int h = 1080) {
        platform::EngineConfig config;
        config.width = w;
        config.height = h;
        config.dataFolder = folder;
        auto engine = std::make_unique<platform::Engine>(config);
        // The scene has to be registered before it can be loaded by name. The tests use
        // activeScene() as soon as this returns, so they count on `build` having run by then.
        engine->registerScene("test", std::move(build));
        engine->loadScene("test");
        return engine;
    }

    // With the default position the world origin falls on the screen centre, pixel (960, 540) at
    // 1920×1080, and world y up becomes pixel y down.
    static GameObject& camera(Scene& scene, Vec3 position = {0, 0, -10}) {
        auto& object = scene.createObject("camera");
        object.transform().setLocalPosition(position);
        auto& cam = object.add<platform::Camera>();
        // The size is half the visible height: 1080 / (2 × 5) = 108.
        cam.orthographicSize = 5.0f;  // 108 pixels per unit on a 1080-pixel screen
        // Differs from the black drawn when there is no camera, so a test can tell which
        // background it got.
        cam.background = {1, 2, 3, 255};
        return object;
    }
    static GameObject& box(Scene& scene, const char* name, Color color, Vec3 at, int order = 0) {
        auto& object = scene.createObject(name);
        object.transform().setLocalPosition(at);
        object.add<BoxVisual>(color).sortingOrder = order;
        return object;
    }
    // A plain rectangle of `size` UI units, centred on the screen when it has no parent. Siblings
    // are drawn in the order they were created.
    static GameObject& image(Scene& scene, const char* name, Vec2 size, Color color, GameObject* parent = nullptr) {
        auto& object = scene.createObject(name, parent);
        object.add<platform::UiRect>(size);
        object.add<ImageWidget>(color, ImageWidget::Shape::Rect);
        return object;
    }

    // Each call records into a new target, so a result holds one picture and two calls can be
    // compared. The size is taken from the engine to keep the target and the layout in step.
    RecordingTarget draw(platform::Engine& engine) {
        RecordingTarget target(engine.screenWidth(), engine.screenHeight());
        Canvas canvas(target);
        renderer.render(engine, canvas);
        return target;
    }
    // A member rather than a local of draw(), so that a test can read stats() after drawing.
    platform::SceneRenderer renderer;
};

TEST_F(RendererTest, WorldDrawsBySortingOrderThenCreationAndLeavesOutWhatIsNotOnScreen) {
    auto engine = engineWith([](Scene& s) {
        camera(s);
        // Created first but with order 1, so it must come after the green box, which has order 0.
        box(s, "late but on top", kRed, {0, 0, 0}, 1);
        box(s, "first", kGreen, {1, 0, 0});
        box(s, "second", kBlue, {2, 0, 0});
        box(s, "hidden", kYellow, {0, 1, 0}).setActive(false);
        box(s, "invisible", kYellow, {0, 2, 0}).get<BoxVisual>()->visible = false;
        // The view reaches 960 / 108, about 8.9 units, to either side of the centre, so x = 100 is
        // well outside.
        box(s, "far away", kYellow, {100, 0, 0});
        auto& panel = s.createObject("panel");
        panel.add<platform::UiRect>();
        auto& inPanel = s.createObject("drawn with the ui", &panel);
        // Order -5 would put it before the world boxes if it were sorted with them; below a UiRect
        // it is drawn in the UI pass, after the world.
        inPanel.add<BoxVisual>(kMagenta).sortingOrder = -5;
    });
    Scene& scene = *engine->activeScene();
    // Destroyed with no frame run before drawing: blue must be missing from the very next picture.
    scene.destroy(*scene.find("second"));

    const RecordingTarget target = draw(*engine);
    // Background, world by sorting order, then UI. None of the yellow boxes may appear, whether
    // inactive, invisible or off screen.
    const std::vector<Color> expected{{1, 2, 3, 255}, kGreen, kRed, kMagenta};
    EXPECT_EQ(target.colourRuns(), expected);
    EXPECT_EQ(renderer.stats().worldDrawn, 2u);
    // Only the far box counts as culled; the inactive and the invisible one are in neither count.
    EXPECT_EQ(renderer.stats().worldCulled, 1u);
}

TEST_F(RendererTest, WorldPassMapsThroughTheCameraWithShakeFacingAndRotation) {
    auto engine = engineWith([](Scene& s) {
        // The offset is added to the camera's position: 2 + 0.5 puts the eye at x = 2.5.
        camera(s, {2, 1, -10}).get<platform::Camera>()->viewOffset = {0.5f, 0.0f};
        auto& facingLeft = s.createObject("facing left");
        facingLeft.transform().setLocalPosition({3, 1, 0});
        // The negative x scale mirrors the local span 0..1 about the object's x = 3, giving world
        // x 2..3, so the box lands on both sides of the eye.
        facingLeft.transform().setLocalScale({-1, 1, 1});
        facingLeft.add<BoxVisual>(kRed, Rect{{0.0f, -0.5f}, {1.0f, 0.5f}});
        auto& turned = s.createObject("turned");
        turned.transform().setLocalPosition({2.5f, 1, 0});
        // Degrees, counter-clockwise: the bar's local +x axis turns into world +y. The object
        // stands exactly at the eye, so one end of the bar is on the screen centre.
        turned.transform().setLocalRotation(90.0f);
        turned.add<BoxVisual>(kBlue, Rect{{0.0f, -0.1f}, {2.0f, 0.1f}});
    });
    const RecordingTarget target = draw(*engine);
    // The eye is at (2.5, 1): the screen centre. The mirrored box spans world x 2..3, y 0.5..1.5.
    const Rect red = target.boundsOf(kRed);
    EXPECT_NEAR(red.min.x, 960 - 0.5f * 108, 1e-2f);
    EXPECT_NEAR(red.max.x, 960 + 0.5f * 108, 1e-2f);
    EXPECT_NEAR(red.min.y, 540 - 0.5f * 108, 1e-2f);
    EXPECT_NEAR(red.max.y, 540 + 0.5f * 108, 1e-2f);
    // Turned a quarter counter-clockwise, the bar points up from the centre (pixels: y decreasing).
    const Rect blue = target.boundsOf(kBlue);
    // Two units of length at 108 pixels reach from y = 540 up to 324; the thickness of 0.2 units
    // is now the width, 21.6 pixels.
    EXPECT_NEAR(blue.min.y, 540 - 2 * 108, 1e-2f);
    EXPECT_NEAR(blue.max.y, 540, 1e-2f);
    EXPECT_NEAR(blue.max.x - blue.min.x, 0.2f * 108, 1e-2f);
}

TEST_F(RendererTest, WithoutCameraOrSceneOnlyTheUiAndBackgroundAreDrawn) {
    auto engine = engineWith([](Scene& s) {
        box(s, "world", kRed, {0, 0, 0});
        image(s, "button", {100, 100}, kGreen);
    });
    RecordingTarget target = draw(*engine);
    // With no camera the background falls back to opaque black and the red world box is left out,
    // while the UI needs no camera.
    const std::vector<Color> expected{{0, 0, 0, 255}, kGreen};
    EXPECT_EQ(target.colourRuns(), expected);

    platform::EngineConfig config;
    config.dataFolder = folder;
    // No scene is registered or loaded here, so the renderer has to cope with an engine that has
    // no active scene.
    platform::Engine empty(config);
    target = draw(empty);
    EXPECT_EQ(target.triangles.size(), 2u);  // the background
}

TEST_F(RendererTest, ImageFillsDrawTheFilledPartOverTheTrack) {
    // A 200×100 box at the screen centre: pixels x 860..1060, y 490..590 (1 pixel per unit at 1080p).
    struct Case {
        const char* name;
        ImageWidget::Shape shape;
        platform::FillMethod method;
        // Passed to setFill() as a fraction from 0 to 1; the track takes the rest of the shape.
        // With no fill method it has no effect and the whole shape is drawn.
        float fill;
        float fillArea;  // pixels²
        float trackArea;
        Rect fillWithin;  // pixels
        Rect trackWithin;
    };
    using F = platform::FillMethod;
    using S = ImageWidget::Shape;
    const Rect whole{{860, 490}, {1060, 590}};
    // π times the half axes 100 and 50, about 15708.
    const float ellipse = platform::kPi * 100 * 50;
    // A corner of radius 18 loses the square 18² less a quarter circle; the four together lose (4
    // − π) × 18², about 278, leaving about 19722. The cases do not set a radius, so this depends
    // on the widget's default.
    const float rounded = 20000 - (4 - platform::kPi) * 18 * 18;
    // Areas follow from the cut. A horizontal fill of 0.25 ends at x = 860 + 50 = 910 and covers
    // 50 × 100 = 5000. A radial fill runs clockwise from the top, so a quarter is the upper right
    // 100×50 and three quarters leave the upper left for the track. The rounded bar at 40% is cut
    // at x = 940, and each part keeps two round corners, losing half of the four-corner amount,
    // about 139.
    const Case cases[] = {
        // clang-format off
        {"no fill method", S::Rect, F::None, 0.3f, 20000, 0, whole, {}},
        {"horizontal: the left part", S::Rect, F::Horizontal, 0.25f, 5000, 15000, {{860, 490}, {910, 590}},
         {{910, 490}, {1060, 590}}},
        {"vertical: the bottom part", S::Rect, F::Vertical, 0.3f, 6000, 14000, {{860, 560}, {1060, 590}},
         {{860, 490}, {1060, 560}}},
        {"radial quarter from 12 o'clock", S::Rect, F::Radial, 0.25f, 5000, 15000, {{960, 490}, {1060, 540}}, whole},
        {"radial three quarters", S::Rect, F::Radial, 0.75f, 15000, 5000, whole, {{860, 490}, {960, 540}}},
        {"radial half of a circle", S::Circle, F::Radial, 0.5f, ellipse / 2, ellipse / 2, {{960, 490}, {1060, 590}},
         {{860, 490}, {960, 590}}},
        {"empty bar", S::RoundedRect, F::Horizontal, 0.0f, 0, rounded, {}, whole},
        {"full bar", S::RoundedRect, F::Horizontal, 1.0f, rounded, 0, whole, {}},
        {"rounded bar at 40%", S::RoundedRect, F::Horizontal, 0.4f, 8000 - (4 - platform::kPi) * 18 * 9,
         12000 - (4 - platform::kPi) * 18 * 9, {{860, 490}, {940, 590}}, {{940, 490}, {1060, 590}}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = engineWith([&](Scene& s) {
            auto& bar = image(s, "bar", {200, 100}, kRed);
            auto* widget = bar.get<ImageWidget>();
            widget->shape = c.shape;
            widget->fillMethod = c.method;
            widget->setFill(c.fill);
            widget->trackColor = kGrey;
        });
        const RecordingTarget target = draw(*engine);
        // One percent allows for curves drawn as straight-edged triangles; the extra half pixel²
        // gives a margin where nothing is expected.
        EXPECT_NEAR(target.areaOf(kRed), c.fillArea, c.fillArea * 0.01f + 0.5f);
        EXPECT_NEAR(target.areaOf(kGrey), c.trackArea, c.trackArea * 0.01f + 0.5f);
        for (auto [colour, within] : {std::pair{kRed, c.fillWithin}, std::pair{kGrey, c.trackWithin}}) {
            // A part with no area has no bounds to compare, and the area checks above have already
            // covered it.
            if (target.areaOf(colour) == 0.0f) continue;
            const Rect b = target.boundsOf(colour);
            // These checks only keep the part from reaching too far; that it is not too small
            // follows from its area.
            EXPECT_GE(b.min.x, within.min.x - 0.01f);
            EXPECT_LE(b.max.x, within.max.x + 0.01f);
            EXPECT_GE(b.min.y, within.min.y - 0.01f);
            EXPECT_LE(b.max.y, within.max.y + 0.01f);
        }
    }
}

TEST_F(RendererTest, UiDrawsParentsBeforeChildrenWithGroupAlphaAndSkipsInactiveSubtrees) {
    auto engine = engineWith(
        [](Scene& s) {
            auto& panel = image(s, "panel", {600, 400}, kBlue);
            // Applies to everything below the panel, text and BoxVisual included: 255 × 0.5 rounds
            // to 128. The red image has no parent and stays opaque.
            panel.add<platform::GroupAlpha>().alpha = 0.5f;
            auto& label = s.createObject("label", &panel);
            label.add<platform::UiRect>(Vec2{400, 100}, Vec2{0, 1}, Vec2{0, 1});
            auto& text = label.add<platform::TextWidget>("SCORE: 7\nHIGHSCORE: 9", 60.0f);
            text.align = platform::TextAlign::Left;
            auto& off = image(s, "closed", {50, 50}, kYellow, &panel);
            off.setActive(false);
            // Active itself, but below an inactive parent: yellow must be missing for both.
            image(s, "under the closed one", {10, 10}, kYellow, &off);
            auto& badge = s.createObject("badge", &panel);
            badge.add<platform::UiRect>(Vec2{10, 10}, Vec2{0, 0}, Vec2{0.5f, 0.5f});
            badge.transform().setLocalScale({2, 2, 1});
            badge.add<BoxVisual>(kGreen);  // a 1×1 box in rect units: 2×2 reference units
            image(s, "on top", {10, 10}, kRed);
        },
        1280, 720);
    const RecordingTarget target = draw(*engine);
    // Black comes first because there is no camera. The badge follows its panel, and red, created
    // last without a parent, follows the panel's whole subtree. Texts are recorded apart and do
    // not show in these runs.
    const std::vector<Color> expected{{0, 0, 0, 255}, kBlue.withAlpha(128), kGreen.withAlpha(128), kRed};
    EXPECT_EQ(target.colourRuns(), expected);

    // Reference 1280×720 → 2/3 pixel per unit. The panel spans x 340..940 units; the label sits in its top-left.
    ASSERT_EQ(target.texts.size(), 2u);
    // One widget gives two text calls; the shadow comes first so that the text lies over it.
    const auto& shadow = target.texts[0];
    const auto& text = target.texts[1];
    EXPECT_EQ(text.text, "SCORE: 7\nHIGHSCORE: 9");
    EXPECT_EQ(text.align, platform::TextAlign::Left);
    // 60 units × 2/3.
    EXPECT_NEAR(text.pixelHeight, 40.0f, 1e-3f);
    // The screen is 1280 × 1.5 = 1920 units wide; its middle, 960, less half the panel, 300, is
    // 660 units or 440 pixels. Left-aligned text is placed at the label's left edge.
    EXPECT_NEAR(text.position.x, (1280.0f * 1.5f / 2 - 300) * 2 / 3, 0.01f);
    // The panel's top is 540 + 200 = 740 units above the bottom, so 340 below the top; half the
    // label's height makes 390 units, 260 pixels.
    EXPECT_NEAR(text.position.y, (1080.0f - 740 + 50) * 2 / 3, 0.01f);  // the rect's middle, y down
    EXPECT_EQ(text.color, (Color{255, 255, 255, 128}));
    EXPECT_GT(shadow.position.x, text.position.x);
    EXPECT_GT(shadow.position.y, text.position.y);  // down and to the right
    EXPECT_EQ(shadow.color.r, 0);
    // The scale doubles the unit box to 2×2 units, and one square unit is (2/3)² = 4/9 pixel²,
    // about 1.78 in all.
    EXPECT_NEAR(target.areaOf(kGreen.withAlpha(128)), 2 * 2 * (4.0f / 9), 1e-3f);
}

TEST_F(RendererTest, PressedControlsLookPressed) {
    auto engine = engineWith([](Scene& s) {
        image(s, "button", {200, 100}, {200, 100, 50, 255}).add<platform::Control>();
    });
    RecordingTarget target = draw(*engine);
    EXPECT_NEAR(target.areaOf({200, 100, 50, 255}), 20000, 1);

    auto* control = engine->activeScene()->find("button")->get<platform::Control>();
    // No frame is run between the click and the next picture, so the pressed look has to show at
    // once.
    ASSERT_TRUE(control->click());
    target = draw(*engine);
    ASSERT_EQ(target.colourRuns().size(), 2u);
    // Run 0 is the background. The pressed colour is read from the picture, so the test asks only
    // for a darker and smaller button, not for exact amounts.
    const Color pressed = target.colourRuns()[1];
    EXPECT_LT(pressed.r, 200);
    EXPECT_LT(pressed.g, 100);
    const float area = target.areaOf(pressed);
    // Between 80% and 95% of the area means sides scaled to somewhere between about 0.89 and 0.97.
    EXPECT_LT(area, 20000 * 0.95f);
    EXPECT_GT(area, 20000 * 0.8f);
    EXPECT_NEAR(target.boundsOf(pressed).center().x, 960, 0.01f);  // shrunk about its own centre
}

}  // namespace
