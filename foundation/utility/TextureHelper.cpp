/*
 * Stores textures in the preference store as text and restores them. Save runs texture, PNG file,
 * bytes, Base64, preference key; Load runs the same chain backwards. Both go through a ScratchFile
 * because the codec reads and writes paths, and its destructor removes the file on every return.
 * Load changes the target texture only once the whole chain has succeeded.
 */
#include "foundation/utility/TextureHelper.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Png.h"
#include "platform/render/Texture.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet: gives the index 0..63 of a character, or -1 for one outside the alphabet,
// '=' included. For example 'b' gives 1 + 26 = 27.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The PNG codec works on files, so the bytes pass through a private scratch file that
// is removed straight after.
class ScratchFile {
 public:
  ScratchFile() {
    std::error_code ec;
    std::string dir = std::filesystem::temp_directory_path(ec).string();
    if (ec || dir.empty()) dir = "/tmp";
    std::string pattern = dir + "/nitrolane-texture-XXXXXX";
    // mkstemp overwrites the X characters in place, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    // The file itself stays after the close and reserves the name for the codec. On failure path_
    // stays empty, which callers must test before use.
    if (fd >= 0) {
      close(fd);
      path_ = name.data();
    }
  }
  ~ScratchFile() {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  // A copy would hold the same path, and the first of the two to be destroyed would delete the
  // file under the other.
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool ReadAll(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

std::string TextureHelper::EncodeBase64(const std::string& bytes) {
  std::string out;
  // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Three bytes form 24 bits that are cut into four sextets. "Man" is 0x4D616E, giving 19, 22,
    // 5, 46 and so "TWFu". The casts to uint8_t keep bytes above 0x7F from being sign-extended
    // over their neighbours.
    const uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                       static_cast<uint8_t>(bytes[i + 2]);
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  // One or two bytes may be left over. "M" becomes "TQ==" and "Ma" becomes "TWE=": missing bits
  // count as zero and '=' fills the group.
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

bool TextureHelper::DecodeBase64(const std::string& text, std::string& bytes) {
  // Empty text passes this test and decodes to no bytes.
  if (text.size() % 4 != 0) return false;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int s[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding counts only in the last two places of the final group; anywhere else '=' falls
      // through to Sextet and is rejected.
      if (c == '=' && last && k >= 2) {
        s[k] = 0;
        ++pad;
        continue;
      }
      if (pad > 0) return false;  // data after padding
      s[k] = Sextet(c);
      if (s[k] < 0) return false;
    }
    // Each '=' takes one byte off the output: "TWE=" has pad 1 and yields two bytes, "TQ==" has
    // pad 2 and yields one.
    const uint32_t v = (s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3];
    out.push_back(static_cast<char>((v >> 16) & 0xFF));
    if (pad < 2) out.push_back(static_cast<char>((v >> 8) & 0xFF));
    if (pad < 1) out.push_back(static_cast<char>(v & 0xFF));
  }
  // The caller's string is replaced only on success, so a rejected text leaves it as it was.
  bytes = std::move(out);
  return true;
}

void TextureHelper::Save(const platform::Texture2D* tex, const std::string& key) {
  if (!tex) {
    platform::LogLine(platform::LogLevel::Error, "TextureHelper.Save: no texture given for key '", key, "'");
    return;
  }
  ScratchFile scratch;
  std::string error;
  std::string bytes;
  if (scratch.path().empty()) {
    error = "no scratch file";
  } else if (!platform::WritePng(scratch.path(), tex->width(), tex->height(), tex->pixels(), &error)) {
    // error says why
  } else if (!ReadAll(scratch.path(), bytes)) {
    error = "the encoded image could not be read back";
  }
  // Bytes are still empty when the scratch file or the encoder failed, so one test here covers
  // those branches and an empty result, and the stored key keeps its old value.
  if (bytes.empty()) {
    platform::LogLine(platform::LogLevel::Error, "TextureHelper.Save: encoding texture '", tex->name(),
                      "' failed (", error, "); key '", key, "' not written");
    return;
  }
  if (!platform::PlayerPrefs::SetString(key, EncodeBase64(bytes))) {
    platform::LogLine(platform::LogLevel::Error, "TextureHelper.Save: storing key '", key, "' failed");
  }
}

void TextureHelper::Load(platform::Texture2D* tex, const std::string& key) {
  // A key that was never saved is a normal case and returns without a log, even before the null
  // check on the texture.
  if (!platform::PlayerPrefs::HasKey(key)) return;
  if (!tex) {
    platform::LogLine(platform::LogLevel::Error, "TextureHelper.Load: no texture given for key '", key, "'");
    return;
  }
  std::string bytes;
  if (!DecodeBase64(platform::PlayerPrefs::GetString(key), bytes)) {
    platform::LogLine(platform::LogLevel::Error, "TextureHelper.Load: key '", key,
                      "' does not hold Base64 text; texture left as it was");
    return;
  }
  ScratchFile scratch;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::string error;
  if (scratch.path().empty() || !WriteAll(scratch.path(), bytes)) {
    error = "no scratch file";
  } else if (!platform::ReadPng(scratch.path(), width, height, rgba, &error)) {
    // error says why
  } else if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "decoded pixels do not fill the image";
  } else {
    tex->Resize(width, height);
    tex->MutablePixels() = std::move(rgba);
    return;
  }
  platform::LogLine(platform::LogLevel::Error, "TextureHelper.Load: key '", key, "' is not PNG data (", error,
                    "); texture left as it was");
}

}  // namespace game
