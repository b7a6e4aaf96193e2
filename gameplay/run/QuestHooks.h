#pragma once
// The daily quest's, the daily gift's and the name pool's calls into parts of the game that
// come later: the HUD's quest banner, the analytics events, the text store's fonts and the
// UI's icon sprites. Each defaults to doing nothing (or the neutral answer) until its owner
// fills it in when it starts. Reset() puts every hook back (tests).
#include <functional>
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {
class Text;
}

namespace game {

struct QuestHooks {
  // ---- analytics: the quest done (the quest type's name); coins earned (coins, the item
  // type's and the item id's names).
  static inline std::function<void(const std::string&)> Analytics_EventDailyQuest = [](const std::string&) {};
  static inline std::function<void(int, const std::string&, const std::string&)>
      Analytics_ResourceCoinSource = [](int, const std::string&, const std::string&) {};

  // ---- UI sprites: the sprite of an item icon name (a sprite carrying only the name until
  // the sprite store exists).
  static inline std::function<platform::Sprite(const std::string&)> UI_IconSprite =
      [](const std::string& name) {
        platform::Sprite s;
        s.name = name;
        return s;
      };

  static void Reset();
};

}  // namespace game
