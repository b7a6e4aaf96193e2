#pragma once
// PNG files through libpng: RGBA8, row 0 at the top.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Texture2D;

// False (with a reason in `error`) when the size is bad, the pixels are short or the file
// cannot be written.
bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error = nullptr);
// Any PNG colour type is converted to RGBA8. False (with a reason) for a missing or bad file.
bool ReadPng(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string* error = nullptr);
std::shared_ptr<Texture2D> LoadPngTexture(const std::string& file, std::string* error = nullptr);

}  // namespace platform
