/*
 * Renders a small known scene off screen, saves it as a PNG, reads the file back and compares
 * single pixels with positions worked out from the layout. The fixture supplies a temporary folder
 * and an engine with a camera, a disc, a panel and a title. Other tests cover a letterboxed
 * window, failures that must be reported as text, and the limits of the text cache.
 */
#include "platform/desktop/Screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Visual.h"
#include "platform/core/Widgets.h"
#include "platform/desktop/OffscreenFrame.h"
#include "platform/desktop/SdlRenderTarget.h"

namespace fs = std::filesystem;
using platform::Color;

namespace {

class RedDisc final : public platform::Visual {
public:
    // One world unit in radius, which makes 36 pixels in a 640×360 picture.
    void draw(platform::Canvas& canvas) const override { canvas.fillCircle({0, 0}, 1.0f, {220, 30, 30, 255}); }
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<png_byte> rgba;
    // Rows are stored top to bottom, four bytes per pixel: (320, 180) in a 640-wide image starts
    // at byte (180 * 640 + 320) * 4 = 462080. Coordinates are not checked, so they must lie inside
    // the image.
    Color at(int x, int y) const {
        const png_byte* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Returns false if the file cannot be opened or decoded; the contents of the output are then not
// to be used.
bool readPng(const fs::path& path, Image& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.string().c_str())) return false;
    // The format must be set between the two read calls: it tells libpng what to convert to, and
    // PNG_IMAGE_SIZE below depends on it.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
}

// Compares red, green and blue separately and ignores alpha. With the default tolerance 220
// matches 217 but not 216.
bool near(Color a, Color b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class ScreenshotTest : public ::testing::Test {
protected:
    fs::path folder = sidekick_test::uniqueTestFolder("sidekick-screenshot");
    void SetUp() override {
        // Made before the font check, so the folder exists even for a skipped test, and TearDown
        // removes it in both cases.
        fs::create_directories(folder);
        // The renderer needs a font file, so a machine without one skips these tests instead of
        // failing them.
        if (!fs::exists(platform::SdlRenderTarget::resolveFontPath({})))
            GTEST_SKIP() << "no font at " << platform::SdlRenderTarget::resolveFontPath({});
    }
    void TearDown() override { fs::remove_all(folder); }

    // 640×360: 36 pixels per world unit, a third of a pixel per UI unit.
    std::unique_ptr<platform::Engine> makeEngine(int width = 640, int height = 360) {
        platform::EngineConfig config;
        config.width = width;
        config.height = height;
        config.dataFolder = folder / "data";
        auto engine = std::make_unique<platform::Engine>(config);
        engine->registerScene("shot", [](platform::Scene& s) {
            auto& cam = s.createObject("camera");
            cam.transform().setLocalPosition({0, 0, -10});
            cam.add<platform::Camera>().background = {20, 40, 60, 255};
            s.createObject("disc").add<RedDisc>();
            auto& panel = s.createObject("panel");
            // Placed from the bottom left corner. At a third of a pixel per unit, x runs from 50 /
            // 3 to 250 / 3, about 17 to 83; y is measured upwards, so the rows are 360 - 150 / 3 =
            // 310 to 360 - 50 / 3 = 343.
            panel.add<platform::UiRect>(platform::Vec2{200, 100}, platform::Vec2{0, 0}, platform::Vec2{0, 0});
            panel.transform().setLocalPosition({50, 50, 0});
            panel.add<platform::ImageWidget>(Color{40, 200, 90, 255}, platform::ImageWidget::Shape::Rect);
            auto& title = s.createObject("title");
            // Hangs from the middle of the top edge: 900 × 200 units become 300 × 66 pixels, so it
            // covers x 170 to 470 and the top 66 rows.
            title.add<platform::UiRect>(platform::Vec2{900, 200}, platform::Vec2{0.5f, 1}, platform::Vec2{0.5f, 1});
            title.add<platform::TextWidget>("SIDEKICK", 150.0f).shadow = false;
        });
        engine->loadScene("shot");
        return engine;
    }
};

TEST_F(ScreenshotTest, WritesTheWorldAndUiIntoAPng) {
    auto engine = makeEngine();
    const fs::path png = folder / "shot.png";
    std::string error;
    ASSERT_TRUE(platform::writeScreenshot(*engine, png, {}, error)) << error;

    Image image;
    ASSERT_TRUE(readPng(png, image));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 360);
    EXPECT_TRUE(near(image.at(320, 180), {220, 30, 30, 255}));       // the disc's centre
    EXPECT_TRUE(near(image.at(320 + 30, 180), {220, 30, 30, 255}));  // inside its 36-pixel radius
    EXPECT_TRUE(near(image.at(320 + 40, 180), {20, 40, 60, 255}));   // just outside it
    EXPECT_TRUE(near(image.at(50, 326), {40, 200, 90, 255}));        // the panel: x 17..83, y 310..343
    // Right of the panel's edge at 83, so the background must show.
    EXPECT_TRUE(near(image.at(100, 326), {20, 40, 60, 255}));
    EXPECT_TRUE(near(image.at(600, 20), {20, 40, 60, 255}));

    // The title's glyphs: white pixels in its band along the top, none far below it.
    int white = 0;
    // Scans just the title's rectangle. The exact glyph shapes depend on the font, so the test
    // counts bright pixels instead of checking fixed ones.
    for (int y = 0; y < 66; ++y)
        for (int x = 170; x < 470; ++x)
            if (near(image.at(x, y), {255, 255, 255, 255}, 10)) ++white;
    EXPECT_GT(white, 500);
}

TEST_F(ScreenshotTest, ATallWindowShowsTheGameInItsLetterboxBand) {
    // A 640×800 window draws the game in a 640×480 band across its middle, black above and below.
    auto engine = makeEngine(640, 480);
    const fs::path png = folder / "tall.png";
    std::string error;
    ASSERT_TRUE(platform::writeScreenshot(*engine, png, {}, error, 640, 800)) << error;
    Image image;
    ASSERT_TRUE(readPng(png, image));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 800);
    // The bars are (800 - 480) / 2 = 160 rows each, so 159 is the last black row above the band
    // and 640 the first one below it.
    for (int y : {0, 159, 640, 799}) EXPECT_TRUE(near(image.at(600, y), {0, 0, 0, 255})) << "row " << y;
    for (int y : {160, 639}) EXPECT_TRUE(near(image.at(600, y), {20, 40, 60, 255})) << "row " << y;
    EXPECT_TRUE(near(image.at(320, 160 + 240), {220, 30, 30, 255})) << "the disc at the band's centre";

