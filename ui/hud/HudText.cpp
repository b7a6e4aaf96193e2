#include "ui/hud/HudText.h"

#include "gameplay/run/QuestHooks.h"
#include "gameplay/run/RunHooks.h"

namespace game {

std::string HudText::Get(const std::string& key) {
  return RunHooks::Text_Get(key);
}

std::string HudText::Get(const std::string& key, platform::Text* text, bool bold) {
  SetLanguageFont(text, bold);
  return Get(key);
}

void HudText::SetLanguageFont(platform::Text* text, bool bold) {
  if (text) QuestHooks::Text_SetLanguageFont(text, bold);
}

std::string HudText::Format(std::string format, const std::string& a0, const std::string& a1) {
  auto replace = [&format](const std::string& tag, const std::string& value) {
    for (size_t at = format.find(tag); at != std::string::npos; at = format.find(tag, at + value.size()))
      format.replace(at, tag.size(), value);
  };
  replace("{0}", a0);
  replace("{1}", a1);
  return format;
}

}  // namespace game
