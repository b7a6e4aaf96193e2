#pragma once
// SHA-256 (FIPS 180-4), for identifiers derived from data that must not be shown as is.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class Sha256 {
 public:
  Sha256();
  void Update(const void* data, size_t size);
  void Update(std::string_view text) { Update(text.data(), text.size()); }
  std::array<uint8_t, 32> Finish();  // the object must be reset (re-created) before reuse

  static std::array<uint8_t, 32> Digest(std::string_view text);
  static std::string HexDigest(std::string_view text);  // 64 lowercase hex digits

 private:
  void Block(const uint8_t* block);
  uint32_t h_[8];
  uint8_t buffer_[64];
  size_t bufferSize_ = 0;
  uint64_t totalBytes_ = 0;
};

}  // namespace platform
