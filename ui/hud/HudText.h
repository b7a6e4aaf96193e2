#pragma once
// The HUD's texts from the bilingual store, and the formats they fill.
#include <string>

namespace platform {
class Text;
}

namespace game {

struct HudText {
  // The edition's text of a key.
  static std::string Get(const std::string& key);
  // The key's text, giving `text` the edition's font (bold or regular) as well.
  static std::string Get(const std::string& key, platform::Text* text, bool bold);
  static void SetLanguageFont(platform::Text* text, bool bold);
  // "{0}" and "{1}" replaced (every occurrence).
  static std::string Format(std::string format, const std::string& a0, const std::string& a1 = "");
};

}  // namespace game
