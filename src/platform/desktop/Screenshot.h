#pragma once
// Screenshots of the running scene, drawn offscreen (no display needed) and saved as PNG.

#include <filesystem>
#include <string>

namespace platform {

class Engine;

/// Draws the engine's current scene at engine.screenWidth() × screenHeight() with the software rasteriser
/// and writes it to `pngPath`. `fontPath` may be empty: the font the application's font variable names, else the
/// default one (see TextCache::resolveFontPath). False, with `error` set, when the font cannot be opened or the file
/// cannot be written.
bool writeScreenshot(Engine& engine, const std::filesystem::path& pngPath, const std::string& fontPath,
                     std::string& error);
/// The same, as a `windowWidth` × `windowHeight` window shows the frame: in the window's letterbox band
/// (see Viewport.h), which must be the engine's screen size, with black bars around it.
bool writeScreenshot(Engine& engine, const std::filesystem::path& pngPath, const std::string& fontPath,
                     std::string& error, int windowWidth, int windowHeight);

}  // namespace platform
