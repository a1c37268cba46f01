#include "platform/core/Widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "TestFolder.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/UiPlacement.h"

using platform::Rect;
using platform::Vec2;
using platform::Vec3;

namespace {

class UiLayoutTest : public ::testing::Test {
protected:
    // Set while gtest constructs the fixture, when the running test is already known, so the path
    // carries the test's name. Engines are locals of the test bodies and are gone before TearDown
    // removes the folder.
    std::filesystem::path folder = sidekick_test::uniqueTestFolder("sidekick-ui");
    void TearDown() override { std::filesystem::remove_all(folder); }
    platform::EngineConfig config(int w, int h) {
        platform::EngineConfig c;
        c.width = w;
        c.height = h;
        c.dataFolder = folder;
        return c;
    }
};

TEST_F(UiLayoutTest, AnchoredRectsLandRightOnWideAndTallScreens) {
    struct Case {
        const char* name;
        Vec2 size, anchor, pivot, position;
        // Expected rectangle; x values may be given from the right edge (negative: width + x).
        Rect expected;
    };
    // The lower-left corner is anchor * screen + position - pivot * size. For the top-right case y
    // is 1080 - 10 - 100 = 970, and the upper edge is 970 + 100 = 1070.
    const Case cases[] = {
        {"bottom-left corner", {100, 50}, {0, 0}, {0, 0}, {20, 30}, {{20, 30}, {120, 80}}},
        {"top-right corner", {200, 100}, {1, 1}, {1, 1}, {-10, -10}, {{-210, 970}, {-10, 1070}}},
        {"bottom-right corner", {300, 120}, {1, 0}, {1, 0}, {0, 0}, {{-300, 0}, {0, 120}}},
        {"top edge, centred pivot", {400, 100}, {0.5f, 1}, {0.5f, 0.5f}, {0, -60}, {{-200, 970}, {200, 1070}}},
    };
    // The last two screens are not 1080 pixels high, so pixels and reference units differ there:
    // 1280x720 is still 1920 units wide at 0.667 pixels a unit, and 2532x1170 is about 2337 units
    // wide.
    for (Vec2 screen : {Vec2{1920, 1080}, Vec2{2340, 1080}, Vec2{1280, 720}, Vec2{2532, 1170}}) {
        platform::Engine engine(config(static_cast<int>(screen.x), static_cast<int>(screen.y)));
        platform::Scene scene(engine, "ui");
        const float width = 1080.0f * screen.x / screen.y;
        EXPECT_NEAR(platform::UiRect::referenceSize(engine).x, width, 1e-2f);
        EXPECT_NEAR(platform::UiRect::pixelsPerUnit(engine), screen.y / 1080.0f, 1e-6f);
        const Vec2 mid = platform::UiRect::pixelsToReference(engine, screen * 0.5f);
        EXPECT_NEAR(mid.x, width / 2.0f, 1e-2f);
        EXPECT_NEAR(mid.y, 540.0f, 1e-2f);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
            auto& object = scene.createObject(c.name);
            object.add<platform::UiRect>(c.size, c.anchor, c.pivot);
            object.transform().setLocalPosition({c.position.x, c.position.y, 0});
            const Rect r = object.get<platform::UiRect>()->referenceRect();
            // The "top edge" case places a centred box; its x values are around the screen centre.
            const float base = c.anchor.x == 1.0f ? width : (c.anchor.x == 0.5f ? width / 2.0f : 0.0f);
            // Only x needs a base, since the reference height is the same on every screen. On
            // 1920x1080 the top-edge box is expected from 960 - 200 = 760 to 1160.
            EXPECT_NEAR(r.min.x, base + c.expected.min.x, 1e-2f);
            EXPECT_NEAR(r.max.x, base + c.expected.max.x, 1e-2f);
            EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-2f);
            EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-2f);
        }
    }
}