    // This window has the same shape but is 1.25 times larger, so its band would be 800×600, which
    // does not match the engine's 640×480.
    EXPECT_FALSE(platform::writeScreenshot(*engine, folder / "wrong.png", {}, error, 800, 1000));
    EXPECT_FALSE(error.empty()) << "a screen that is not the window's band is refused";
}

TEST_F(ScreenshotTest, BadFontOrPathIsAClearErrorAndNoCrash) {
    auto engine = makeEngine();
    std::string error;
    EXPECT_FALSE(platform::writeScreenshot(*engine, folder / "a.png", (folder / "missing.ttf").string(), error));
    EXPECT_NE(error.find("missing.ttf"), std::string::npos) << error;
    // A failed call must not leave a picture behind.
    EXPECT_FALSE(fs::exists(folder / "a.png"));

    // Cleared so that the next check cannot pass on the message from the font failure.
    error.clear();
    EXPECT_FALSE(platform::writeScreenshot(*engine, folder / "no-such-dir" / "b.png", {}, error));
    EXPECT_NE(error.find("b.png"), std::string::npos) << error;

    platform::OffscreenFrame frame;
    // A width of zero is refused, and rendering to the unopened frame returns 0.0 instead of
    // failing.
    EXPECT_FALSE(frame.open(0, 100, {}, error));
    EXPECT_FALSE(frame.isOpen());
    EXPECT_EQ(frame.render(*engine), 0.0);
}

TEST_F(ScreenshotTest, TextCacheStaysBoundedWhenTheTextChangesEveryFrame) {
    auto engine = makeEngine();
    platform::OffscreenFrame frame;
    std::string error;
    ASSERT_TRUE(frame.open(640, 360, {}, error)) << error;
    auto* text = engine->activeScene()->find("title")->get<platform::TextWidget>();
    for (int score = 0; score < 300; ++score) {
        // Gives 300 different strings, "SCORE: 0" to "SCORE: 299", so no frame can reuse the score
        // line of an earlier one.
        text->text = "SCORE: " + std::to_string(score);
        frame.render(*engine);
    }
    ASSERT_NE(frame.target(), nullptr);
    EXPECT_LE(frame.target()->cachedLines(), platform::SdlRenderTarget::kTextCacheEntries);
    // Guards the limits around it: a cache that never stored a line would satisfy them too.
    EXPECT_GT(frame.target()->cachedLines(), 0u);
    EXPECT_LE(frame.target()->cachedBytes(), platform::SdlRenderTarget::kTextCacheBytes);
}

}  // namespace
