/*
 * Writes 8-bit RGBA pixels to a PNG file and reads a PNG back into the same layout. Writing uses
 * libpng's row interface, whose errors arrive by a jump, while reading uses its simplified
 * interface, whose errors arrive as return values. Either way the caller gets false and a message
 * that starts from the path. In the browser build both functions only fail with a message.
 */
#include "engine/window/PngFile.h"

#ifndef __EMSCRIPTEN__
#include <png.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

#ifdef __EMSCRIPTEN__
// The browser build has no image library: the page takes its screenshots itself.
bool WritePng(const std::string& path, int, int, const std::vector<uint8_t>&, std::string& error) {
    error = "cannot write " + path + ": the browser build writes no image files";
    return false;
}
bool ReadPng(const std::string& path, int&, int&, std::vector<uint8_t>&, std::string& error) {
    error = "cannot read " + path + ": the browser build reads no image files";
    return false;
}
#else

namespace {
// Closes the stream on each return path. It is built before setjmp is called, so it is still whole
// when an error jumps back.
struct File {
    FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};
}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    // The size is multiplied as size_t, since width * height * 4 could overflow an int. A longer
    // buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = path + ": no picture to write";
        return false;
    }
    File file;
    file.f = std::fopen(path.c_str(), "wb");
    if (!file.f) {
        error = path + ": cannot write the picture: " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // libpng accepts null pointers here, so one call covers both failures.
        png_destroy_write_struct(&png, &info);
        error = path + ": cannot start the PNG writer";
        return false;
    }
    // An error in the libpng calls below jumps back here with a non-zero result, so this has to be
    // set up before the first of them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = path + ": writing the PNG failed";
        return false;
    }
    png_init_io(png, file.f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba.data() +
                                                 static_cast<size_t>(y) * static_cast<size_t>(width) * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The last bytes may still sit in the stream's buffer; flushing brings a full disk to light
    // before success is reported.
    if (std::fflush(file.f) != 0) {
        error = path + ": cannot write the picture: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string& error) {
    png_image image;
    // The simplified interface expects a zeroed structure with its version filled in.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": " + image.message;
        return false;
    }
    // Chosen before the size is taken, because PNG_IMAGE_SIZE depends on the format. libpng then
    // converts grey, palette or 16-bit pictures to four bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

#endif

}  // namespace engine
