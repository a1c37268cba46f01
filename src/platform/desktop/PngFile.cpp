/*
 * Turns a 4-byte-per-pixel SDL surface into an RGB PNG through libpng, one converted row at a
 * time. libpng reports errors by calling back and jumping, so the callback stores the text in a
 * struct on the writer's stack and jumps to the writer's setjmp branch, which frees the libpng
 * structs, closes the file and fills `error`. Success is reported only once the file has closed
 * cleanly.
 */
#include "platform/desktop/PngFile.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

struct PngFailure {
    char message[256] = {};
};

// libpng requires that its error handler never return, hence the jump. The message is copied
// first, cut to 255 characters.
void onPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints warnings to stderr.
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
    // Reached a second time, with a nonzero value, when any libpng call below fails.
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
    // With this layout plain shifts suffice: 0xFF336699 gives the bytes 33, 66, 99 and the top
    // byte is dropped. Other layouts go through SDL_GetRGB, pixel by pixel.
    const bool xrgb = format.Rmask == 0x00FF0000u && format.Gmask == 0x0000FF00u && format.Bmask == 0x000000FFu;
    for (int y = 0; y < surface.h; ++y) {
        // Rows are found by pitch, since SDL may pad them beyond w * 4 bytes.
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
    // Closing flushes stdio's buffer, so a full disk may show up only here.
    if (std::fclose(file) != 0) {
        error = "cannot finish '" + pngPath.string() + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace platform
