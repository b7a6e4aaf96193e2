/*
 * Puts the three hooks back to the same lambdas the header starts them with; change both together.
 */
#include "gameplay/run/QuestHooks.h"

namespace game {

void QuestHooks::Reset() {
  Analytics_EventDailyQuest = [](const std::string&) {};
  Analytics_ResourceCoinSource = [](int, const std::string&, const std::string&) {};
  UI_IconSprite = [](const std::string& name) {
    platform::Sprite s;
    s.name = name;
    return s;
  };
}

}  // namespace game