TEST_F(UiLayoutTest, ChildrenLayOutInsideTheirParentsScaledRectangle) {
    platform::Engine engine(config(1920, 1080));
    platform::Scene scene(engine, "ui");
    auto& panel = scene.createObject("panel");
    panel.add<platform::UiRect>(Vec2{400, 200});
    panel.transform().setLocalScale({2, 2, 1});  // a pop: the panel and what it holds grow about its centre
    auto& badge = scene.createObject("badge", &panel);
    badge.add<platform::UiRect>(Vec2{50, 50}, Vec2{0, 0}, Vec2{0, 0});
    badge.transform().setLocalPosition({10, 10, 0});
    badge.add<platform::Control>();

    // With no anchor or pivot given the panel sits at the screen centre (960, 540). Scaled by 2 it
    // measures 800x400, so it reaches 400 units to each side and 200 up and down.
    const Rect p = panel.get<platform::UiRect>()->referenceRect();
    EXPECT_EQ(p.min, (Vec2{560, 340}));
    EXPECT_EQ(p.max, (Vec2{1360, 740}));
    // The parent's scale applies to both the offset and the size: from the panel's corner (560,
    // 340), 10 units become 20 and the 50-unit side becomes 100.
    const Rect b = badge.get<platform::UiRect>()->referenceRect();
    EXPECT_EQ(b.min, (Vec2{580, 360}));
    EXPECT_EQ(b.max, (Vec2{680, 460}));

    auto* control = badge.get<platform::Control>();
    // Hit points are in reference units too: x 600 lies within the badge's 580 to 680, while 700
    // is past its right edge though still over the panel.
    EXPECT_TRUE(control->hitTest({600, 400}));
    EXPECT_FALSE(control->hitTest({700, 400}));
    EXPECT_FALSE(panel.add<platform::Control>().hitTest({-5, -5}));

    // Mirrored by a negative scale, the rectangle stays a proper one (min below max).
    badge.transform().setLocalScale({-1, 1, 1});
    // The pivot is the badge's left edge at x 580, so mirroring makes it extend left towards 480.
    // The corners must be swapped for min to stay below max.
    const Rect m = badge.get<platform::UiRect>()->referenceRect();
    EXPECT_LT(m.min.x, m.max.x);
    EXPECT_NEAR(m.width(), 100.0f, 1e-4f);
}

TEST_F(UiLayoutTest, AStageShrinksToFitANarrowScreenAndABoxCanGrowWithTheScreen) {
    // A stage 1800 x 600 units across the middle, a child card at its right end; a score box half the screen
    // wide less 300 units.
    struct Case {
        int width, height;
        float scale;      // of the stage and all on it
        float cardRight;  // the card's right edge, reference units
        float scoreWidth;
    };
    const Case cases[] = {
        // clang-format off
        {2340, 1080, 1.0f, 1170.0f + 900.0f, 870.0f},                  // wide enough: as laid out
        {1920, 1080, 1.0f, 960.0f + 900.0f, 660.0f},
        {1440, 1080, 0.8f, 720.0f + 720.0f, 420.0f},                   // 4:3: shrunk to the screen's width
        {1000, 1000, 1080.0f * 1.0f / 1800.0f, 540.0f + 540.0f, 240.0f},  // square: its width is 1080 units
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        platform::Engine engine(config(c.width, c.height));
        platform::Scene scene(engine, "ui");
        auto& stage = scene.createObject("stage");
        stage.add<platform::UiRect>(Vec2{1800, 600}).shrinkToFit = true;
        auto& card = scene.createObject("card", &stage);
        card.add<platform::UiRect>(Vec2{200, 300}, Vec2{1, 0.5f}, Vec2{1, 0.5f});
        auto& score = scene.createObject("score");
        auto& scoreRect = score.add<platform::UiRect>(Vec2{300, 100}, Vec2{0, 1}, Vec2{0, 1});
        scoreRect.widthShare = 0.5f;
        EXPECT_NEAR(stage.get<platform::UiRect>()->referenceScale().x, c.scale, 1e-4f);
        EXPECT_NEAR(card.get<platform::UiRect>()->referenceScale().y, c.scale, 1e-4f);
        const Rect cardRect = card.get<platform::UiRect>()->referenceRect();
        EXPECT_NEAR(cardRect.max.x, c.cardRight, 0.05f);
        EXPECT_NEAR(cardRect.height(), 300.0f * c.scale, 0.05f);
        EXPECT_NEAR(scoreRect.referenceRect().width(), c.scoreWidth, 0.05f);
        EXPECT_NEAR(scoreRect.referenceRect().height(), 100.0f, 1e-3f);
    }
}

