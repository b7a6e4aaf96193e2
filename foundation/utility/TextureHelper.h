#pragma once
// Textures kept in the preference store as Base64 text of their PNG encoding.
#include <string>

namespace platform {
class Texture2D;
}

namespace game {

class TextureHelper {
 public:
  // Encodes `tex` as PNG and stores the Base64 text under `key`.
  static void Save(const platform::Texture2D* tex, const std::string& key);
  // When `key` exists, decodes its text and loads the PNG into `tex`, which takes the
  // image's size and pixels. Text that is not Base64 PNG data leaves `tex` untouched
  // (with a logged error).
  static void Load(platform::Texture2D* tex, const std::string& key);

  static std::string EncodeBase64(const std::string& bytes);
  // False for text that is not Base64 (standard alphabet, padded).
  static bool DecodeBase64(const std::string& text, std::string& bytes);
};

}  // namespace game
