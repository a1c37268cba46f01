// Draws the web page's icons (the home screen's, the browser tab's) from the game's own art, as PNG files:
// the karate fighter mid-kick over a Tokyo street, filling a square.
//
//   sidekick_icon OUT_DIR
//
// writes icon-512.png, icon-192.png, apple-touch-icon.png (180) and favicon-32.png. The manifest's icons
// may be masked to a circle by a phone's launcher: the fighter keeps to the middle four fifths.

#include <cstdio>
#include <filesystem>
#include <string>

#include "content/BackgroundArt.h"
#include "content/FighterClips.h"
#include "content/FighterLook.h"
#include "content/FighterPainter.h"
#include "content/FighterVisual.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Visual.h"
#include "platform/core/Widgets.h"
#include "platform/desktop/OffscreenFrame.h"
#include "platform/desktop/TextCache.h"
#include "platform/drawing/Canvas.h"

namespace {

using platform::Affine2;

// The street behind, the fighter in front, both fitted to the object's square.
class IconPicture final : public platform::Visual {
public:
    void draw(platform::Canvas& canvas) const override {
        const auto* rect = gameObject().get<platform::UiRect>();
        if (!rect) return;
        const float side = rect->size.y;
        // The street's tile is 24 x 12 units: its middle, as high as the square.
        const float tileScale = side / (2.0f * content::kTileHalfHeight);
        canvas.push(Affine2::translate({0.0f, 0.0f}) * Affine2::scale({tileScale, tileScale}));
        content::drawBackgroundTileStill(canvas, content::City::Tokyo, 1);
        canvas.pop();
        // The fighter's figure spans about 4.3 units, feet 1.35 units below its origin; 70% of the side.
        const content::FighterLook look = content::lookFor(content::PlayerStyle::Karate);
        const content::RigClip* kick = content::playerClips().find("_Kick_2");
        if (!kick) return;
        const float seconds = kick->length() * 0.45f;
        const float scale = side * 0.7f / 4.3f;
        canvas.push(Affine2::translate({-side * 0.04f, -side * 0.36f + 1.35f * scale}) *
                    Affine2::scale({scale, scale}));
        content::paintGroundShadow(canvas, -1.35f, 0.0f, look.bulk);
        content::drawFighterFrame(canvas, look, kick, seconds, kick->sample(seconds));
        canvas.pop();
    }
};

bool writeIcon(const std::filesystem::path& folder, const std::filesystem::path& file, int side) {
    platform::EngineConfig config;
    config.width = side;
    config.height = side;
    config.dataFolder = folder / ".icon-store";  // an engine needs a store; nothing is saved in it
    platform::Engine engine(config);
    engine.registerScene("icon", [](platform::Scene& scene) {
        auto& camera = scene.createObject("camera");
        camera.transform().setLocalPosition({0, 0, -10});
        camera.add<platform::Camera>().background = {16, 16, 24, 255};
        auto& picture = scene.createObject("picture");
        picture.add<platform::UiRect>(platform::Vec2{1080, 1080}, platform::Vec2{0.5f, 0.5f},
                                      platform::Vec2{0.5f, 0.5f});
        picture.add<IconPicture>();
    });
    engine.loadScene("icon");
    // Drawn offscreen as a whole square (a window would show a square in a letterbox band).
    platform::OffscreenFrame frame;
    std::string error;
    bool written = frame.open(side, side, platform::TextCache::resolveFontPath({}, engine.app().fontVariable), error);
    if (written) {
        frame.render(engine);
        written = frame.writePng((folder / file).string(), error);
    }
    if (!written) std::fprintf(stderr, "sidekick_icon: %s\n", error.c_str());
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sidekick_icon OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    bool ok = writeIcon(folder, "icon-512.png", 512) && writeIcon(folder, "icon-192.png", 192) &&
              writeIcon(folder, "apple-touch-icon.png", 180) && writeIcon(folder, "favicon-32.png", 32);
    std::filesystem::remove_all(folder / ".icon-store", ignored);
    return ok ? 0 : 1;
}
