/*
 * Renders the engine's scene into a temporary offscreen frame and saves it as PNG, either alone or
 * set in a black picture of the window. The shorter overload passes the engine's screen size as
 * the window size, so both share one path. The frame must open before it is rendered, and its
 * pixels are copied unscaled.
 */
#include "platform/desktop/Screenshot.h"

#include <cstdint>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/desktop/OffscreenFrame.h"
#include "platform/desktop/PngFile.h"
#include "platform/desktop/TextCache.h"
#include "platform/drawing/Viewport.h"

namespace platform {

bool writeScreenshot(Engine& engine, const std::filesystem::path& pngPath, const std::string& fontPath,
                     std::string& error) {
    return writeScreenshot(engine, pngPath, fontPath, error, engine.screenWidth(), engine.screenHeight());
}

bool writeScreenshot(Engine& engine, const std::filesystem::path& pngPath, const std::string& fontPath,
                     std::string& error, int windowWidth, int windowHeight) {
    OffscreenFrame frame;
    const std::string font = TextCache::resolveFontPath(fontPath, engine.app().fontVariable);
    if (!frame.open(engine.screenWidth(), engine.screenHeight(), font, error)) return false;
    frame.render(engine);
    const Viewport band = letterbox(windowWidth, windowHeight);
    // The band starts at the corner and matches the frame, so no window picture is needed.
    if (band.x == 0 && band.y == 0 && band.width == frame.width() && band.height == frame.height())
        return frame.writePng(pngPath.string(), error);
    // Rows are copied without scaling, so a band of another size is refused.
    if (band.width != frame.width() || band.height != frame.height()) {
        error = "the game's screen is not the window's letterbox band";
        return false;
    }
    // The window: black, with the frame's rows copied into the band.
    const SDL_Surface& drawn = *frame.surface();
    // Taking the frame's own pixel format lets whole rows be copied as raw bytes.
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, windowWidth, windowHeight, 32, drawn.format->format);
    if (!window) {
        error = std::string("cannot make the window's picture: ") + SDL_GetError();
        return false;
    }
    SDL_FillRect(window, nullptr, SDL_MapRGBA(window->format, 0, 0, 0, 255));
    // With a band at (0, 40), frame row 0 lands in window row 40. Each surface steps by its own
    // pitch.
    for (int y = 0; y < drawn.h; ++y)
        std::memcpy(static_cast<std::uint8_t*>(window->pixels) + (band.y + y) * window->pitch + band.x * 4,
                    static_cast<const std::uint8_t*>(drawn.pixels) + y * drawn.pitch,
                    static_cast<std::size_t>(drawn.w) * 4);
    const bool written = writePng(*window, pngPath, error);
    SDL_FreeSurface(window);
    return written;
}

}  // namespace platform
