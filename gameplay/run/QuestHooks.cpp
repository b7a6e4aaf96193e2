#include "gameplay/run/QuestHooks.h"

namespace game {

void QuestHooks::Reset() {
  HUD_DailyQueUpdate = [](const std::string&, const std::string&) {};
  HUD_DailyQuestPrize = [] {};
  UI_IconSprite = [](const std::string& name) {
    platform::Sprite s;
    s.name = name;
    return s;
  };
}

}  // namespace game
