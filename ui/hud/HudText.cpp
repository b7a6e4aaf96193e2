/*
 * Forwards to UIHelper: text lookup and formatting go through its static functions, while setting
 * a font needs a live instance.
 */
#include "ui/hud/HudText.h"

#include "ui/framework/UIHelper.h"

namespace game {

std::string HudText::Get(const std::string& key) {
  return UIHelper::TextOf(key);
}

// A null text skips the font; the string is returned either way.
std::string HudText::Get(const std::string& key, platform::Text* text, bool bold) {
  SetLanguageFont(text, bold);
  return Get(key);
}

void HudText::SetLanguageFont(platform::Text* text, bool bold) {
  if (!text) return;
  if (UIHelper* store = UIHelper::Instance()) store->SetLanguageFont(text, bold);
}

std::string HudText::Format(std::string format, const std::string& a0, const std::string& a1) {
  return UIHelper::Format(std::move(format), a0, a1);
}

}  // namespace game
