/*
 * Converts between RGBA8 pixel buffers and PNG files, and wraps a decoded image in a texture.
 * Writing and reading follow the same path: check the input, open the file, create the libpng
 * structures, set a jump point, then transfer rows through an array of row pointers. A libpng
 * error stores its message in a local string and jumps back to that point, where the structures
 * are freed and the function returns false. The reader hands its results to the caller only after
 * the whole image has been decoded.
 */
#include "platform/render/Png.h"

#include <png.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/render/Texture.h"

namespace platform {
namespace {
constexpr int kMaxSide = 16384;
// The largest image read: the game's textures are icons and UI art far below this, and a
// header may claim anything.
constexpr png_uint_32 kMaxReadSide = 4096;
// Deflate shrinks data at most about 1032 to 1: a file smaller than that share of the pixels
// its header claims cannot hold them.
constexpr double kMaxDeflateRatio = 1032.0;

// Closes the handle on every return path, including the one reached by a libpng jump.
struct File {
  FILE* f = nullptr;
  ~File() {
    if (f) std::fclose(f);
  }
};

void SetError(std::string* e, const std::string& what) {
  if (e) *e = what;
}

// libpng requires that an error handler does not return, so this one jumps to the setjmp in
// WritePng or ReadPng. The message is saved first, for the failure branch to report.
void OnPngError(png_structp png, png_const_charp msg) {
  auto* err = static_cast<std::string*>(png_get_error_ptr(png));
  if (err) *err = msg ? msg : "libpng error";
  png_longjmp(png, 1);
}
// Replaces libpng's default handler, which would print warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}
}  // namespace

bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    SetError(error, "bad image size");
    return false;
  }
  // A 2x3 image needs 2 * 3 * 4 = 24 bytes; extra bytes at the end are ignored.
  if (rgba.size() < static_cast<size_t>(width) * height * 4) {
    SetError(error, "fewer pixels than the image size");
    return false;
  }
  File out;
  // Opening with "wb" empties an existing file, so the size checks have to come first.
  out.f = std::fopen(file.c_str(), "wb");
  if (!out.f) {
    SetError(error, "cannot open '" + file + "' for writing: " + std::strerror(errno));
    return false;
  }
  std::string pngError;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
  if (!png) {
    SetError(error, "libpng could not start");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // Declared before setjmp so that it is still destroyed normally after an error. An object with a
  // destructor created between setjmp and a failing libpng call would be skipped by the jump.
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  // setjmp returns 0 on the first pass and non-zero when OnPngError jumps back, which leads into
  // this cleanup.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    SetError(error, "writing '" + file + "' failed: " + pngError);
    return false;
  }
  png_init_io(png, out.f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    rows[static_cast<size_t>(y)] = const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * width * 4);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may fail to reach the disk only now, for example when it is full; the File
  // destructor ignores the result of fclose.
  if (std::fflush(out.f) != 0) {
    SetError(error, "writing '" + file + "' failed: " + std::strerror(errno));
    return false;
  }
  return true;
}

bool ReadPng(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string* error) {
  File in;
  in.f = std::fopen(file.c_str(), "rb");
  if (!in.f) {
    SetError(error, "cannot open '" + file + "': " + std::strerror(errno));
    return false;
  }
  struct stat st {};
  // The size is trusted only for a regular file; -1 turns off the ratio check below, for a pipe
  // for example.
  const long long fileSize = fstat(fileno(in.f), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : -1;
  unsigned char sig[8];
  if (std::fread(sig, 1, 8, in.f) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
    SetError(error, "'" + file + "' is not a PNG file");
    return false;
  }
  std::string pngError;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
  if (!png) {
    SetError(error, "libpng could not start");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  std::vector<uint8_t> pixels;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    SetError(error, "reading '" + file + "' failed: " + pngError);
    return false;
  }
  png_init_io(png, in.f);
  // The signature has already been consumed above; without this call libpng would look for it
  // again and fail.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  png_byte type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
  // Checked before any memory is given to the pixels.
  if (w == 0 || h == 0 || w > kMaxReadSide || h > kMaxReadSide) {
    png_destroy_read_struct(&png, &info, nullptr);
    SetError(error, "'" + file + "' claims " + std::to_string(w) + "x" + std::to_string(h) +
                        " pixels; images are read up to " + std::to_string(kMaxReadSide) + "x" +
                        std::to_string(kMaxReadSide));
    return false;
  }
  // Bytes of one unpacked row plus its filter byte: 10 pixels of 1-bit grey take 1.25 bytes,
  // rounded up to 2, plus 1 makes 3.
  const double rowBytes = std::ceil(static_cast<double>(w) * png_get_channels(png, info) * depth / 8.0) + 1.0;
  // A 100-byte file can unpack to about 103200 bytes, while 256x256 RGBA at 8 bits needs 1025 *
  // 256 = 262400, so it is refused.
  if (fileSize >= 0 && static_cast<double>(fileSize) * kMaxDeflateRatio < rowBytes * h) {
    png_destroy_read_struct(&png, &info, nullptr);
    SetError(error, "'" + file + "' is " + std::to_string(fileSize) + " bytes, too little for the " +
                        std::to_string(w) + "x" + std::to_string(h) + " pixels its header claims");
    return false;
  }
  // These conversions bring each colour type to four 8-bit channels, which the row stride of w * 4
  // below relies on.
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  // Images without an alpha channel get 0xFF, opaque; with the grey conversion below, a grey value
  // g becomes g, g, g, 255.
  if (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_PALETTE)
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  // At the side limit of 4096 this is 64 MiB at most.
  pixels.resize(static_cast<size_t>(w) * h * 4);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  // Outputs are assigned last, so a failed read leaves the caller's values as they were.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  rgba = std::move(pixels);
  return true;
}

// Returns null on failure, with the reason from ReadPng. Rows are not flipped, so the first row in
// the texture's pixels is the top of the image.
std::shared_ptr<Texture2D> LoadPngTexture(const std::string& file, std::string* error) {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  if (!ReadPng(file, w, h, px, error)) return nullptr;
  auto t = std::make_shared<Texture2D>(w, h, file);
  t->MutablePixels() = std::move(px);
  return t;
}

}  // namespace platform
