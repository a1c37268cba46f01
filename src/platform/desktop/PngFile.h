#pragma once
// PNG files of 32-bit SDL surfaces: the screenshots, the offscreen frames and the web page's icons.

#include <SDL.h>

#include <filesystem>
#include <string>

namespace platform {

/// Writes a 32-bit surface as an 8-bit RGB PNG (alpha dropped). False with `error` set on failure.
bool writePng(const SDL_Surface& surface, const std::filesystem::path& pngPath, std::string& error);

}  // namespace platform