TEST_F(UiLayoutTest, ControlsClickOnlyWhenInteractableActiveAliveAndTheirGroupAllows) {
    platform::Engine engine(config(1920, 1080));
    platform::Scene scene(engine, "ui");
    auto& parent = scene.createObject("menu");
    auto& button = scene.createObject("button", &parent);
    int clicks = 0;
    auto& control = button.add<platform::Control>([&] { ++clicks; });

    EXPECT_TRUE(control.click());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(control.showsPress());
    for (int i = 0; i < 10; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_FALSE(control.showsPress()) << "the pressed look lasts 0.15 s of real time";

    control.interactable = false;
    EXPECT_FALSE(control.click());
    control.interactable = true;
    parent.setActive(false);
    EXPECT_FALSE(control.click());
    parent.setActive(true);
    // A panel on its way out: its group turns its controls off, and back on.
    auto& group = parent.add<platform::GroupAlpha>();
    group.interactable = false;
    EXPECT_FALSE(control.takesInput());
    EXPECT_FALSE(control.click());
    group.interactable = true;
    EXPECT_TRUE(control.click());
    EXPECT_EQ(clicks, 2);
    for (int i = 0; i < 10; ++i) engine.frame(1.0f / 60.0f);
    scene.destroy(button);
    EXPECT_FALSE(control.click());
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(control.showsPress());

    auto& other = scene.createObject("no action");
    EXPECT_TRUE(other.add<platform::Control>().click());  // no action bound: still a click
}

TEST(ImageWidgetTest, FillIsClampedToZeroToOne) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float in, out;
    } cases[] = {{0.25f, 0.25f},        {-0.5f, 0.0f}, {1.5f, 1.0f},
                 {inf, 1.0f},           {-inf, 0.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 {0.999999f, 0.999999f}};
    for (const auto& c : cases) {
        platform::ImageWidget image;
        image.setFill(c.in);
        EXPECT_EQ(image.fill(), c.out) << c.in;
    }
}

// A world effect put on the UI lands on its marker whatever the root's origin, raised by world units
// converted at the camera's zoom; the world point under a marker is where the camera shows it.
TEST_F(UiLayoutTest, EffectsGoOnTheUiAtTheirMarkerAndMarkersMapToTheWorldPointUnderThem) {
    platform::Engine engine(config(1920, 1080));
    platform::Scene scene(engine, "ui");
    scene.createObject("camera").add<platform::Camera>().orthographicSize = 5.0f;  // 108 units a world unit
    auto& root = scene.createObject("root");
    root.add<platform::UiRect>(Vec2{800, 400});  // centred: its origin is (560, 340)
    auto& marker = scene.createObject("marker", &root);
    marker.add<platform::UiRect>(Vec2{40, 40});
    marker.transform().setLocalPosition({216, -108, 0});  // 2 world units right of the centre, 1 down

    // The marker's centre is (1176, 432), which is (216, -108) from the screen centre. Divided by
    // 108 units a world unit that gives (2, -1).
    const Vec3 under = platform::worldPointUnder(marker);
    EXPECT_NEAR(under.x, 2.0f, 1e-4f);
    EXPECT_NEAR(under.y, -1.0f, 1e-4f);
    EXPECT_EQ(under.z, 0.0f);

    // A raise of 1.5 adds 162 units, taking the expected centre from y 432 to 594. The first
    // effect is still under the root in the second round, so the new one must be placed after it.
    for (float raise : {0.0f, 1.5f}) {
        SCOPED_TRACE(raise);
        auto& effect = scene.createObject("effect");
        effect.add<platform::UiRect>(Vec2{100, 100});
        platform::placeOnUi(effect, root, marker, raise);
        EXPECT_EQ(effect.parent(), &root);
        EXPECT_EQ(root.children().back(), &effect) << "drawn over the root's other children";
        const Rect r = effect.get<platform::UiRect>()->referenceRect();
        EXPECT_NEAR(r.center().x, 960.0f + 216.0f, 1e-3f);
        EXPECT_NEAR(r.center().y, 540.0f - 108.0f + 108.0f * raise, 1e-3f);
    }

    auto& plain = scene.createObject("plain");  // no UiRect: neither moved nor adopted
    plain.transform().setLocalPosition({3, 4, 0});
    platform::placeOnUi(plain, root, marker);
    EXPECT_EQ(plain.parent(), nullptr);
    EXPECT_EQ(platform::worldPointUnder(plain).x, 3.0f) << "an object without a UiRect stays where it is";
}

}  // namespace
