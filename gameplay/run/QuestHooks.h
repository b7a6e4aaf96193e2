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
  // ---- HUD quest banner: title and progress text ("1 / 5"); the prize display.
  static inline std::function<void(const std::string&, const std::string&)> HUD_DailyQueUpdate =
      [](const std::string&, const std::string&) {};
  static inline std::function<void()> HUD_DailyQuestPrize = [] {};

  static void Reset();
};

}  // namespace game
