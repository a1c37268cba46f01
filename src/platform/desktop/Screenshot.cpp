#include "platform/desktop/Screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/drawing/Viewport.h"
#include "platform/desktop/OffscreenFrame.h"
#include "platform/desktop/TextCache.h"

namespace platform {

namespace {

struct PngFailure {
    char message[256] = {};
};

void onPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool writePng(const SDL_Surface& surface, const std::filesystem::path& pngPath, std::string& error) {
    if (!surface.format || surface.format->BytesPerPixel != 4 || surface.w <= 0 || surface.h <= 0) {
        error = "only 32-bit surfaces can be saved";
        return false;
    }
    std::FILE* file = std::fopen(pngPath.string().c_str(), "wb");
    if (!file) {
        error = "cannot write '" + pngPath.string() + "': " + std::strerror(errno);
        return false;
    }
    // Everything the error path frees is made before setjmp, so a longjmp skips no destructor.
    PngFailure failure;
    std::vector<png_byte> row(static_cast<std::size_t>(surface.w) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(png ? &png : nullptr, nullptr);
        std::fclose(file);
        error = "cannot start the PNG writer";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        error = "cannot write '" + pngPath.string() + "': " + failure.message;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.w), static_cast<png_uint_32>(surface.h), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The art is flat colour: one cheap filter and a fast zlib level make a file about as small as the
    // slowest settings do, in a fraction of the time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    const SDL_PixelFormat& format = *surface.format;
    const bool xrgb = format.Rmask == 0x00FF0000u && format.Gmask == 0x0000FF00u && format.Bmask == 0x000000FFu;
    for (int y = 0; y < surface.h; ++y) {
        const auto* src = static_cast<const Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            Uint32 value;
            std::memcpy(&value, src + x * 4, 4);
            if (xrgb) {
                row[x * 3] = static_cast<png_byte>(value >> 16);
                row[x * 3 + 1] = static_cast<png_byte>(value >> 8);
                row[x * 3 + 2] = static_cast<png_byte>(value);
            } else {
                SDL_GetRGB(value, surface.format, &row[x * 3], &row[x * 3 + 1], &row[x * 3 + 2]);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) {
        error = "cannot finish '" + pngPath.string() + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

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
    if (band.x == 0 && band.y == 0 && band.width == frame.width() && band.height == frame.height())
        return frame.writePng(pngPath.string(), error);
    if (band.width != frame.width() || band.height != frame.height()) {
        error = "the game's screen is not the window's letterbox band";
        return false;
    }
    // The window: black, with the frame's rows copied into the band.
    const SDL_Surface& drawn = *frame.surface();
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, windowWidth, windowHeight, 32, drawn.format->format);
    if (!window) {
        error = std::string("cannot make the window's picture: ") + SDL_GetError();
        return false;
    }
    SDL_FillRect(window, nullptr, SDL_MapRGBA(window->format, 0, 0, 0, 255));
    for (int y = 0; y < drawn.h; ++y)
        std::memcpy(static_cast<std::uint8_t*>(window->pixels) + (band.y + y) * window->pitch + band.x * 4,
                    static_cast<const std::uint8_t*>(drawn.pixels) + y * drawn.pitch, static_cast<std::size_t>(drawn.w) * 4);
    const bool written = writePng(*window, pngPath, error);
    SDL_FreeSurface(window);
    return written;
}

}  // namespace platform
